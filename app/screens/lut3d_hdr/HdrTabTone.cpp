// The HDR tab's tone options: PQ or HLG, the system gamma and the knee table.
#include <algorithm>

#include "platform/Logger.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/TargetReadouts.h"
#include "widgets/Localiser.h"

namespace app::lut3d_hdr {

namespace {

using widgets::localizedString;

// These codes are stored in iInputHDROption, and updateKneePoint tests that field against the
// literal 1, so a change here must be carried over there.
constexpr std::int32_t kOptionPQ = 1;
constexpr std::int32_t kOptionHLG = 2;
// Lies below the lowest numbered choice, 1.0, so a stored 0.9 cannot be mistaken for one of the
// listed gammas.
constexpr float kAutomaticSystemGamma = 0.9F;
constexpr float kDefaultSystemGamma = 1.2F;

struct SystemGammaEntry {
    const char* title;  // a key for the automatic entry, else the shown number
    bool localised;
    float gamma;
};
constexpr SystemGammaEntry kSystemGammaEntries[] = {
    {"T_AUTO", true, kAutomaticSystemGamma}, {"1.0", false, 1.0F}, {"1.1", false, 1.1F}, {"1.2", false, 1.2F},
    {"1.3", false, 1.3F}, {"1.4", false, 1.4F},  {"1.5", false, 1.5F},
};

// setHLG fills the pop-up with these titles and onGammaComboSelection compares against them again,
// so both must go through this function for a localised entry to be found.
QString entryTitle(const SystemGammaEntry& entry) {
    return entry.localised ? localizedString(QString::fromLatin1(entry.title)) : QString::fromLatin1(entry.title);
}

// Picture modes that fix the transfer function (the radio buttons are then disabled).
struct FixedToneMode {
    const char* title;
    std::int32_t option;
};
// The titles are matched literally and are not localised; a picture mode spelled differently
// counts as one that leaves the choice open.
constexpr FixedToneMode kFixedToneModes[] = {
    {"(HDR) BT.2100 PQ", kOptionPQ},
    {"(HDR) P3-D65 PQ", kOptionPQ},
    {"BT.2100 HLG", kOptionHLG},
};

}  // namespace

// Starts from PQ with the radios enabled and lets a table match override both. "BT.2100 HLG" gives
// option 2, disables the radios and ends in setHLG; a title outside the table ends in setPQGamma,
// even if HLG was chosen before.
void HdrTabState::updateGAMMAModeUI() {
    std::int32_t option = kOptionPQ;
    toneRadiosEnabled = true;
    for (const FixedToneMode& fixed : kFixedToneModes) {
        if (pictureModePopUp.title == QLatin1String(fixed.title)) {
            option = fixed.option;
            toneRadiosEnabled = false;
        }
    }
    if (option == kOptionHLG) setHLG();
    else setPQGamma();
}

// updateKneePoint decides from iInputHDROption, so the option is stored before peakReadRequested
// and the refreshes run. fSystemGamma keeps its value; only its controls are hidden.
void HdrTabState::setPQGamma() {
    openKneeArea(tone);
    m_target->iInputHDROption = kOptionPQ;
    systemGammaShown = false;
    pqOn = true;
    summary.gamma = eotfSummary(true);
    peakBrightnessCaption = localizedString(QStringLiteral("T_PEAK_BRIGHTNESS"));
    if (peakReadRequested) peakReadRequested();
    updateTriangleAndSummary();
    handleUIAsPerMonitor();
    notifyChanged();
}

// Each call rebuilds the system gamma list and returns the choice to 1.2, so a gamma picked
// earlier does not survive switching to PQ and back.
void HdrTabState::setHLG() {
    m_target->iInputHDROption = kOptionHLG;
    systemGammaShown = true;
    pqOn = false;
    summary.gamma = eotfSummary(false);
    systemGammaCaption = QStringLiteral("System Gamma");
    // Without this, a second call would append the seven entries again.
    systemGammaPopUp.titles.clear();
    for (const SystemGammaEntry& entry : kSystemGammaEntries) systemGammaPopUp.titles.append(entryTitle(entry));
    // Title and stored gamma must be set as a pair: onGammaComboSelection returns early when the
    // title is unchanged, so picking "1.2" again would not correct a different value in the
    // target.
    systemGammaPopUp.title = QStringLiteral("1.2");
    m_target->fSystemGamma = kDefaultSystemGamma;
    handleUIAsPerMonitor();
    notifyChanged();
}

void HdrTabState::onPQGammaSelected() {
    hideGraphPreview();
    setPQGamma();
}

void HdrTabState::onHLGGammaSelected() {
    hideGraphPreview();
    setHLG();
}

// Turns the shown title back into its gamma: "1.4" stores 1.4, and the localised T_AUTO title
// stores 0.9.
void HdrTabState::onGammaComboSelection(const QString& title) {
    hideGraphPreview();
    if (title == systemGammaPopUp.title) return;
    systemGammaPopUp.title = title;
    for (const SystemGammaEntry& entry : kSystemGammaEntries) {
        if (title == entryTitle(entry)) m_target->fSystemGamma = entry.gamma;
    }
    notifyChanged();
}

// Takes level as an index into the model's knee tables and ends in one of three states: knee rows
// loaded, only the panel peak shown, or the area collapsed. Every path notifies once at its end.
void HdrTabState::updateKneePoint(int level) {
    // Held in a local because tables refers into it until the method returns.
    const models::T_S_MONITOR_MODEL_INFORMATION model = modelInfo();
    const std::vector<models::HDRKneePointClipInfo>& tables = model.vectorKneeClipInfoHigh;
    const std::int32_t option = m_target->iInputHDROption;
    const bool knee = model.bIsSelectKneePointSupported && !tables.empty() && (option == 1 || option == 3);
    // The option is not tested here, so a model that supports HLG calibration but no knee
    // selection takes this branch under PQ as well.
    const bool hlg = !knee && model.bIsHDRHLGCalibrationSupported;
    // The sign is tested before the cast, since -1 as a size_t would be a huge index, and the
    // bound before the element is read. The front() calls below rely on the list being non-empty.
    const bool listed = level >= 0 && static_cast<std::size_t>(level) < tables.size() &&
                        !tables[static_cast<std::size_t>(level)].vectorLuminanceLevels.empty();
    if ((knee || hlg) && !listed) {
        platform::log::plain("The model lists no knee table for peak-brightness level %d; the knee area is collapsed", level);
        collapseKneeArea(tone);
        kneeValuesLoaded = false;
        notifyChanged();
        return;
    }
    if (knee) {
        const models::HDRKneePointClipInfo& info = tables[static_cast<std::size_t>(level)];
        // The copy loop below reads kKneeRows entries without a check of its own, so a shorter
        // table has to be turned away here.
        if (info.vectorKneePoints.size() < kKneeRows) {
            platform::log::plain("The knee table of level %d holds %zu knee values; the knee area is collapsed", level,
                                 info.vectorKneePoints.size());
            collapseKneeArea(tone);
            kneeValuesLoaded = false;
            notifyChanged();
            return;
        }
        openKneeArea(tone);
        firstKneeCaption = localizedString(QStringLiteral("Max"));
        kneePanelPeak = info.vectorLuminanceLevels.front();
        updatePanelPeakBrightnessAndGraphImage(kneePanelPeak);
        // The model's values go in first, so they remain when the stored count is outside the
        // accepted range.
        for (int i = 0; i < kKneeRows; ++i) kneeValues[static_cast<std::size_t>(i)] = info.vectorKneePoints[static_cast<std::size_t>(i)];
        // A stored target that counts 1 to 10 knee points gives its first five
        // entries; any other count (none, or more than the ten it holds) keeps the model's.
        const std::int32_t stored = m_target->iNoOfKneePoints;
        if (stored >= 1 && stored <= MainViewData::kMaximumKneePoints) {
            for (int i = 0; i < kKneeRows; ++i) kneeValues[static_cast<std::size_t>(i)] = m_target->fKneePoints[i];
        }
        kneeValuesLoaded = true;
    } else if (hlg) {
        // level is a valid index here, because the early return above has already dealt with
        // unlisted levels. The first row is captioned with the peak itself instead of "Max", and
        // the knee values are left alone.
        const models::HDRKneePointClipInfo& info = tables[static_cast<std::size_t>(level)];
        kneePanelPeak = info.vectorLuminanceLevels.front();
        firstKneeCaption = QString::number(kneePanelPeak);
        updatePanelPeakBrightnessAndGraphImage(kneePanelPeak);
    } else {
        collapseKneeArea(tone);
        kneeValuesLoaded = false;
    }
    notifyChanged();
}

}  // namespace app::lut3d_hdr
