#pragma once

#include "lab/description/Colorimetry.h"

// The HDR transfer functions the monitor decodes its 10-bit patterns with:
// the PQ curve of SMPTE ST 2084 and the HLG curves of ITU-R BT.2100.
namespace lab::hdr {

inline constexpr double kPqLargestLuminance = 10000.0;  // cd/m^2 at signal 1

// ST 2084 EOTF: a PQ signal (0..1, clamped) to absolute luminance, cd/m^2.
double pqLuminance(double signal);
// Its inverse: luminance in cd/m^2 (clamped to 0..10000) to the PQ signal.
double pqSignal(double luminance);

// BT.2100 HLG OETF: normalised scene light (0..1) to the signal, and back.
double hlgSignal(double sceneLight);
double hlgSceneLight(double signal);

// BT.2100 HLG EOTF of a signal triple (each clamped to 0..1) on a display of
// peak `peak` and black `black` (cd/m^2) with system gamma `gamma`: the
// display light of each channel in cd/m^2, from `black` (signal 0) to `peak`
// (signal 1 on all channels).
Rgb hlgDisplayLight(Rgb signal, double gamma, double peak, double black);

// The HLG system gamma carried as round(gamma / 0.00787).
double hlgSystemGammaOfCode(unsigned code);

}  // namespace lab::hdr
