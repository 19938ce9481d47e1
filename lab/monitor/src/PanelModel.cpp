/*
 * Computes the XYZ light a panel gives for a channel drive under its present controls. The
 * constructor prepares the primaries, black and flare once; emit and emitLinear turn signals or
 * linear shares into channel drive, and both end in light, which adds everything up.
 */
#include "lab/monitor/PanelModel.h"

#include <algorithm>
#include <cmath>

#include "lab/description/PanelColorimetry.h"

namespace lab {

namespace {

// Channel drive is linear up to the knee and then approaches the ceiling
// exponentially, with a continuous slope at the knee.
constexpr double kKnee = 0.9;
constexpr double kCeiling = 1.25;

// The slope is 1 on both sides of the knee. A drive of 1.0 gives about 0.987, and larger drives
// come near 1.25 without passing it.
double saturate(double drive) {
    if (drive <= kKnee) return drive;
    const double span = kCeiling - kKnee;
    return kKnee + span * (1.0 - std::exp(-(drive - kKnee) / span));
}

}  // namespace

PanelModel::PanelModel(const PanelDescription& panel) : m_panel(panel) {
    const auto primaries = primariesForUnitWhite(panel);
    // Black is taken off here because light adds m_black to the channels again.
    const double driveLuminance = panel.peakLuminance - panel.blackLuminance;
    for (int c = 0; c < 3; ++c) m_primaries[c] = driveLuminance * (primaries ? (*primaries)[c] : Xyz{});
    m_black = xyzFromChromaticity(panel.white, panel.blackLuminance);
    m_flare = xyzFromChromaticity(panel.white, panel.flareLuminance);
}

Xyz PanelModel::emit(Rgb drive, const PanelControls& controls) const {
    const std::array<double, 3> signal{drive.red, drive.green, drive.blue};
    const std::array<double, 3> gains{controls.gains.red, controls.gains.green, controls.gains.blue};
    std::array<double, 3> channelDrive{};
    for (int c = 0; c < 3; ++c) {
        const double tone = toneResponse(m_panel.toneResponse[c], signal[c]);
        // The gain acts after the tone response. Dividing by saturate(1.0) makes a tone of 1 at
        // unity gain give a drive of exactly 1.
        channelDrive[c] = saturate(std::max(gains[c], 0.0) / kUnityGain * tone) / saturate(1.0);
    }
    return light(channelDrive, controls);
}

Xyz PanelModel::emitLinear(Rgb share, const PanelControls& controls) const {
    const std::array<double, 3> shares{share.red, share.green, share.blue};
    const std::array<double, 3> gains{controls.gains.red, controls.gains.green, controls.gains.blue};
    std::array<double, 3> channelDrive{};
    for (int c = 0; c < 3; ++c) {
        // Only the gain goes through the saturation. The share scales the result afterwards, so
        // half a share gives half the channel's drive.
        const double fullDrive = saturate(std::max(gains[c], 0.0) / kUnityGain) / saturate(1.0);
        channelDrive[c] = std::clamp(shares[c], 0.0, 1.0) * fullDrive;
    }
    return light(channelDrive, controls);
}

PanelLightRange PanelModel::lightRange(const PanelControls& controls) const {
    // Measured through emit, so gains, crosstalk, brightness and flare are all included in both
    // ends.
    return {emit({0.0, 0.0, 0.0}, controls).Y, emit({1.0, 1.0, 1.0}, controls).Y};
}

Xyz PanelModel::light(const std::array<double, 3>& channelDrive, const PanelControls& controls) const {
    Xyz light = m_black;
    for (std::size_t c = 0; c < 3; ++c) {
        const auto& shares = m_panel.crosstalk[c];
        const double drive = shares[0] * channelDrive[0] + shares[1] * channelDrive[1] + shares[2] * channelDrive[2];
        light = light + controls.peakShare * drive * m_primaries[c];
    }
    // Flare is added after the backlight ratio, so dimming the panel does not reduce it.
    return backlightRatio(m_panel.brightnessCurve, controls.brightnessLevel) * light + m_flare;
}

}  // namespace lab
