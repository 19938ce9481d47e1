#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// Colour differences of L*a*b* and ITP triples.
namespace tintor {

// CIE94 (kL = kC = kH = 1); SC and SH follow the second triple's chroma.
extern "C" TINTOR_EXPORT double CalculateDeltaE94(const ColorTriple& first, const ColorTriple& second);
// CIEDE2000 (CIE 142-2001, kL = kC = kH = 1); symmetric.
extern "C" TINTOR_EXPORT double CalculateDeltaE2000(const ColorTriple& first, const ColorTriple& second);
// ITU-R BT.2124: 720·√(ΔI² + ΔT² + ΔP²).
extern "C" TINTOR_EXPORT double CalculateDeltaEITP(ColorTriple first, ColorTriple second);

// L(second) − L(first).
extern "C" TINTOR_EXPORT double CalculateDeltaL(const ColorTriple& first, const ColorTriple& second);
// C(second) − C(first).
extern "C" TINTOR_EXPORT double CalculateDeltaC(const ColorTriple& first, const ColorTriple& second);
// |ΔH| = √max(0, Δa² + Δb² − ΔC²).
extern "C" TINTOR_EXPORT double CalculateDeltaH(const ColorTriple& first, const ColorTriple& second);

// L, C, h of both triples, their ΔL, ΔC, ΔH and ΔE94.
struct DeltaLCHRecord {
    double dL1 = 0.0, dC1 = 0.0, dH1 = 0.0;
    double dL2 = 0.0, dC2 = 0.0, dH2 = 0.0;
    double dDeltaL = 0.0, dDeltaC = 0.0, dDeltaH = 0.0;
    double dDeltaE94 = 0.0;
};
extern "C" TINTOR_EXPORT DeltaLCHRecord& CalculateDeltaLCH_E94(DeltaLCHRecord& out, const ColorTriple& first,
                                                               const ColorTriple& second);
// ΔE94 recomputed from such a record.
extern "C" TINTOR_EXPORT double CalculateDeltaEFromDeltaLCH(DeltaLCHRecord record);

extern "C" TINTOR_EXPORT double abs_double(double value);

}  // namespace tintor
