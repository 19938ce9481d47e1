#pragma once

#include <cstdint>
#include <optional>

#include "models/MonitorModelInformation.h"

// Which of the HDR tab's three optional groups (peak brightness, gamma/EOTF,
// PQ clip and knee points) are shown, and the spacings that open or collapse them.
namespace app::lut3d_hdr {

enum class HdrOptionLayout {
    HideEverything,
    GammaEotfOnly,
    PqClipOnly,
    GammaEotfAndPqClip,
    PeakBrightnessOnly,
    PeakBrightnessAndPqClip,
    PeakBrightnessAndGammaEotf,
    PeakBrightnessGammaEotfAndPqClip,
};

// The tone area's spacings (device-independent pixels) and hidden flags.
struct HdrToneConstraints {
    int gammaEotfHeight = 0;
    int gammaEotfWidth = 0;
    int peakBrightnessTop = 0;
    int pqClipHorizontal = 0;
    int pqClipTop = 0;
    int kneeHeight = 0;
    int pqTop = 0;
    bool peakBrightnessHidden = true;  // the caption and the level pop-up together
    bool gammaEotfHidden = true;
    bool operator==(const HdrToneConstraints&) const = default;
};

// One layout: a value left empty keeps what an earlier step set.
struct HdrLayoutRow {
    HdrOptionLayout layout;
    std::optional<int> gammaEotfHeight, gammaEotfWidth, peakBrightnessTop, pqClipHorizontal, pqClipTop, kneeHeight, pqTop;
    bool peakBrightnessHidden;
    bool gammaEotfHidden;
};

inline constexpr std::optional<int> kKeep = std::nullopt;

inline constexpr HdrLayoutRow kHdrLayoutRows[] = {
    {HdrOptionLayout::HideEverything, 0, 0, 0, kKeep, kKeep, 0, kKeep, true, true},
    {HdrOptionLayout::GammaEotfOnly, 96, 163, 0, kKeep, kKeep, 0, kKeep, true, false},
    {HdrOptionLayout::PqClipOnly, 0, 0, 0, -8, kKeep, kKeep, kKeep, true, true},
    {HdrOptionLayout::GammaEotfAndPqClip, 96, 163, 163, 47, 0, 234, kKeep, true, false},
    {HdrOptionLayout::PeakBrightnessOnly, 0, 0, 0, -8, -60, 0, kKeep, false, true},
    {HdrOptionLayout::PeakBrightnessAndPqClip, 0, 0, 0, -8, -60, kKeep, kKeep, false, true},
    {HdrOptionLayout::PeakBrightnessAndGammaEotf, 96, 163, 28, -8, -60, 0, 28, false, false},
    {HdrOptionLayout::PeakBrightnessGammaEotfAndPqClip, 96, 163, 163, 47, 0, 234, kKeep, false, false},
};

// A decider row: the model's peak-brightness, HLG and knee flags (knee empty: any).
struct HdrDeciderRow {
    bool peak;
    bool hlg;
    std::optional<bool> knee;
    HdrOptionLayout layout;
};

inline constexpr HdrDeciderRow kPqDeciderRows[] = {
    {false, false, false, HdrOptionLayout::HideEverything},
    {false, true, false, HdrOptionLayout::GammaEotfOnly},
    {false, false, true, HdrOptionLayout::PqClipOnly},
    {false, true, true, HdrOptionLayout::GammaEotfAndPqClip},
    {true, false, false, HdrOptionLayout::PeakBrightnessOnly},
    {true, false, true, HdrOptionLayout::PeakBrightnessAndPqClip},
    {true, true, false, HdrOptionLayout::PeakBrightnessAndGammaEotf},
    {true, true, true, HdrOptionLayout::PeakBrightnessGammaEotfAndPqClip},
};

// With HLG chosen the knee flag counts only for a model with levels and without HLG.
inline constexpr HdrDeciderRow kHlgDeciderRows[] = {
    {false, false, std::nullopt, HdrOptionLayout::HideEverything},
    {false, true, std::nullopt, HdrOptionLayout::GammaEotfOnly},
    {true, false, false, HdrOptionLayout::PeakBrightnessOnly},
    {true, false, true, HdrOptionLayout::PeakBrightnessAndPqClip},
    {true, true, std::nullopt, HdrOptionLayout::PeakBrightnessAndGammaEotf},
};

// The knee area open (PQ with knee points) and collapsed (neither knee points nor HLG).
inline constexpr int kKneeAreaOpenPqTop = 169;
inline constexpr int kKneeAreaOpenHeight = 234;
inline constexpr int kKneeAreaClosedPqTop = 28;

const HdrLayoutRow& layoutRow(HdrOptionLayout layout);
void applyLayout(HdrOptionLayout layout, HdrToneConstraints& constraints);
HdrOptionLayout decidePqLayout(const models::T_S_MONITOR_MODEL_INFORMATION& model);
HdrOptionLayout decideHlgLayout(const models::T_S_MONITOR_MODEL_INFORMATION& model);
// The layout for a target's HDR option (1, 3 PQ; 2, 4 HLG); nothing for any other option.
std::optional<HdrOptionLayout> layoutForOption(std::int32_t hdrOption, const models::T_S_MONITOR_MODEL_INFORMATION& model);
void openKneeArea(HdrToneConstraints& constraints);
void collapseKneeArea(HdrToneConstraints& constraints);

}  // namespace app::lut3d_hdr
