/*
 * Turns a model's capability flags and a target's HDR option into spacings and hidden flags for
 * the tone area. A decider table picks a layout, and applyLayout then writes that layout's row
 * over the caller's constraints. Rows may leave values empty, so the result also depends on what
 * was applied before.
 */
#include "screens/lut3d_hdr/HdrOptionLayouts.h"

#include <span>

namespace app::lut3d_hdr {

namespace {

void take(const std::optional<int>& value, int& field) {
    if (value) field = *value;
}

HdrOptionLayout decide(std::span<const HdrDeciderRow> rows, const models::T_S_MONITOR_MODEL_INFORMATION& model) {
    const bool peak = model.bIsPeakBrightnessSupported;
    const bool hlg = model.bIsHDRHLGCalibrationSupported;
    const bool knee = model.bIsSelectKneePointSupported;
    // The first match wins, and an empty knee cell matches either flag. With HLG chosen, peak and
    // HLG both set give PeakBrightnessAndGammaEotf whether or not the model has a knee.
    for (const HdrDeciderRow& row : rows) {
        if (row.peak == peak && row.hlg == hlg && (!row.knee || *row.knee == knee)) return row.layout;
    }
    // Both tables cover every combination of the three flags, so this answers only for a table
    // with a gap.
    return HdrOptionLayout::HideEverything;
}

}  // namespace

const HdrLayoutRow& layoutRow(HdrOptionLayout layout) {
    for (const HdrLayoutRow& row : kHdrLayoutRows) {
        if (row.layout == layout) return row;
    }
    return kHdrLayoutRows[0];
}

void applyLayout(HdrOptionLayout layout, HdrToneConstraints& constraints) {
    const HdrLayoutRow& row = layoutRow(layout);
    // PqClipOnly, for example, sets pqClipHorizontal to -8 but leaves pqClipTop, kneeHeight and
    // pqTop as they were. The two hidden flags have no empty form and are overwritten each time.
    take(row.gammaEotfHeight, constraints.gammaEotfHeight);
    take(row.gammaEotfWidth, constraints.gammaEotfWidth);
    take(row.peakBrightnessTop, constraints.peakBrightnessTop);
    take(row.pqClipHorizontal, constraints.pqClipHorizontal);
    take(row.pqClipTop, constraints.pqClipTop);
    take(row.kneeHeight, constraints.kneeHeight);
    take(row.pqTop, constraints.pqTop);
    constraints.peakBrightnessHidden = row.peakBrightnessHidden;
    constraints.gammaEotfHidden = row.gammaEotfHidden;
}

HdrOptionLayout decidePqLayout(const models::T_S_MONITOR_MODEL_INFORMATION& model) {
    return decide(kPqDeciderRows, model);
}

HdrOptionLayout decideHlgLayout(const models::T_S_MONITOR_MODEL_INFORMATION& model) {
    return decide(kHlgDeciderRows, model);
}

std::optional<HdrOptionLayout> layoutForOption(std::int32_t hdrOption, const models::T_S_MONITOR_MODEL_INFORMATION& model) {
    switch (hdrOption) {
        case 1:
        case 3: return decidePqLayout(model);
        case 2:
        case 4: return decideHlgLayout(model);
        default: return std::nullopt;
    }
}

void openKneeArea(HdrToneConstraints& constraints) {
    constraints.pqTop = kKneeAreaOpenPqTop;
    constraints.kneeHeight = kKneeAreaOpenHeight;
}

void collapseKneeArea(HdrToneConstraints& constraints) {
    constraints.pqTop = kKneeAreaClosedPqTop;
    constraints.kneeHeight = 0;
}

}  // namespace app::lut3d_hdr
