#pragma once

#include <array>
#include <optional>

#include "lab/description/Colorimetry.h"
#include "lab/description/LabDescription.h"

namespace lab {

// XYZ of the red, green and blue primaries at full drive, scaled so that they
// add up to the native white with luminance 1. Nothing when the primaries lie
// on one line or the white lies outside their triangle.
std::optional<std::array<Xyz, 3>> primariesForUnitWhite(const PanelDescription& panel);

// The panel's normalised tone response of one channel for a signal in 0..1.
double toneResponse(const ToneResponse& curve, double signal);
// The signal (0..1) whose tone response is `share` (limited to 0..1).
double inverseToneResponse(const ToneResponse& curve, double share);

// Backlight share of full white at a brightness level (strictly increasing in the level).
double backlightRatio(const BrightnessCurve& curve, double level);

}  // namespace lab
