#pragma once

#include "color/ColorRecords.h"
#include "tintor/TintorExport.h"

// The ITU-R BT.2124 ITP chain from absolute XYZ (cd/m²), and its BT.2100 HLG counterparts.
namespace tintor {

// Linear BT.2020 RGB of XYZ, each component over 10000 cd/m² and clamped to 0..1.
extern "C" TINTOR_EXPORT ColorTriple& XYZ2BT2020RGB(ColorTriple& out, const ColorTriple& xyz);
extern "C" TINTOR_EXPORT ColorTriple& BT2020RGB2LMS(ColorTriple& out, const ColorTriple& rgb);
// PQ inverse EOTF of each component.
extern "C" TINTOR_EXPORT ColorTriple& LMS2LMSPrime(ColorTriple& out, const ColorTriple& lms);
extern "C" TINTOR_EXPORT ColorTriple& LMSprime2ICtCp(ColorTriple& out, const ColorTriple& lmsPrime);
// I unchanged, T = Ct/2, P = Cp.
extern "C" TINTOR_EXPORT ColorTriple& ICtCp2ITP(ColorTriple& out, const ColorTriple& ictcp);

// HLG OETF of each component, and the HLG ICtCp matrix.
extern "C" TINTOR_EXPORT ColorTriple& LMS2LMSPrime_HLG(ColorTriple& out, const ColorTriple& lms);
extern "C" TINTOR_EXPORT ColorTriple& LMSprime2ICtCp_HLG(ColorTriple& out, const ColorTriple& lmsPrime);

}  // namespace tintor
