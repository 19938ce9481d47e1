#pragma once

#include <array>

#include "lab/description/Colorimetry.h"
#include "lab/description/LabDescription.h"

namespace lab {

// The controls of the panel that the registers set.
struct PanelControls {
    double brightnessLevel = 100.0;
    Rgb gains{50.0, 50.0, 50.0};
};

// The light a panel emits for a drive signal (after the scaler's processing):
//   per channel  t = tone(signal), d = saturate(gain / 50 * t) / saturate(1)
//   emission     backlight(brightness) * (sum d_c * primary_c + black) + flare
// Primaries are scaled so that full drive at unity gains makes the native
// white with (peak - black) cd/m^2; black and flare have the white's chromaticity.
// Gains above 50 are compressed by a soft knee, so the light saturates at the top.
class PanelModel {
public:
    // The panel must be valid (a loaded description's panel is).
    explicit PanelModel(const PanelDescription& panel);

    Xyz emit(Rgb drive, const PanelControls& controls) const;

    static constexpr double kUnityGain = 50.0;

private:
    PanelDescription m_panel;
    std::array<Xyz, 3> m_primaries{};
    Xyz m_black;
    Xyz m_flare;
};

}  // namespace lab
