/*
 * Provides the steps from XYZ to ICtCp and ITP, to be chained by the caller: BT.2020 RGB, LMS,
 * non-linear LMS, ICtCp, then ITP. The non-linear step and the matrix after it come in a PQ and an
 * HLG form, which must be used as a pair. Each function computes its result before writing `out`,
 * so one record can serve as both input and output.
 */
#include "color/ItpConversions.h"

#include <algorithm>

#include "color/PrimariesMatrix.h"
#include "color/HdrTransfer.h"

namespace tintor {

namespace {

constexpr Matrix3x3 kXyzToBt2020 = {1.716651187971268,  -0.355670783776392, -0.25336628137366,
                                    -0.666684351832489, 1.616481236634939,  0.015768545813911,
                                    0.017639857445311,  -0.042770613257809, 0.942103121235474};
// Each row sums to 1, so equal R, G and B give equal L, M and S.
constexpr Matrix3x3 kBt2020ToLms = {1688.0 / 4096, 2146.0 / 4096, 262.0 / 4096,  683.0 / 4096, 2951.0 / 4096,
                                    462.0 / 4096,  99.0 / 4096,   309.0 / 4096, 3688.0 / 4096};
// The second and third rows sum to 0 here and in the HLG matrix, so greys, whose L', M' and S' are
// equal, get Ct and Cp of 0 apart from rounding.
constexpr Matrix3x3 kPqLmsToIctcp = {0.5,           0.5,             0.0,          6610.0 / 4096, -13613.0 / 4096,
                                     7003.0 / 4096, 17933.0 / 4096, -17390.0 / 4096, -543.0 / 4096};
constexpr Matrix3x3 kHlgLmsToIctcp = {0.5,           0.5,            0.0,          3625.0 / 4096, -7465.0 / 4096,
                                      3840.0 / 4096, 9500.0 / 4096, -9212.0 / 4096, -288.0 / 4096};

ColorTriple applyMatrix(const Matrix3x3& matrix, const ColorTriple& in) {
    return multiply(matrix, in.dFirst, in.dSecond, in.dThird);
}

}  // namespace

ColorTriple& XYZ2BT2020RGB(ColorTriple& out, const ColorTriple& xyz) {
    const ColorTriple rgb = applyMatrix(kXyzToBt2020, xyz);
    // Brings cd/m² to the scale the PQ curve expects: 100 becomes 0.01. Colours outside BT.2020
    // have negative components, which are cut to 0.
    const auto normalise = [](double v) { return std::clamp(v / kPqPeakLuminance, 0.0, 1.0); };
    out = {normalise(rgb.dFirst), normalise(rgb.dSecond), normalise(rgb.dThird)};
    return out;
}

ColorTriple& BT2020RGB2LMS(ColorTriple& out, const ColorTriple& rgb) {
    out = applyMatrix(kBt2020ToLms, rgb);
    return out;
}

ColorTriple& LMS2LMSPrime(ColorTriple& out, const ColorTriple& lms) {
    out = {calculatePQInverseEOTF(lms.dFirst), calculatePQInverseEOTF(lms.dSecond),
           calculatePQInverseEOTF(lms.dThird)};
    return out;
}

ColorTriple& LMSprime2ICtCp(ColorTriple& out, const ColorTriple& lmsPrime) {
    out = applyMatrix(kPqLmsToIctcp, lmsPrime);
    return out;
}

ColorTriple& ICtCp2ITP(ColorTriple& out, const ColorTriple& ictcp) {
    // Only Ct is halved, giving the axes the scaling under which ITP colour differences are taken
    // as plain distances.
    out = {ictcp.dFirst, 0.5 * ictcp.dSecond, ictcp.dThird};
    return out;
}

ColorTriple& LMS2LMSPrime_HLG(ColorTriple& out, const ColorTriple& lms) {
    // Takes HLG scene light, not luminance over 10000. Unlike the PQ step it has no upper clamp,
    // so light above 1 gives a signal above 1.
    out = {calculateHLGOETF(lms.dFirst, kHlgA, kHlgB, kHlgC), calculateHLGOETF(lms.dSecond, kHlgA, kHlgB, kHlgC),
           calculateHLGOETF(lms.dThird, kHlgA, kHlgB, kHlgC)};
    return out;
}

ColorTriple& LMSprime2ICtCp_HLG(ColorTriple& out, const ColorTriple& lmsPrime) {
    out = applyMatrix(kHlgLmsToIctcp, lmsPrime);
    return out;
}

}  // namespace tintor
