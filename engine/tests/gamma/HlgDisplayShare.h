#pragma once

#include <cmath>

// BT.2100 HLG for a grey without black lift: display light over peak = E^γ,
// E the scene light of signal E' (inverse OETF); γ = 1.2 + 0.42 log10(Lw/1000).
inline double hlgDisplayShare(double signal, double systemGamma) {
    const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    const double scene = signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
    return std::pow(scene, systemGamma);
}
