/*
 * Computes colour differences straight from the components of two triples. The CIE94 path takes
 * lightness, chroma and hue differences and weights them in one shared helper, which serves both a
 * pair of triples and a stored record, so the two routes use the same formula. The ITP difference
 * is a scaled distance of its own.
 */
#include "color/ColorDifferences.h"

#include <cmath>

#include "color/LabConversions.h"

namespace tintor {

namespace {

double chromaOf(const ColorTriple& lab) {
    return std::sqrt(lab.dSecond * lab.dSecond + lab.dThird * lab.dThird);
}

// Hue difference is what remains of the a*b* distance once the chroma part is removed: a*, b* of
// (3, 4) and (4, 3) give 1 + 1 − 0 = 2. Rounding can push a remainder near zero below it, and fmax
// then keeps the later square root from giving NaN.
double hueDifferenceSquared(const ColorTriple& first, const ColorTriple& second) {
    const double deltaA = second.dSecond - first.dSecond;
    const double deltaB = second.dThird - first.dThird;
    const double deltaC = chromaOf(second) - chromaOf(first);
    return std::fmax(0.0, deltaA * deltaA + deltaB * deltaB - deltaC * deltaC);
}

// Only the second chroma sets the weights, so order matters: from (50, 0, 0) to (50, 10, 0) the
// result is 10 / 1.45 ≈ 6.9, and in reverse it is 10.
double deltaE94Of(double deltaL, double deltaC, double deltaH, double secondChroma) {
    const double chromaTerm = deltaC / (1.0 + 0.045 * secondChroma);
    const double hueTerm = deltaH / (1.0 + 0.015 * secondChroma);
    return std::sqrt(deltaL * deltaL + chromaTerm * chromaTerm + hueTerm * hueTerm);
}

}  // namespace

double CalculateDeltaE94(const ColorTriple& first, const ColorTriple& second) {
    return deltaE94Of(CalculateDeltaL(first, second), CalculateDeltaC(first, second),
                      CalculateDeltaH(first, second), chromaOf(second));
}

double CalculateDeltaEITP(ColorTriple first, ColorTriple second) {
    const double deltaI = first.dFirst - second.dFirst;
    const double deltaT = first.dSecond - second.dSecond;
    const double deltaP = first.dThird - second.dThird;
    return 720.0 * std::sqrt(deltaI * deltaI + deltaT * deltaT + deltaP * deltaP);
}

double CalculateDeltaL(const ColorTriple& first, const ColorTriple& second) {
    return second.dFirst - first.dFirst;
}

double CalculateDeltaC(const ColorTriple& first, const ColorTriple& second) {
    return chromaOf(second) - chromaOf(first);
}

double CalculateDeltaH(const ColorTriple& first, const ColorTriple& second) {
    return std::sqrt(hueDifferenceSquared(first, second));
}

DeltaLCHRecord& CalculateDeltaLCH_E94(DeltaLCHRecord& out, const ColorTriple& first, const ColorTriple& second) {
    ColorTriple firstLch;
    ColorTriple secondLch;
    LAB2LCH(firstLch, first);
    LAB2LCH(secondLch, second);
    out.dL1 = firstLch.dFirst;
    out.dC1 = firstLch.dSecond;
    out.dH1 = firstLch.dThird;
    out.dL2 = secondLch.dFirst;
    out.dC2 = secondLch.dSecond;
    out.dH2 = secondLch.dThird;
    out.dDeltaL = CalculateDeltaL(first, second);
    out.dDeltaC = CalculateDeltaC(first, second);
    // A distance in L*a*b* units without sign, not the difference of the angles dH1 and dH2.
    out.dDeltaH = CalculateDeltaH(first, second);
    out.dDeltaE94 = CalculateDeltaE94(first, second);
    return out;
}

// Reads the three differences and dC2 only; the stored dDeltaE94 is ignored, so edits to those
// four fields show in the result.
double CalculateDeltaEFromDeltaLCH(DeltaLCHRecord record) {
    return deltaE94Of(record.dDeltaL, record.dDeltaC, record.dDeltaH, record.dC2);
}

double abs_double(double value) {
    return value < 0.0 ? -1.0 * value : value;
}

}  // namespace tintor
