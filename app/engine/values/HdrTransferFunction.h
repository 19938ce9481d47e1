#pragma once

namespace app::values {

// The engine's PQ (SMPTE ST 2084) and HLG (ITU-R BT.2100) functions.
// PQ signal 0..1 to normalised luminance (1 = 10000 cd/m²), and back.
double pqEotf(double signal);
double pqInverseEotf(double normalisedLuminance);
// HLG system gamma for a peak luminance in cd/m².
double hlgSystemGamma(double peakLuminance);
// Inverse HLG OETF of a signal with black lift β and the constants a, b, c.
double hlgInverseOetf(double signal, double blackLift, double a, double b, double c);

}  // namespace app::values
