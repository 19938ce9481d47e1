#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/NotificationCenter.h"
#include "screens/data/MainViewData.h"
#include "screens/lut3d_hdr/SetupTabPorts.h"

namespace app::lut3d_hdr {

inline constexpr const char* kCalibratorListUpdated = "CalibratorListUpdated";
inline constexpr const char* kConfigureReservationNotification = "CONFIGURE_RESERVATION_NOTIFICATION";
inline constexpr const char* kArrowKeyPressedNotification = "ARROW_KEY_PRESSED_NOTIFICATION";
inline constexpr const char* kMouseKeyPressedNotification = "MOUSE_KEY_PRESSED_NOTIFICATION";
inline constexpr const char* kMouseKeyObjectKey = "MOUSE_KEY_OBJECT_KEY";
inline constexpr const char* kPressedArrowObjectKey = "PRESSED_ARROW_OBJECT_KEY";

// The room the picture-mode pull-down takes when it is shown.
inline constexpr double kColorGamutLeadingWithPictureModes = 16.0;
inline constexpr double kPictureModeLabelWidth = 130.0;

// A pull-down as the tabs fill it: entry 0 (the separator) carries the shown title.
struct PopUpState {
    QStringList titles;  // the rows after the separator
    QString title;
    bool enabled = true;
    // Times an open menu of it was closed because it lost its rows.
    int menuTrackingCancelled = 0;
};

// What the CIE chart was last given: result and target layers get the same
// white point and triangle, only the result layer is drawn.
struct ChartState {
    ChromaticityPoint whitePoint;
    ClrSpaceTraiangleCoords triangle{};
    bool drawResult = false;
    bool drawTarget = false;
    int updates = 0;
};

struct SummaryLines {
    QString brightness;
    QString colorTemp;
    QString gamma;
    QString red;
    QString green;
    QString blue;
};

// The part of a set-up tab's state the 3D LUT and HDR tabs share: the target,
// the instrument pop-up and calibrate button, the summary, chart and preview,
// the white-point entries and the observers. Plain data the view shows; tests
// drive it without widgets. Main thread.
class SetupTabState {
public:
    SetupTabState(SetupTabPorts ports, std::int64_t menuType, std::int32_t calibrationMode);
    virtual ~SetupTabState();
    SetupTabState(const SetupTabState&) = delete;
    SetupTabState& operator=(const SetupTabState&) = delete;

    // The target record: made once, never replaced.
    const std::shared_ptr<MainViewData>& target() const { return m_target; }
    const SetupTabPorts& ports() const { return m_ports; }

    // The instrument pop-up from a copy of the facade's list, then the
    // calibrate button and the reservation button.
    void updateCalibratorListPopUp();
    // Calibrate is enabled with an instrument listed and a target the tab can start.
    void updateCalibrationButton();
    // The user chose `title` in the instrument pop-up; nothing for no choice.
    virtual void selectCalibrator(const std::optional<QString>& title);

    // The white point of a colour temperature; a failed conversion keeps the
    // previous white point.
    void drawWhitePointInCIEChartWithCCT(float kelvin);
    // The white point a redraw shows: the colour temperature's, or while the
    // manual white point is on, the target's own (a redraw never replaces it).
    void drawTargetWhitePoint();
    // Re-renders the preview at the target's values.
    void updatePreview();

