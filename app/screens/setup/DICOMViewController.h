#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QString>

#include "platform/NotificationCenter.h"
#include "screens/data/MainViewData.h"
#include "screens/setup/BrightnessSliderViewController.h"
#include "screens/setup/SetupTabCommon.h"
#include "screens/setup/SetupTabPorts.h"
#include "shell/window/ScreenControllers.h"

class QLabel;
class QPushButton;
class QWidget;
class UIManager;

namespace app::shell {
class PreferenceManager;
}
namespace app::widgets {
class KestCustomButton;
class KestPopUpButton;
class KestTextField;
}
namespace app::report {
class KestCIChartView;
}

namespace app::setup {

class EntryValidator;

inline constexpr std::int32_t kDICOMCalibrationMode = 1;
inline constexpr float kDICOMGamma = 3.0F;
inline constexpr const char* kDICOMPreviewImageName = "preview_Image_02.png";

// The DICOM calibration set-up tab: instrument, picture mode, brightness and,
// where the model allows, a manual white point and a contrast ratio. The tone
// curve (gamma code 3.0), the gamut (Native) and the calibration mode (1) are
// fixed. Its start button opens the run, its reservation button stores the
// target for reserved calibrations. Every control is a named child.
class DICOMViewController final : public app::window::ISetupScreenController,
                                  private BrightnessSliderViewControllerDelegate {
public:
    // The tab's name on its brightness slider's posts.
    static constexpr const char* kName = "DICOMViewController";

    DICOMViewController(UIManager& hub, app::shell::PreferenceManager& preferences, SetupTabPorts ports);
    ~DICOMViewController() override;
    DICOMViewController(const DICOMViewController&) = delete;
    DICOMViewController& operator=(const DICOMViewController&) = delete;

    QWidget* view() override;
    // Rebuilds the tab for the connected model; true from the model's
    // defaults, false from the target held. Only while the DICOM menu is current.
    void initializeView(bool reset) override;
    void enableTracking(bool on) override;

    std::shared_ptr<MainViewData> target() const { return m_objCalibrationData; }
    BrightnessSliderViewController* brightnessSlider() const { return m_brightnessSliderViewController.get(); }

    // Control fills (reset flag as initializeView).
    void updateBrightnessSlider(bool reset);
    void updatePictureModes(bool reset);
    void updateColorGamut();
    void updateContrastRatioOptions(bool reset);
    void updateCalibratorListPopUp();
    void updateCalibrationButton();
    void updateCalibrationMode();
    // A brightness from outside the tab (a loaded profile's luminance).
    void updateBrightnessSliderValue(std::int32_t brightness) override;
    // The manual white point typed into the two fields.
    void updateCCTSliderForWhitePoint();
    // The DICOM default targets: slider default, 6500 K white point, no primaries.
    void manualColorGamutSelected();

    // The user's choices.
    void onPictureModeSelection();
    void onColorGamutSelection();
    void onContrastRatioSelection();
    void selectCalibrator();
    void onManualWhitePointSelected(bool on);
    void resetColorTemperature();
    void onResetButtonClicked();

    // Start and reservation.
    void onCalibrationBtnClicked();
    void onReserveButtonClicked();
    void saveCalibrationDataToPreference();
    void updateConfigureReservationButtonState();

    // Ends any text editing; an empty brightness field takes the slider minimum.
    void removeFocusForTextField();
    // A typed brightness: with the boundary excluded a value outside the
    // slider's range is ignored, otherwise it is clamped.
    void updateBrigntessSliderWithVal(std::int32_t value, bool shouldExculdeBoundary);

private:
    void viewDidLoad();
    // Another screen takes the tab's place: the start and reset buttons lose
    // their hover and pressed looks.
    void viewWillDisappear();
    void buildView();
    void attachEntryValidator();
    void addObserver();
    void removeObserver();
    void sliderClickedBrightnessController() override { removeFocusForTextField(); }
    void onBrightnessChanges(std::int32_t brightness);
    void useManualWhitePointXYEnableDisable(bool enable);
    void showManualWhitePointSwitch(bool on);
    void applyManualWhitePointTitle();
    void showBrightness(std::int32_t brightness);
    void updatePreview();
    void drawChart(ChromaticityPoint white);
    void lend();
    std::string modelName() const;
    std::int32_t sliderValue() const;
    bool isPictureModeMonitor() const;
    bool isWhitePointEditSupported() const;
    bool isContrastRatioSupported() const;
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
    app::widgets::KestPopUpButton* m_ContrastRatioComboBox = nullptr;
    app::widgets::KestTextField* m_BrightnessValue = nullptr;
    app::widgets::KestTextField* m_objTextFieldWhitePointX = nullptr;
    app::widgets::KestTextField* m_objTextFieldWhitePointY = nullptr;
    app::widgets::KestTextField* m_objContrastRatioWhiteTextField = nullptr;
    QLabel* m_summaryBrightnessLabel = nullptr;
    QLabel* m_previewImage = nullptr;
    QLabel* m_PictureModeLabel = nullptr;
    app::report::KestCIChartView* m_CIEChartView = nullptr;
    app::widgets::KestCustomButton* m_ObjCalibrationButton = nullptr;
    app::widgets::KestCustomButton* m_ObjResetButton = nullptr;
    app::widgets::KestCustomButton* m_ConfigureReservationBtn = nullptr;
    QPushButton* m_objManualWhitePointRadioButton = nullptr;
    QWidget* m_objViewWhitePointXYBase = nullptr;
    QWidget* m_ContrastRatioCustomView = nullptr;
    QWidget* m_BrightnessSliderView = nullptr;

    EntryValidator* m_entryValidator = nullptr;  // owned by the view
    std::unique_ptr<BrightnessSliderViewController> m_brightnessSliderViewController;
    QWidget* m_cBrightnessSlider = nullptr;
    std::int32_t m_cDefaultBrightnessValueOnSlider = 0;
    _SMOCAParamSet m_sPreviewValues{};
    ClrSpaceTraiangleCoords m_cCIEChartTriangleValue{};
    std::int32_t iLastSelectedContrastRatioOption = 0;

    // Layout values: the white-point container's height, the picture-mode
    // label's width and the gamut pop-up's leading space.
    int m_constraintWhitePointXYBaseViewHeight = 0;
    int m_PictureModeLabelWidthConstraint = 0;
    int m_ColorGamutLeadingConstraint = 0;

    SetupTabObservers m_observers;

public:
    // Layout values as laid out (probes).
    int whitePointContainerHeight() const { return m_constraintWhitePointXYBaseViewHeight; }
    int pictureModeLabelWidth() const { return m_PictureModeLabelWidthConstraint; }
    int colorGamutLeading() const { return m_ColorGamutLeadingConstraint; }
};

}  // namespace app::setup
