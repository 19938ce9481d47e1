#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "screens/hdr_target/TargetEotfCurve.h"
#include "screens/lut3d_hdr/HdrOptionLayouts.h"
#include "screens/lut3d_hdr/SetupTabState.h"
#include "screens/setup/SetupTexts.h"

namespace app::lut3d_hdr {

// Heights and spacings of the HDR tab's areas (device-independent pixels).
struct HdrLayout {
    static constexpr int kWhitePointBaseShown = 24;
    static constexpr int kWhitePointBaseHidden = 0;
    static constexpr int kWhitePointTopWithContrast = 38;
    static constexpr int kWhitePointTopPlain = 12;
};

// The HDR set-up tab's state: its frame, summary, preview and instrument list.
class HdrTabState final : public SetupTabState {
public:
    // The brightness a model with peak-brightness support starts at.
    static constexpr std::int32_t kDefaultPeakBrightness = 400;

    static constexpr int kKneeRows = 5;

    explicit HdrTabState(SetupTabPorts ports);
    ~HdrTabState() override;

    void viewDidLoad();
    void initializeView(bool reset);
    void InitailzeViewForMultiEDID() override;
    // The tab's handle on the target-curve unit, made when the view loads.
    const hdrtarget::CKneePointPlotter* kneePointPlotter() const { return m_objKneePointPlotter.get(); }
    void viewWillAppear();
    void viewWillDisappear();
    void dealloc();

    void updateBrightnessSlider();
    void updateSummaryView(bool showTargetBrightness);
    void updateTriangleAndSummary() override;
    void handleUIAsPerMonitor();
    // Hides the target-curve preview (the knee editor decides whether it stays
    // for the system-gamma pop-up under the pointer).
    void hideGraphPreview();
    void selectCalibrator(const std::optional<QString>& title) override;

    // The panel class's peak (400, 500 or 600 take the level targets 3, 4 and 5)
    // and the knee graph's image for the preview; any other class changes nothing.
    void updatePanelPeakBrightnessAndGraphImage(std::int32_t panelClass);
    // After every read of the monitor's level: the target-brightness preference
    // is read again, and when it is on the brightness field is offered.
    void peakLevelRead();
    // The option the model uses for `hdrOption` becomes the target's, with its
    // gamma code: 3.2 for HLG with its own system gamma (4), else 2.2.
    void updateHDROptionInCurrentGamutInfo(std::int32_t hdrOption);

    // Tone options: PQ or HLG as the picture mode implies, the radio choices,
    // the system-gamma pop-up and the knee table of a peak-brightness level
    // (0 normal, 1 high, 2 very high).
    void updateGAMMAModeUI();
    void setPQGamma();
    void setHLG();
    void onPQGammaSelected();
    void onHLGGammaSelected();
    void onGammaComboSelection(const QString& title);
    void updateKneePoint(int level);

    // Menus (minimal: the model's picture modes and the picture mode's gamut).
    void updatePictureModes(bool reset);
    void updateColorGamut(bool reset);
    void updateContrastRatioOptions(bool reset);

    void onManualWhitePointSelected(bool on) override;
    void onResetBtnClicked() override;

    // Shown state of this tab.
    bool pqOn = true;
    QString brightnessText;
    // The last layout handleUIAsPerMonitor chose, and the tone area's spacings.
    std::optional<HdrOptionLayout> optionLayout;
    HdrToneConstraints tone;
    bool toneRadiosEnabled = true;
    bool systemGammaShown = false;
    QString systemGammaCaption;
    PopUpState systemGammaPopUp;
    QString peakBrightnessCaption;
    // The knee group as the last knee-table update left it: the first clip
    // caption, the first luminance of the level's entry and the five knee values (percent).
    QString firstKneeCaption;
    std::int32_t kneePanelPeak = 0;
    std::array<float, kKneeRows> kneeValues{};
    bool kneeValuesLoaded = false;
    // The PQ choice rebuilds the level pop-up and reads the monitor's level.
    std::function<void()> peakReadRequested;
    bool brightnessViewShown = false;
    int whitePointBaseHeight = HdrLayout::kWhitePointBaseHidden;
    int whitePointTopSpacing = HdrLayout::kWhitePointTopPlain;
    bool kneeControlsWired = false;
    // The peak-brightness pop-up is offered (the model keeps levels per picture mode).
    bool peakBrightnessShown = false;
    bool gammaTypeWired = false;
    // Times the tab asked to hide the preview, and who hides it.
    int previewHides = 0;
    std::function<void()> previewHider;
    std::int32_t defaultBrightnessOnSlider = 0;
    // The preview's peak (0 until a panel class sets it) and the knee graph's image.
    std::int32_t panelPeakBrightness = 0;
    QString kneeGraphImage;
    std::int32_t lastSelectedContrastRatioOption = 0;

    // The knee values the knee fields hold; unset keeps the last knee-table update.
    std::function<std::array<float, kKneeRows>()> kneeFieldValues;

private:
    bool whitePointEditOffered() const override {
        return modelInfo().bIsEnableWhitepointTextBoxHDRTab || askPort<bool>(m_ports.gamutHDRCalibrationEnabled, false);
    }
    // Every gamut choice switches the manual white point off first.
    void gamutChoiceStarts() override { resetColorTemperature(); }
    void startRequested() override;
    void completeTargetForStart() override;
    void instrumentStamped() override;
    bool contrastTargetOffered() const override { return modelInfo().bIsEnablebContrastRatioSelectionHDRTab; }
    void prepareTargetForSave() override;
    CalibrationDataWriter dataWriter() const override { return commonDataWriter(); }
    void storeKneePoints();
    void brightnessForGamut(bool /*shouldSetDefaultValue*/) override { updateBrightnessSlider(); }
    void setValuesFromInfo(const models::T_S_GAMUT_INFORMATION& record) override;
    void applyGamutFallback(const std::array<QString, 6>& primaries, float gamma) override;
    void registerObservers(platform::NotificationCenter& center) override;
    std::int32_t pictureModeDefaultGamut(const models::T_S_MODEL_GAMUT_INFO& info) const override {
        return info.eHDRDefaultGamut;
    }
    bool gamutMenuEnabledFor(const QString& pictureModeTitle) const override;
    void refreshTargetTexts() override { brightnessText = setup::brightnessFieldText(m_target->brightness); }
    void choiceStarts() override { hideGraphPreview(); }
    void pictureModeChosen() override;
    std::int32_t lastPictureModeValue() const override { return 11; }
    bool applyProfile(const _SParsingResult& profile, std::int32_t luminance) override;
    bool listsProfilesByDescription() const override { return true; }

    std::unique_ptr<hdrtarget::CKneePointPlotter> m_objKneePointPlotter;
};

}  // namespace app::lut3d_hdr
