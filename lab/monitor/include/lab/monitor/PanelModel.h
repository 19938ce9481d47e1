#pragma once

#include <array>

#include "lab/description/Colorimetry.h"
#include "lab/description/LabDescription.h"

namespace lab {

// The controls of the panel that the registers set.
struct PanelControls {
    double brightnessLevel = 100.0;
    Rgb gains{50.0, 50.0, 50.0};
    // The share of the described drive light (white minus black) that the
    // peak-brightness level of the picture mode in use gives.
    double peakShare = 1.0;
};

// The luminance of the panel's full white and of its black (flare included)
// at the present controls, cd/m^2.
struct PanelLightRange {
    double black = 0.0;
    double peak = 0.0;
};

// The light a panel emits for a drive signal (after the scaler's processing):
//   per channel  t = tone(signal), d = saturate(gain / 50 * t) / saturate(1)
//   crosstalk    p = X d (X: the panel's crosstalk, rows adding up to 1)
//   emission     backlight(brightness) * (peak share * sum p_c * primary_c + black) + flare
// Primaries are scaled so that full drive at unity gains makes the native
// white with (peak - black) cd/m^2; black and flare have the white's chromaticity.
// Gains above 50 are compressed by a soft knee, so the light saturates at the top.
class PanelModel {
public:
    // The panel must be valid (a loaded description's panel is).
    explicit PanelModel(const PanelDescription& panel);

    Xyz emit(Rgb drive, const PanelControls& controls) const;
    // The HDR path drives the panel linearly: each channel's share (0..1)
    // scales the light that channel gives at full drive and its gain, so
    // shares (s, s, s) show black + s * (white - black).
    Xyz emitLinear(Rgb share, const PanelControls& controls) const;
    PanelLightRange lightRange(const PanelControls& controls) const;

    static constexpr double kUnityGain = 50.0;

private:
    // Backlight times (primaries at their crosstalk-mixed channel drives plus black), plus flare.
    Xyz light(const std::array<double, 3>& channelDrive, const PanelControls& controls) const;

    PanelDescription m_panel;
    std::array<Xyz, 3> m_primaries{};
    Xyz m_black;
    Xyz m_flare;
};

}  // namespace lab
