#pragma once

#include "tintor/TintorExport.h"

// SMPTE ST 2084 (PQ) and ITU-R BT.2100 HLG transfer functions of the engine.
extern "C" {

// PQ signal 0..1 to normalised luminance (1 = 10000 cd/m²); signals outside 0..1 are clamped.
TINTOR_EXPORT double Calculate_PQ_EOTF(double signal);
// Normalised luminance to PQ signal, clamped to 0..1; luminance below 0 counts as 0.
TINTOR_EXPORT double Calculate_PQ_InverseEOTF(double luminance);
// HLG system gamma for a peak luminance in cd/m².
TINTOR_EXPORT double Calculate_HLG_SystemGamma(double peakLuminance);
// Inverse HLG OETF of a signal with black lift β and the constants a, b, c.
TINTOR_EXPORT double Calculate_HLG_InverseOETF(double signal, double blackLift, double a, double b, double c);

}
