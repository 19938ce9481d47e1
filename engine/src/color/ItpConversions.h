#pragma once

#include "color/ColorRecords.h"

// The ITU-R BT.2124 ITP chain from absolute XYZ (cd/m²), and its BT.2100 HLG counterparts.
namespace tintor {

// Linear BT.2020 RGB of XYZ, each component over 10000 cd/m² and clamped to 0..1.
ColorTriple& XYZ2BT2020RGB(ColorTriple& out, const ColorTriple& xyz);
ColorTriple& BT2020RGB2LMS(ColorTriple& out, const ColorTriple& rgb);
// PQ inverse EOTF of each component.
ColorTriple& LMS2LMSPrime(ColorTriple& out, const ColorTriple& lms);
ColorTriple& LMSprime2ICtCp(ColorTriple& out, const ColorTriple& lmsPrime);
// I unchanged, T = Ct/2, P = Cp.
ColorTriple& ICtCp2ITP(ColorTriple& out, const ColorTriple& ictcp);

// HLG OETF of each component, and the HLG ICtCp matrix.
ColorTriple& LMS2LMSPrime_HLG(ColorTriple& out, const ColorTriple& lms);
ColorTriple& LMSprime2ICtCp_HLG(ColorTriple& out, const ColorTriple& lmsPrime);

}  // namespace tintor
