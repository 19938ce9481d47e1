/*
 * Builds luminance curves over the 10-bit codes from the PQ transfer function and reshapes them
 * for a display with a given peak and minimum. The reshaping functions rewrite the luminances
 * while reading the normalised values of the standard curve, so they need a freshly built table;
 * the two mode functions build it themselves. Lifting to the minimum and renormalising come last,
 * in that order, and renormalising replaces the standard values.
 */
#include "tone/PqTargetCurves.h"

#include <cmath>
#include <memory>
#include <vector>

#include "color/HdrTransfer.h"
#include "color/ToneCurveTables.h"

namespace tintor {

namespace {

// Has to stay the inverse of the exponent below: the roll-off encodes with this one and decodes
// with the other.
constexpr double kEncodingExponent = 0.45454545454545453;  // 1/2.2
constexpr double kDecodingExponent = 2.2;

void liftToMinimum(PQCurveTable& table, double minimumLuminance) {
    // The search gives 0 when no code qualifies, so code 0 is set to the minimum in any case.
    const std::int32_t lastLifted = findInputCodeValue(table, minimumLuminance);
    for (std::int32_t code = 0; code <= lastLifted; ++code) {
        table[code].dLuminance = minimumLuminance;
    }
}

std::int32_t normaliseToTop(PQCurveTable& table) {
    const double top = table.back().dLuminance;
    if (!(top > 0.0)) {
        return kToneCurveFailed;
    }
    for (PQCurveEntry& entry : table) {
        entry.dNormalized = entry.dLuminance / top;
    }
    return 0;
}

void applyLinearRollOff(PQCurveTable& table, std::int32_t kneeCode, std::int32_t clipCode) {
    // The two codes must differ. With 200 at code 500 and 600 at code 700 the slope is 2 and the
    // intercept -800, so code 600 gets 400.
    const double slope = (table[clipCode].dLuminance - table[kneeCode].dLuminance) / (clipCode - kneeCode);
    const double intercept = table[kneeCode].dLuminance - slope * kneeCode;
    for (std::int32_t code = kneeCode; code <= clipCode; ++code) {
        table[code].dLuminance = code * slope + intercept;
    }
}

// Quadratic Bezier roll-off from (knee, knee) through (peak, peak) to (clip, peak),
// interpolated in the 1/2.2 encoded domain.
void applyBezierRollOff(PQCurveTable& table, std::int32_t kneeCode, std::int32_t clipCode, double knee,
                        double peak, double clip) {
    const std::int32_t steps = clipCode - kneeCode;
    std::vector<RollOffPoint> points(static_cast<std::size_t>(steps) + 1);
    for (std::int32_t i = 0; i <= steps; ++i) {
        // At t = 0.5 with knee 500, peak 1000 and clip 4000, source is 125 + 500 + 1000 = 1625 and
        // target is 125 + 500 + 250 = 875.
        const double t = static_cast<double>(i) / steps;
        const double source = calculateQudraticBezierCurve(knee, peak, clip, t);
        const double target = calculateQudraticBezierCurve(knee, peak, peak, t);
        // Source is divided by the PQ peak to be comparable with the table's standard normalised
        // values, target by the display peak so that 1.0 is the top.
        points[i] = {std::pow(source / kPqPeakLuminance, kEncodingExponent),
                     std::pow(target / peak, kEncodingExponent)};
    }
    for (std::int32_t i = 0; i <= steps; ++i) {
        const double encodedCode = std::pow(table[kneeCode + i].dNormalized, kEncodingExponent);
        double output = points[i].dTarget;
        // Both ends take their point directly, which pins the knee code to the knee and the clip
        // code to the peak; codes between them are interpolated.
        if (i != 0 && i != steps) {
            const std::int32_t j = findIndexOfStartPointFromList(points.data(), steps + 1, encodedCode);
            const RollOffPoint& low = points[j];
            const RollOffPoint& high = points[j + 1];
            output = high.dSource == low.dSource
                         ? low.dTarget
                         : low.dTarget + (encodedCode - low.dSource) * (high.dTarget - low.dTarget) /
                                             (high.dSource - low.dSource);
        }
        table[kneeCode + i].dLuminance = std::pow(output, kDecodingExponent) * peak;
    }
}

}  // namespace

std::int32_t buildStandardPQCurve(PQCurveTable& table) {
    for (std::int32_t code = 0; code < kHdrCurveCodes; ++code) {
        // Dividing by 1023 gives the top code a signal of exactly 1.0.
        const double signal = code / 1023.0;
        const double normalised = calculatePQEOTF(signal);
        table[code] = {signal, normalised, kPqPeakLuminance * normalised};
    }
    return 0;
}

double convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve(std::int32_t code) {
    return kPqPeakLuminance * calculatePQEOTF(code / 1023.0);
}

std::int32_t findInputCodeValue(const PQCurveTable& table, double luminance) {
    std::int32_t best = 0;
    // Exceeds any difference that a luminance from 0 to 10000 can have on a curve starting at 0.
    // The table must not fall, as the scan ends at the first code above `luminance`. The strict
    // comparison below keeps the first of equal codes: luminances 0, 1, 2, 2 searched for 2 give
    // code 2.
    double bestDifference = 10001.0;
    for (std::int32_t code = 0; code < kHdrCurveCodes; ++code) {
        if (table[code].dLuminance > luminance) {
            break;
        }
        const double difference = luminance - table[code].dLuminance;
        if (difference < bestDifference) {
            bestDifference = difference;
            best = code;
        }
    }
    return best;
}

std::int32_t calculateTargetPQCurveWithMaxCLL(PQCurveTable& table, double peakLuminance, double minimumLuminance,
                                              double clipLuminance) {
    const std::int32_t clipCode = findInputCodeValue(table, clipLuminance);
    const double clipNormalised = calculatePQEOTF(calculatePQInverseEOTF(table[clipCode].dNormalized));
    if (!(clipNormalised > 0.0) || !(peakLuminance > 0.0)) {
        return kToneCurveFailed;
    }
    // With a normalised value of 0.1 at the clip code and a peak of 500 the scale is 5000: the
    // clip code lands on 500, a code at 0.05 on 250.
    const double scale = peakLuminance / clipNormalised;
    for (std::int32_t code = 0; code < kHdrCurveCodes; ++code) {
        table[code].dLuminance = code > clipCode ? peakLuminance : scale * table[code].dNormalized;
    }
    liftToMinimum(table, minimumLuminance);
    return normaliseToTop(table);
}

std::int32_t calculateTargetPQCurveForClippingMode(PQCurveTable& table, double peakLuminance,
                                                   double minimumLuminance, double clipLuminance) {
    buildStandardPQCurve(table);
    return calculateTargetPQCurveWithMaxCLL(table, peakLuminance, minimumLuminance, clipLuminance);
}

std::int32_t calculateTargetPQCurveforHDRSingalWithClippingPoint(std::int32_t rollOffOption, PQCurveTable& table,
                                                                 double peakLuminance, double minimumLuminance,
                                                                 double clipLuminance, float kneePercentage) {
    if (!(peakLuminance > 0.0)) {
        return kToneCurveFailed;
    }
    // Must be found before the capping below. Afterwards the codes above the peak are flat, and a
    // search for a higher clip luminance would give the first of them.
    const std::int32_t clipCode = findInputCodeValue(table, clipLuminance);
    for (std::int32_t code = findInputCodeValue(table, peakLuminance); code < kHdrCurveCodes; ++code) {
        table[code].dLuminance = std::fmin(table[code].dLuminance, peakLuminance);
    }
    const double knee = peakLuminance * kneePercentage / 100.0;
    const std::int32_t kneeCode = findInputCodeValue(table, knee);
    const std::int32_t steps = clipCode - kneeCode;
    if (rollOffOption == kRollOffLinear) {
        if (steps == 0) {
            return kToneCurveFailed;
        }
        applyLinearRollOff(table, kneeCode, clipCode);
    } else if (rollOffOption == kRollOffQuadraticBezier && steps >= 1) {
        applyBezierRollOff(table, kneeCode, clipCode, knee, peakLuminance, clipLuminance);
    }
    // Follows the roll-off, which overwrites luminances from the knee up. Renormalising earlier
    // would take away the standard values that the Bezier roll-off looks up.
    liftToMinimum(table, minimumLuminance);
    return normaliseToTop(table);
}

std::int32_t calculateTargetPQCurveForHDRSignalMode(PQCurveTable& table, double peakLuminance,
                                                    double minimumLuminance, double clipLuminance,
                                                    float kneePercentage) {
    buildStandardPQCurve(table);
    return calculateTargetPQCurveforHDRSingalWithClippingPoint(kRollOffQuadraticBezier, table, peakLuminance,
                                                               minimumLuminance, clipLuminance, kneePercentage);
}

std::int32_t findIndexOfStartPointFromList(const RollOffPoint* points, std::int32_t count, double value) {
    for (std::int32_t i = 0; i < count; ++i) {
        // Sources must be in rising order. With 0.2, 0.4, 0.6 and a value of 0.5 the third point
        // is the first above, so the index is 1. The result is at most count - 2 for two or more
        // points, which keeps the following point readable.
        if (points[i].dSource > value) {
            return i == 0 ? 0 : i - 1;
        }
    }
    return 0;
}

std::int32_t HDRPQTest(double peakLuminance, double minimumLuminance, double clipLuminance) {
    // The curve is dropped on return; the caller gets the result code alone.
    const auto table = std::make_unique<PQCurveTable>();
    return calculateTargetPQCurveForClippingMode(*table, peakLuminance, minimumLuminance, clipLuminance);
}

}  // namespace tintor