    // Where the model lets the user type a white point: the entries show the
    // target's white point, which also becomes the manual one (and the point
    // the 3D LUT entries return to when the manual white point goes off).
    void updateWhitePointXYValue();
    void useManualWhitePointXYEnableDisable(bool enable);
    // The typed white point into the target: its colour temperature (when the
    // conversion gives one on the slider's range), the white point, the manual
    // point and the chart. With `insideGamutTest` a point outside the
    // primaries' triangle gives way to the point of the colour temperature.
    // False when the entries hold no usable point: nothing changes then.
    bool updateCCTSliderForWhitePoint(bool insideGamutTest);
    // The manual-white-point button, by its state after the click.
    virtual void onManualWhitePointSelected(bool on) = 0;
    // Switches the manual white point off; the colour temperature stays.
    virtual void resetColorTemperature();
    // Reset: the tab's and the model's defaults; ignored while the engine starts.
    virtual void onResetBtnClicked() = 0;
    // A choice in the gamut pull-down (entry `selectedIndex`, separator
    // counted), with what each tab does around it.
    void chooseGamutEntry(int selectedIndex);
    // Shown on a model with scheduled calibration; enabled when the
    // reservation is on and the built-in sensor is attached.
    void updateConfigureReservationButtonState();
    // The reservation button: stores the target, opens the reservation view
    // and restarts the scheduler (never waiting for it).
    void onReserveButtonClicked();
    // Completes the target for storage and stores it; false when nothing was written.
    bool saveCalibrationDataToPreference();
    // The tab's calibration mode into the target.
    virtual void updateCalibrationMode();
    // Calibrate: completes the target from the form, publishes it and opens the
    // run screen; nothing happens while the engine is still starting.
    void onCalibrationBtnClicked();

    // Shows the stored target of a multi-EDID monitor in place of an initialisation pass.
    virtual void InitailzeViewForMultiEDID() = 0;

    // A standard-gamut handler: the gamut `code` becomes the target's, with the
    // catalogue's values when `shouldSetDefaultValue` (or the preset's fallback
    // when the catalogue has none), then the white point of 6500 K and a redraw.
    void colorGamutSelected(std::int32_t code, bool shouldSetDefaultValue);
    // The gamut pull-down (entries, the default flag's rule and the dispatch of titles).
    // Without gamut mapping (the monitor's own answer) a run calibrates the
    // native gamut, so that is what the tab offers and shows: the chosen or
    // default gamut still gives its other targets, then the pull-down holds
    // only Native, disabled, and the target's gamut and primaries are Native's.
    void updateColorGamutForPictureMode(bool shouldSetDefaultValue);
    void updateColorGamutForNonPictureMode(bool shouldSetDefaultValue);
    bool mapsGamut() const;
    void updateCalibrationDataOnColorGamutChange(const QString& title, bool shouldSetDefaultValue);
    // The user chose entry `selectedIndex` (separator counted) of the gamut pull-down.
    void onColorGamutSelection(int selectedIndex);
    // The user chose a picture mode by its title.
    void onPictureModeSelection(const QString& title);
    // Reads the recent profile of `description` (or the last chosen file when
    // it is gone); false when no values were taken.
    bool openRecentProfile(const QString& description);
    std::optional<std::string> profileNameForDescription(const QString& description) const;
    // Reads a profile's gamut into the target; false when nothing was taken.
    // Made to call updateColorGamutWithProfile.
    std::function<bool(const QString& path)> loadProfile;
    bool updateColorGamutWithProfile(const QString& path);
    // The chooser's answer (nothing: cancelled): the menu gets the file's entry,
    // the profile is read, and a failed read puts the menu back on its entry.
    void profileChosen(const std::optional<QString>& file);
    // Opens the profile chooser.
    std::function<void()> loadProfileRequested;

    // Redraws the chart and the summary from the target.
    virtual void updateTriangleAndSummary() = 0;

    void addObserver();
    void removeObserver();
    virtual void enableTracking(bool on) { trackingOn = on; }

    // Called after every change the view should show (the view's refresh).
    std::function<void()> changed;
    // The contrast area of the view: refills its pop-up (with `reset` the
    // model's first option), and the white field's number.
    std::function<void(bool reset)> fillContrastOptions;
    std::function<std::int32_t()> contrastWhiteValue;

