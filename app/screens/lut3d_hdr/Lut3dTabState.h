#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/lut3d_hdr/TargetEditing.h"

namespace app::lut3d_hdr {

inline constexpr const char* k3DLUTModePreference = "3DLUT_MODE_PREFERENCE";
inline constexpr const char* kFastMode = "FAST_MODE";
inline constexpr const char* kAccurateMode = "ACCURATE_MODE";
inline constexpr const char* kFastModeDescription = "T_3DLUT_PERFORMS_FAST_ACCURATE";
inline constexpr const char* kAccurateModeDescription = "T_3DLUT_CALIBRATION_MAY_TAKE_LONGER";

// The layout kind with colour-temperature and gamma sliders.
inline constexpr int kSliderLayoutKind = 2;

// Heights of the 3D LUT tab's areas (device-independent pixels).
struct Lut3dLayout {
    static constexpr int kTargetAreaCollapsed = 0;     // layout kind 1, at load
    static constexpr int kTargetAreaPlain = 122;       // white-point area hidden
    static constexpr int kTargetAreaWithWhitePoint = 148;
    static constexpr int kSliderParentKind1 = 75;
    static constexpr int kSliderViewKind1 = 55;
    static constexpr int kSliderParentOther = 61;
    static constexpr int kSliderViewOther = 39;
};

// The embedded brightness slider of the connected model, as the 3D LUT tab uses it.
struct Lut3dSliderPort {
    // Puts the model's slider (not for DICOM) into the brightness area.
    std::function<void()> showModelSlider;
    // The model slider's integer value.                                  (0)
    std::function<std::int32_t()> sliderValue;
    // Its minimum and maximum, truncated.                                ({0, 0})
    std::function<std::pair<std::int32_t, std::int32_t>()> sliderRange;
    // Moves it to a brightness; answers the value it holds afterwards.
    std::function<std::int32_t(std::int32_t)> setSliderValue;
    // Drops the tab as the slider's delegate.
    std::function<void()> clearDelegate;
};

// The 3D LUT set-up tab's state: its frame, summary, brightness and 3D LUT mode.
class Lut3dTabState final : public SetupTabState {
public:
    Lut3dTabState(SetupTabPorts ports, Lut3dSliderPort slider);
    ~Lut3dTabState() override;

    void viewDidLoad();
    void initializeView(bool reset);
    void InitailzeViewForMultiEDID() override;
    void dealloc();

    // 3D LUT mode.
    void setFastmode();
    void onFastModeSelected() { setFastmode(); }
    void onAccurateModeSelected();
    void update3DLutModeSelectionUI();

    // Read-outs and brightness.
    void updateBrightnessSlider(bool usePictureModeDefault);
    void updateSliderLabelValues();
    void updateTriangleAndSummary() override;
    void updateSummaryView();
    void updateBrigntessSliderWithVal(std::int32_t value, bool shouldExcludeBoundary);
    // Ends text entry: the view's editing ends (what was typed is taken), then
    // an empty or 0 brightness entry becomes the slider minimum.
    void removeFocusForTextField();
    // The view's part of it: the focused field gives up the focus, and
    // `brightnessText` then holds what the brightness entry shows.
    std::function<void()> endTextEditing;
    void onBrightnessChangesNotification(std::int32_t brightness, const QString& text);
    void mouseClickedInWindow(std::int64_t objectKey);

    // Menus (minimal: the model's picture modes and the picture mode's gamut).
    void updatePictureModes(bool reset);
    void updateColorGamut(bool reset);
    void updateContrastRatioOptions(bool reset);
    // Colour temperature and gamma: the sliders' actions (layout kind 2 only),
    // the gamma slider from the target, the gamma-option pull-down and the
    // option applied (sRGB and BT.1886 park the power-law gamma, the power law
    // gives it back).
    void onColorTemperatureChanges(std::int32_t kelvin);
    void onGammaVaueChanges(double gamma);
    void updateGammaSlider(bool reset);
    void updateGammaOptions(bool reset);
    void onGammaOptionsSelected(const QString& title);
    void setAdvanceGammaValue();
    void resetGammaOptions();

    void onManualWhitePointSelected(bool on) override;
    void resetColorTemperature() override;
    void onResetBtnClicked() override;
    // The 3D LUT target carries no HDR option.
    void updateCalibrationMode() override;
    // A typed primary: the triangle from the six entries, and the white point
    // of 6500 K, then on layout kind 2 of the slider's colour temperature (a
    // manual white point in force stays).
    void primariesTyped();

