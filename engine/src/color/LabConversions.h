#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// CIE 1976 L*a*b* and its cylindrical form.
namespace tintor {

// L*a*b* of a sample against a reference white; (0, 0, 0) for a white with a
// component at or below 0.
extern "C" TINTOR_EXPORT ColorTriple& XYZ2Lab(ColorTriple& out, const _sMCColorXYZ& sample, const _sMCColorXYZ& white);

// XYZ of an L*a*b* colour against a reference white (ε = 0.008856, κ = 903.3).
extern "C" TINTOR_EXPORT _sMCColorXYZ& Lab2XYZ(_sMCColorXYZ& out, const ColorTriple& lab, _sMCColorXYZ white);

// L, C, h (degrees, 0..360) of L*a*b*, and back.
extern "C" TINTOR_EXPORT ColorTriple& LAB2LCH(ColorTriple& out, const ColorTriple& lab);
extern "C" TINTOR_EXPORT ColorTriple& LCH2LAB(ColorTriple& out, const ColorTriple& lch);

}  // namespace tintor