    // Shown state.
    PopUpState calibratorPopUp;
    PopUpState pictureModePopUp;
    // The picture-mode pull-down and the room it takes: the gamut pull-down's
    // leading space and the picture-mode column's width (both 0 while it is hidden).
    bool pictureModeShown = true;
    double colorGamutLeadingSpacing = kColorGamutLeadingWithPictureModes;
    double pictureModeLabelWidth = kPictureModeLabelWidth;
    PopUpState colorGamutPopUp;
    int colorGamutSelectedIndex = -1;  // separator counted; -1 none
    int iColorGamutIndex = -1;
    bool colorGamutShown = true;
    QString customProfilePath;
    bool calibrateEnabled = false;
    bool reservationEnabled = false;
    bool reservationShown = false;
    SummaryLines summary;
    ChartState chart;
    std::optional<QImage> preview;
    _SMOCAParamSet previewValues;
    QString whitePointXText;
    QString whitePointYText;
    bool whitePointFieldsEnabled = false;
    bool manualWhitePointOn = false;
    // The white point of the current colour temperature.
    ChromaticityPoint defaultManualWhitePoint;
    bool whitePointAreaShown = false;
    bool contrastAreaShown = false;
    bool trackingOn = true;
    // Number of times the tab ended editing of its text fields (focus removed).
    int focusRemovals = 0;

protected:
    void publish();
    void notifyChanged();
    bool isCurrentMenu();
    // The start of an initialisation pass: false when it stops there (another
    // tab's menu is current, or the multi-EDID restore ran instead); `remembered`
    // gets the manual white point a refresh keeps.
    bool beginInitialization(bool reset, std::optional<ChromaticityPoint>& remembered);
    // The restore case of a multi-EDID monitor: the stored target, when it applies to this tab.
    std::shared_ptr<MainViewData> multiEdidRestoreTarget();
    models::T_S_MONITOR_MODEL_INFORMATION modelInfo() const;
    // The white-point area: shown or hidden, and with `reset` the manual
    // button and entries from the target.
    void applyWhitePointArea(bool offered, bool reset);
    // The model lets the user type a white point on this tab.
    virtual bool whitePointEditOffered() const = 0;
    // The tab's parts of a typed white point: the primaries that go with it,
    // a colour temperature taken, and the primaries taken.
    virtual ClrSpaceTraiangleCoords typedPrimaries() const { return m_target->targetCoords; }
    virtual void typedTemperatureTaken() {}
    virtual void typedPrimariesTaken(const ClrSpaceTraiangleCoords& /*primaries*/) {}
    // The tab's parts of a gamut choice: before it, and after one that went ahead.
    virtual void gamutChoiceStarts() {}
    virtual void gamutChoiceMade() {}
    // The manual button from the target and the entries showing its manual white point.
    void showManualWhitePointControls();
    // Puts back the remembered manual white point after a refresh; true when
    // the colour temperature was recomputed from it.
    bool keepManualWhitePoint(ChromaticityPoint remembered);
    // The colour temperature of a white point, when the conversion gives one on the slider's range.
    std::optional<std::int32_t> temperatureOfPoint(ChromaticityPoint point) const;
    void setManualWhitePointButton(bool on);

    // The picture-mode pull-down, the steps both tabs share. On a monitor
    // without picture-mode selection it is hidden and the gamut pull-down takes
    // its place. Otherwise it is refilled from the tab's list (an empty list
    // leaves only the separator); with `reset` the target takes the default
    // picture mode and its gamut; the picture mode's title is shown, the gamut
    // pull-down built for it, and the pull-down shown. True when it was filled.
    bool fillPictureModes(const std::vector<models::T_E_PICTUREMODE>& modes, models::T_E_PICTUREMODE defaultMode,
                          bool reset);
    // The chart: the target's white point and `triangle` on both layers, only the result drawn.
    void showChart(const ClrSpaceTraiangleCoords& triangle);
    // The three primary lines of the summary.
    void showPrimaryLines(const ClrSpaceTraiangleCoords& triangle);

