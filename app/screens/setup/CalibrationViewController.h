#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "platform/NotificationCenter.h"
#include "screens/data/MainViewData.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTabPorts.h"
#include "screens/setup/SetupTexts.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class QPushButton;
class QWidget;
class UIManager;

namespace app::shell {
class PreferenceManager;
}
namespace app::widgets {
class KestAttributedTextField;
class KestCustomButton;
class KestPopUpButton;
class KestSlider;
class KestTextField;
}
namespace app::report {
class KestCIChartView;
}

namespace app::setup {

class EntryValidator;
struct PresetValues;

// The standard (1D LUT) calibration set-up tab: the instrument, picture mode,
// brightness, colour temperature or manual white point, gamma or gamma option,
// gamut and contrast of a calibration, held in one target lent to the hub;
// its start button opens the run, its reservation button stores the target
// for reserved calibrations. Every control is a named child.
class CalibrationViewController final : public app::window::ISetupScreenController,
                                        private BrightnessSliderViewControllerDelegate {
public:
    // The tab's name on its brightness slider's posts.
    static constexpr const char* kName = "CalibrationViewController";

    CalibrationViewController(UIManager& hub, app::shell::PreferenceManager& preferences, SetupTabPorts ports);
    ~CalibrationViewController() override;
    CalibrationViewController(const CalibrationViewController&) = delete;
    CalibrationViewController& operator=(const CalibrationViewController&) = delete;

    QWidget* view() override;
    // Rebuilds every control for the connected model; true from the model's
    // defaults, false from the target held. Only while the 1D LUT menu is current.
    void initializeView(bool reset) override;
    void enableTracking(bool on) override;

    std::shared_ptr<MainViewData> target() const { return m_objCalibrationData; }
    BrightnessSliderViewController* brightnessSlider() const { return m_brightnessSliderViewController.get(); }
    std::int32_t rememberedColorTemperature() const { return m_tempValueOfColorTemperature; }

    // Control fills (reset flag as initializeView).
    void updateCalibratorListPopUp();
    void updateCalibrationButton();
    void updateBrightnessSlider(bool reset);
    void updateColorTempSlider(bool reset);
    void updateGammaSlider(bool reset);
    void updatePictureModes(bool reset);
    void updateColorGamut(bool reset);
    void updateGammaOptions(bool reset);
    void updateContrastRatioOptions(bool reset);
    void updateTriangleAndSummary();
    void updateSummaryView();
    void updatePreview();
    void updateSliderLabelValues();
    void drawWhitePointInCIEChartWithCCT(float kelvin);

    // Start and reservation. Start waits, with the Manual gamut, for primaries
    // that make a target triangle (each on the diagram, the three not on one line).
    bool primariesCanStart() const;
    void onCalibrationBtnClicked();
    void onReserveButtonClicked();
    void updateConfigureReservationButtonState();
    void updateCalibrationMode();

    // Ends text entry, taking a value still being typed into the target; an
    // empty or 0 brightness becomes the slider minimum.
    void removeFocusForTextField();
    // A typed brightness: with the boundary excluded a value outside the
    // slider's range is ignored, otherwise it is clamped.
    void updateBrigntessSliderWithVal(std::int32_t value, bool shouldExculdeBoundary);
    // A typed manual white point: the target's white point and the temperature slider.
    void updateCCTSliderForWhitePoint(bool ending);
    void enableRGBFields(bool enable);

    // The user's choices (the pop-ups' actions; a pick of the shown title does nothing).
    void onPictureModeSelection();
    void onColorGamutSelection();
    void onGammaOptionsSelected();
    void onContrastRatioSelection();
    void selectCalibrator();
    void onManualWhitePointSelected(bool on);
    void onResetBtnClicked();
    void resetColorTemperature();
    void resetGammaOptions();

    // Applies an ICC profile's gamut and targets (gamut 11); false, with the
    // target unchanged, when the file cannot be read as a profile or the
    // profile belongs on the DICOM tab.
    bool updateColorGamutWithProfile(const QString& path);
    // Reads the profile of the gamut in force again: the file of the selected
    // (or last selected) entry, else the file last chosen in the sheet. False
    // when neither is there to read.
    bool reloadProfile();
    // The file (relative to the profile folder) of the newest profile described
    // `description`; nothing when none of the newest profiles is. Reads the folder each time.
    std::optional<std::string> profileNameForDescription(const QString& description) const;

    // Gamut presets: the gamut's default targets and primaries (the catalogue's,
    // else the preset's own); with false only the gamut code and the labels change.
    void selectGamutPreset(std::int32_t code, bool shouldSetDefaultValue);
    void setValuesFromInfo(const PresetValues& values);

private:
    void viewDidLoad();
    // Another screen takes the tab's place: the gamut pop-up and the start and
    // reset buttons lose their hover and pressed looks.
    void viewWillDisappear();
    void buildView();
    void attachEntryValidator();
    void addObserver();
    void removeObserver();
    void InitailzeViewForMultiEDID();
    void setAdvanceGammaValue();
    // The gamut pop-up of a model with picture modes: the picture mode's gamut
    // (with the flag) or the target's; enabled only for the calibration picture modes.
    void updateColorGamutForPictureMode(bool shouldSetDefaultValue);
    // A model without picture modes: the model's default gamut (with the flag) or
    // the target's; the pop-up is shown only with sRGB gamut mapping.
    void updateColorGamutForNonPictureMode(bool shouldSetDefaultValue);
    // Without gamut mapping (the monitor's own answer) a run calibrates the
    // native gamut: the pop-up holds only Native, disabled, and the target's
    // gamut and the primaries fields are Native's.
    bool mapsGamut() const;
    void showNativeGamut();
    // Rebuilds the list showing `gamut` and takes its values: a preset's, or the
    // primaries of the profile the target holds. A gamut without an entry selects
    // nothing and leaves the target as it was.
    void updateCalibrationDataOnColorGamutChange(std::int32_t gamut, bool shouldSetDefaultValue);
    void showGamutPopUp(bool shown);
    // The gamut list: the model's gamuts, the newest profiles, a file just
    // chosen, then the load-profile entry; each entry's code or file as item data.
    void fillGamutList(std::int32_t shownGamut, const QString& chosenDescription, const QString& chosenPath);
    void openLoadProfileSheet();
    // Hover tracking of the main window, the primaries fields and the two
    // sliders (off while the sheet is open).
    void setTrackingState(bool on);
    // Loads a profile entry's file; on success it is the profile in force,
    // listed again under `title` whenever the gamut is rebuilt.
    bool applyProfileEntry(const QString& path, const QString& title);
    // Shows the entry of the gamut in force again, or its title when the list has no entry for it.
    void restoreGamutEntry();
    // Removes the gamut entry at `index` (a profile whose file has gone).
    void dropGamutEntry(int index);
    // The title the gamut pop-up shows for a gamut code.
    QString gamutTitle(std::int32_t gamut) const;
    // The chart: the target's white point and triangle.
    void redrawChart();
    // The sliders' delegate calls: a click ends text entry; the pointer
    // entering or leaving does so unless a white point field is being edited.
    void sliderClicked();
    void mouseEnteredSlider();
    void mouseExitedSlider();
    void sliderClickedBrightnessController() override;
    void endTextEntryUnlessWhitePointEdited();
    void connectSliderGlue(app::widgets::KestSlider& slider);
    // The six primaries fields' values (single precision), red x first.
    ClrSpaceTraiangleCoords primariesFromFields() const;
    // The engine's colour temperature of a white point onto the slider and the
    // target; false, both unchanged, when there is none in whole kelvin.
    bool takeTemperatureOfWhitePoint(double x, double y);
    void useManualWhitePointXYEnableDisable(bool enable);
    void showManualWhitePointSwitch(bool on);
    void updateWhitePointXYValue();
    void applyManualWhitePointTitle();
    // The gamma label stays empty while a tone-curve option (sRGB, BT.1886) is shown.
    bool isGammaCodeShown() const;
    void setGammaSliderValue(float gamma);
    float gammaSliderValue() const;
    void onGammaSliderMoved(int value);
    void onColorTempSliderMoved(int value);
    void onBrightnessChangesNotification(std::int32_t brightness);
    void lend();
    std::string modelName() const;
    bool isGammaOptionsSupported() const;
    bool isWhitePointEditSupported() const;
    bool isContrastRatioSupported() const;
    bool isPictureModeMonitor() const;
    platform::NotificationCenter& center() const;

    UIManager& m_hub;
    app::shell::PreferenceManager& m_preferences;
    SetupTabPorts m_ports;
    std::unique_ptr<QWidget> m_view;
    std::shared_ptr<MainViewData> m_objCalibrationData;

    // Controls (owned by the view).
    app::widgets::KestPopUpButton* m_CalibratorListPopUp = nullptr;
    app::widgets::KestPopUpButton* m_PictureModeComboBox = nullptr;
    app::widgets::KestPopUpButton* m_ColorGamutComboBox = nullptr;
    app::widgets::KestPopUpButton* m_objPopUpButtonGammaOptions = nullptr;
    app::widgets::KestPopUpButton* m_ContrastRatioComboBox = nullptr;
    app::widgets::KestSlider* m_colorTempSlider = nullptr;
    app::widgets::KestSlider* m_gammaSlider = nullptr;
    app::widgets::KestTextField* m_BrightnessTextField = nullptr;
    app::widgets::KestTextField* m_colorTempTextField = nullptr;
    app::widgets::KestTextField* m_gammaTextField = nullptr;
    app::widgets::KestTextField* m_RedXValue = nullptr;
    app::widgets::KestTextField* m_RedYValue = nullptr;
    app::widgets::KestTextField* m_GreenXValue = nullptr;
    app::widgets::KestTextField* m_GreenYValue = nullptr;
    app::widgets::KestTextField* m_BlueXValue = nullptr;
    app::widgets::KestTextField* m_BlueYValue = nullptr;
    app::widgets::KestTextField* m_objTextFieldWhitePointX = nullptr;
    app::widgets::KestTextField* m_objTextFieldWhitePointY = nullptr;
    app::widgets::KestTextField* m_objContrastRatioWhiteTextField = nullptr;
    app::widgets::KestTextField* m_objContrastRatioBlackTextFiled = nullptr;
    QLabel* m_summaryBrightnessValue = nullptr;
    QLabel* m_summaryColorTempValue = nullptr;
    QLabel* m_summaryGammaValue = nullptr;
    QLabel* m_summaryRedValue = nullptr;
    QLabel* m_summaryGreenValue = nullptr;
    QLabel* m_summaryBlueValue = nullptr;
    app::widgets::KestAttributedTextField* m_ColorGamutTextField = nullptr;
    app::report::KestCIChartView* m_CIEChartView = nullptr;
    QLabel* m_previewImage = nullptr;
    app::widgets::KestCustomButton* m_ObjCalibrationButton = nullptr;
    app::widgets::KestCustomButton* m_ObjResetButton = nullptr;
    app::widgets::KestCustomButton* m_ConfigureReservationBtn = nullptr;
    QPushButton* m_objManualWhitePointRadioButton = nullptr;
    QWidget* m_objViewWhitePointXYBase = nullptr;
    QWidget* m_ContrastRatioCustomView = nullptr;
    QWidget* m_BrightnessSliderView = nullptr;
    QWidget* m_PictureModeLabel = nullptr;

    EntryValidator* m_entryValidator = nullptr;  // owned by the view
    std::unique_ptr<BrightnessSliderViewController> m_brightnessSliderViewController;
    QWidget* m_cBrightnessSlider = nullptr;
    std::int32_t m_cDefaultBrightnessValueOnSlider = 0;

    // Remembered values.
    std::int32_t m_tempValueOfColorTemperature = kDefaultColorTemperature;
    float m_fPreviousAdvanceGamma = 0.0F;
    std::int32_t iLastSelectedContrastRatioOption = 0;
    std::int32_t iColorGamutIndex = 0;
    double defaultManualWhitepointX = 0.0;
    double defaultManualWhitepointY = 0.0;
    // The profile in force: its description (the gamut's title) and its own file.
    QString m_profileDescription;
    QString m_profilePath;
    // The file last chosen in the load sheet.
    QString m_cCustomProfilePath;
    static constexpr std::int32_t kProfileGamut = 11;
    static constexpr int kLoadProfileEntry = -1;
    QString m_cPreviousStr;
    QString m_objStringPreviousBrightness;
    QString m_objStringContrastRatioValue;

    static constexpr int kManualWhitePointTitlePixels = 13;
    static constexpr int kManualWhitePointTitleSmallPixels = 10;
    using KestTextFieldPointer = app::widgets::KestTextField*;
    bool m_isSettingSlider = false;
    SetupTabObservers m_observers;
};

}  // namespace app::setup