    int layoutKind() const { return m_layoutKind; }

    // Shown state of this tab.
    int targetAreaHeight = Lut3dLayout::kTargetAreaPlain;
    int sliderParentHeight = Lut3dLayout::kSliderParentOther;
    int sliderViewHeight = Lut3dLayout::kSliderViewOther;
    QString brightnessText;
    bool brightnessEditable = false;
    QString colorTempText;
    QString gammaText;
    PopUpState gammaOptionPopUp;
    int gammaOptionSelectedIndex = -1;  // separator counted; -1 none
    bool gammaOptionShown = false;
    std::int32_t colorTempSliderValue = 6500;
    double gammaSliderValue = 2.2;
    GammaSliderLook gammaLook;
    bool colorTempSliderEnabled = true;
    bool colorTempKnobHidden = false;
    // The six primary entries: red x, red y, green x, green y, blue x, blue y.
    std::array<QString, 6> primaryTexts;
    bool primaryFieldsEnabled = false;
    // Whether the six primary entries, as typed, make a target triangle (each
    // primary on the chromaticity diagram, the three not on one line). With the
    // Manual gamut Calibrate waits for one.
    bool typedPrimariesMakeTriangle = true;
    void primariesTypedAsTriangle(bool isTriangle);
    bool fastModeOn = true;
    bool accurateModeOn = false;
    bool fastImageOn = true;  // "Radio_on" on the fast button
    QString modeDescriptionKey;
    std::int32_t defaultBrightnessOnSlider = 0;
    std::int32_t tempValueOfColorTemperature = 0;
    float previousAdvanceGamma = 0.0F;
    std::int32_t lastSelectedContrastRatioOption = 0;

private:
    bool whitePointEditOffered() const override { return modelInfo().bIsEnableWhitepointTextBox3DLUTTab; }
    bool targetCanStart() const override;
    ClrSpaceTraiangleCoords typedPrimaries() const override { return primariesFromTexts(); }
    void typedTemperatureTaken() override;
    void typedPrimariesTaken(const ClrSpaceTraiangleCoords& primaries) override;
    void gamutChoiceMade() override;
    void pictureModeChosen() override { gamutChoiceMade(); }
    // The gamma entry: empty while the sRGB or BT.1886 option is shown (on a
    // model with gamma options), else the gamma with two decimals.
    QString gammaFieldText() const;
    void completeTargetForStart() override;
    bool contrastTargetOffered() const override { return modelInfo().bIsEnablebContrastRatioSelection3DLUTTab; }
    CalibrationDataWriter dataWriter() const override;
    void brightnessForGamut(bool shouldSetDefaultValue) override { updateBrightnessSlider(shouldSetDefaultValue); }
    void setValuesFromInfo(const models::T_S_GAMUT_INFORMATION& record) override;
    void applyGamutFallback(const std::array<QString, 6>& primaries, float gamma) override;
    void keepCatalogueValues() override { updateSliderLabelValues(); }
    void afterGamutSelected(std::int32_t code) override;
    std::int32_t pictureModeDefaultGamut(const models::T_S_MODEL_GAMUT_INFO& info) const override {
        return info.e3DLUTDefaultGamut;
    }
    bool gamutMenuEnabledFor(const QString& pictureModeTitle) const override;
    void beforeGamutDispatch() override { primaryFieldsEnabled = true; }
    void nativePrimariesShown() override;
    void refreshTargetTexts() override;
    void choiceStarts() override { previousAdvanceGamma = 0.0F; }
    std::int32_t lastPictureModeValue() const override { return 13; }
    bool applyProfile(const _SParsingResult& profile, std::int32_t luminance) override;
    bool listsProfilesByDescription() const override { return false; }
    std::array<QString, 6> fallbackPrimaries(std::int32_t code) const override;
    void registerObservers(platform::NotificationCenter& center) override;
    // The radio buttons and the description; choosing also stores the mode.
    void showModeButtons(bool fast);
    void chooseMode(bool fast);
    void showPrimaryTexts();
    ClrSpaceTraiangleCoords primariesFromTexts() const;

    Lut3dSliderPort m_slider;
    int m_layoutKind = 0;
};

}  // namespace app::lut3d_hdr