    // The tab's parts of a gamut handler: its brightness step, the catalogue's
    // record, the fallback (primaries as four-decimal texts), a kept record, and the last step.
    virtual void brightnessForGamut(bool shouldSetDefaultValue) = 0;
    virtual void setValuesFromInfo(const models::T_S_GAMUT_INFORMATION& record) = 0;
    virtual void applyGamutFallback(const std::array<QString, 6>& primaries, float gamma) = 0;
    virtual void keepCatalogueValues() {}
    virtual void afterGamutSelected(std::int32_t /*code*/) {}
    // The tab's parts of the gamut pull-down: the default gamut of a
    // picture-mode monitor, when the pull-down is enabled, the step before the
    // closing dispatch, the target texts refreshed after a build, and the end
    // of a picture-mode choice.
    virtual std::int32_t pictureModeDefaultGamut(const models::T_S_MODEL_GAMUT_INFO& info) const = 0;
    virtual bool gamutMenuEnabledFor(const QString& pictureModeTitle) const = 0;
    virtual void beforeGamutDispatch() {}
    virtual void refreshTargetTexts() {}
    virtual void pictureModeChosen() {}
    // The start of a picture-mode or gamut choice, before anything is compared.
    virtual void choiceStarts() {}
    // Whether the target can be started as the tab shows it (the 3D LUT tab's typed primaries).
    virtual bool targetCanStart() const { return true; }
    // The tab's parts of a start: before the engine check, the target
    // completed from the form, after the instrument is stamped, and whether
    // the model offers this tab a contrast-ratio target.
    virtual void startRequested() {}
    virtual void completeTargetForStart() = 0;
    virtual void instrumentStamped() {}
    virtual bool contrastTargetOffered() const = 0;
    // The tab's parts of a save: the steps before the shared writer, and what the model enables.
    virtual void prepareTargetForSave() {}
    virtual CalibrationDataWriter dataWriter() const = 0;
    // The writer's fields both tabs fill alike.
    CalibrationDataWriter commonDataWriter() const;
    // Start steps both tabs share: the native gamut without gamut mapping, and
    // the manual white point kept only while the manual choice is on.
    void useNativeGamutWithoutMapping();
    void completeManualWhitePoint();
    // The tab's part of a profile load, with the profile's luminance as a whole
    // brightness: false when the target was not changed.
    virtual bool applyProfile(const _SParsingResult& profile, std::int32_t luminance) = 0;
    // The HDR tab lists a chosen profile by its description, the 3D LUT tab by its file name.
    virtual bool listsProfilesByDescription() const = 0;
    // The highest picture-mode value a title maps back to.
    virtual std::int32_t lastPictureModeValue() const = 0;
    void fillGamutMenu(const QString& shown);
    // The native gamut in the pull-down and the target, as a monitor without gamut mapping calibrates it.
    void showNativeGamut();
    // The tab's part of it: the native (zero) primaries shown, closed for typing.
    virtual void nativePrimariesShown() {}
    void selectGamutTitle(const QString& title);
    // A builder's refill: the entries, the title applied, the entry selected; the title shown.
    QString refillAndApply(const QString& title, bool shouldSetDefaultValue);
    // The fallback primaries of a gamut on this tab (the presets' row unless the tab has its own).
    virtual std::array<QString, 6> fallbackPrimaries(std::int32_t code) const;

    // The tab's own observers beside the instrument-list and reservation ones.
    virtual void registerObservers(platform::NotificationCenter& center) = 0;
    void observe(platform::NotificationCenter& center, const char* name,
                 std::function<void(const platform::Notification&)> handler);

    SetupTabPorts m_ports;
    std::int64_t m_menuType;
    std::int32_t m_calibrationMode;
    std::shared_ptr<MainViewData> m_target;

private:
    std::vector<platform::NotificationCenter::ObserverId> m_observers;
};

// The integer value of a user-info entry; 0 when absent or not a number.
std::int64_t userInfoInt(const platform::Notification& notification, const char* key);

}  // namespace app::lut3d_hdr
