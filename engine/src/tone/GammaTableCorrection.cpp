/*
 * Rebuilds a 256-entry LUT from measured luminances so that it follows a reference tone curve. The
 * exported functions differ in the reference table they select and in how they fill between
 * anchors; each checks its input, builds a Correction and hands it to correct. There the table is
 * scaled to maxCode, and searchAnchors turns each reading into an anchor at the nearest target
 * code and fills the gap behind it. The work is done on a copy, so a failed search leaves the
 * caller's LUT unchanged. The scaler type and the DICOM brightness come from global state.
 */
#include "tone/GammaTableCorrection.h"

#include <array>
#include <cmath>
#include <optional>

#include "frame/RunGlobals.h"
#include "monitor/MonitorIds.h"
#include "monitor/MonitorInterface.h"
#include "platform/NumericConversion.h"
#include "color/GammaCode.h"
#include "tone/GammaTableRepairs.h"
#include "tone/ReferenceGammaTables.h"

namespace tintor {
namespace {

// Share of the straight line in the curve-shaped filling, by the previous
// anchor: below 20, 50, 80, 100, 150, and from 150 on. A negative share means
// the curve alone.
using FillingWeights = std::array<double, 6>;
constexpr FillingWeights kPowerLawWeights{0.4, 0.4, 0.3, 0.3, 0.2, -1.0};
constexpr FillingWeights kDicomDimWeights{0.5, 0.5, 0.3, 0.3, 0.2, -1.0};
constexpr FillingWeights kDicomBrightWeights{0.8, 0.8, 0.7, 0.6, 0.2, -1.0};
constexpr FillingWeights kDicomRealtekWeights{1.0, 0.95, 0.9, 0.8, 0.8, 0.8};
constexpr double kDicomBrightLimit = 180.0;

// The first bound above the anchor picks the weight. A previous anchor of 60 falls under 80, so
// the power-law weights give 0.3: 30 % straight line and 70 % curve.
double lineShareAt(const FillingWeights& weights, int previousAnchor) {
    constexpr std::array<int, 5> kBounds{20, 50, 80, 100, 150};
    for (std::size_t row = 0; row < kBounds.size(); ++row) {
        if (previousAnchor < kBounds[row]) return weights[row];
    }
    return weights.back();
}

// How the codes between two anchors are filled.
struct CurveFilling {
    double gamma = 2.2;             // exponent of the curve shape (power-law targets)
    bool isDicom = false;           // the curve shape is DICOM_Out_Gamma
    FillingWeights weights{};
};

struct Correction {
    ToneCurve target{};             // maxCode × the selected table
    std::int32_t maxCode = 0;
    std::int32_t whiteIndex = 0;
    std::optional<CurveFilling> curve;  // empty: the table method's linear filling
};

double linearValue(const WorkingLut& lut, int p, int j, int k) {
    // The 0.5 makes the later truncation round to nearest. From 100 at p = 10 to 130 at j = 14,
    // code 11 gives 100.5 + 7.5 = 108. j must differ from p, which holds wherever a code lies
    // between them.
    return lut[p] + 0.5 + (static_cast<double>(lut[j]) - lut[p]) * (k - p) / (j - p);
}

bool fillLinearly(WorkingLut& lut, int p, int j) {
    // Nothing is filled when both anchors are the same or adjacent.
    for (int k = p + 1; k < j; ++k) {
        const auto value = platform::truncateClamped<std::int32_t>(linearValue(lut, p, j, k));
        if (!value) return false;
        lut[k] = *value;
    }
    return true;
}

bool fillAlongCurve(WorkingLut& lut, int p, int j, std::int32_t maxCode, const CurveFilling& filling) {
    const auto curveAt = [&](int code) {
        return filling.isDicom ? maxCode * DICOM_Out_Gamma[code] : maxCode * std::pow(code / 255.0, filling.gamma);
    };
    const double targetAtJ = curveAt(j);
    const double targetAtP = curveAt(p);
    // Where the target is flat at zero the ratio has no value: fill that stretch linearly.
    if (!(targetAtJ > 0.0) || (p != 0 && !(targetAtP > 0.0))) return fillLinearly(lut, p, j);
    // Each ratio tells how far the LUT at an anchor departs from the ideal curve. Between the
    // anchors the ratio is blended linearly and multiplied by the curve, so the curve part would
    // meet lut[p] at p and lut[j] at j.
    const double ratioJ = lut[j] / targetAtJ;
    // Code 0 has no usable ratio because a power law is zero there, so it counts as 0. Halfway
    // between code 0 and j, the curve is therefore scaled by half of ratioJ.
    const double ratioP = p == 0 ? 0.0 : lut[p] / targetAtP;
    const double lineShare = lineShareAt(filling.weights, p);
    for (int k = p + 1; k < j; ++k) {
        const double span = j - p;
        const double curve = curveAt(k) * ((k - p) / span * ratioJ + (j - k) / span * ratioP);
        const double value = lineShare < 0.0 ? curve
                                             : lineShare * linearValue(lut, p, j, k) + (1.0 - lineShare) * curve + 0.5;
        const auto stored = platform::truncateClamped<std::int32_t>(value);
        if (!stored) return false;
        lut[k] = *stored;
    }
    return true;
}

// The target code nearest to a measured value, from `start` on; ties keep the lower code.
int nearestTargetCode(const ToneCurve& target, double value, int start, std::int32_t maxCode) {
    double best = maxCode;
    int nearest = start;
    for (int j = start; j <= kLastToneCurvePoint; ++j) {
        const double distance = std::fabs(value - target[j]);
        if (distance < best) {
            best = distance;
            nearest = j;
        }
    }
    return nearest;
}

// Fraction of a code step between the anchor's target and the measured value;
// 0 where the neighbouring step is missing or flat.
double stepFraction(const ToneCurve& target, double difference, int j) {
    if (difference < 0.0 && j > 0 && target[j] - target[j - 1] > 0.0) {
        return -std::fabs(difference) / (target[j] - target[j - 1]);
    }
    if (difference > 0.0 && j < kLastToneCurvePoint && target[j + 1] - target[j] > 0.0) {
        return std::fabs(difference) / (target[j + 1] - target[j]);
    }
    return 0.0;
}

// Anchors and fillings over the caller's LUT; entries after the last anchor keep their value.
std::optional<WorkingLut> searchAnchors(const double* measured, const std::uint16_t* initial,
                                        const Correction& correction) {
    const double white = measured[correction.whiteIndex];
    // Every reading is divided by white, so without a usable white there is nothing to correct
    // against.
    if (!std::isfinite(white) || white == 0.0) return std::nullopt;
    WorkingLut lut{};
    // Entry 0 is not taken from the caller: it starts at 0 and changes only if a reading lands on
    // code 0.
    for (int k = 1; k <= kLastToneCurvePoint; ++k) lut[k] = initial[k];
    int previous = 0;
    int start = 0;
    for (int i = 1; i <= kLastToneCurvePoint; ++i) {
        // A zero means the code was not measured; it sets no anchor, and the next reading's fill
        // covers the gap.
        if (!std::isfinite(measured[i]) || measured[i] == 0.0) continue;
        // Brings the reading to the scale of the target, with white at maxCode.
        const double normalised = measured[i] / white * correction.maxCode;
        const int j = nearestTargetCode(correction.target, normalised, start, correction.maxCode);
        // The last code takes no fraction, so with whiteIndex 255 its anchor is exactly maxCode:
        // 1023 * 255 / 255 + 0.5 is stored as 1023.
        const double fraction =
            i == kLastToneCurvePoint ? 0.0 : stepFraction(correction.target, normalised - correction.target[j], j);
        const auto value = platform::truncateClamped<std::int32_t>(
            correction.maxCode * (i + fraction) / correction.whiteIndex + 0.5);
        if (!value) return std::nullopt;
        // Several readings can share one target code; the last of them sets the entry, and the
        // fill between equal anchors does nothing.
        lut[j] = *value;
        const bool filled = correction.curve ? fillAlongCurve(lut, previous, j, correction.maxCode, *correction.curve)
                                             : fillLinearly(lut, previous, j);
        if (!filled) return std::nullopt;
        previous = j;
        start = j;
    }
    return lut;
}

bool isUsable(const double* measured, const std::uint16_t* lut, std::int32_t maxCode, std::int32_t whiteIndex) {
    // maxCode has to fit the 16-bit LUT entries. whiteIndex is both a divisor and an index into
    // the measurements, so it must lie between 1 and the last curve point.
    return measured != nullptr && lut != nullptr && maxCode > 0 && maxCode <= 0xFFFF && whiteIndex > 0 &&
           whiteIndex <= kLastToneCurvePoint;
}

std::int32_t correct(const double* measured, std::uint16_t* lut, Correction& correction, const ToneCurve& table) {
    for (int j = 0; j <= kLastToneCurvePoint; ++j) correction.target[j] = correction.maxCode * table[j];
    auto working = searchAnchors(measured, lut, correction);
    if (!working) return kGammaCorrectionFailed;
    // Only the linear filling goes through the range and monotony repairs; curve-filled tables go
    // straight to storeClamped.
    if (!correction.curve) {
        repairRange(*working, correction.maxCode);
        repairMonotony(*working);
    }
    storeClamped(*working, lut, correction.maxCode);
    return 0;
}

CurveFilling dicomAwareFilling(std::int32_t gammaCode, double gamma, const FillingWeights& dicomWeights) {
    // For DICOM the shape comes from DICOM_Out_Gamma, and the exponent passed along is not used by
    // the filling.
    if (gammaCode == kGammaCodeDicom) return CurveFilling{gamma, true, dicomWeights};
    return CurveFilling{gamma, false, kPowerLawWeights};
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_CorrectGammaTBL(const double* measured, std::uint16_t* lut, std::int32_t maxCode,
                                                  std::int32_t whiteIndex, double gamma) {
    if (!isUsable(measured, lut, maxCode, whiteIndex)) return kGammaCorrectionFailed;
    // The empty curve selects linear filling and, with it, the repairs in correct.
    Correction correction{{}, maxCode, whiteIndex, std::nullopt};
    return correct(measured, lut, correction,
                   selectReferenceTableForTableMethod(gammaCodeOf(gamma), m_stMonitorInterface.nScalerType));
}

extern "C" std::int32_t Kest_VEDU_CorrectGammaTBL_Curve(const double* measured, std::uint16_t* lut,
                                                        std::int32_t maxCode, std::int32_t whiteIndex, double gamma) {
    if (!isUsable(measured, lut, maxCode, whiteIndex)) return kGammaCorrectionFailed;
    const std::int32_t code = gammaCodeOf(gamma);
    // A brightness of exactly 180 still takes the dim weights, which lean less on the straight
    // line than the bright ones for previous anchors below 100.
    const auto& dicomWeights = g_b_DICOM_Bright_Max > kDicomBrightLimit ? kDicomBrightWeights : kDicomDimWeights;
    Correction correction{{}, maxCode, whiteIndex, dicomAwareFilling(code, gamma, dicomWeights)};
    return correct(measured, lut, correction, selectReferenceTableForCurveMethod(code));
}

extern "C" std::int32_t Kest_VEDU_CorrectGammaTBL_Curve_Realtek(const double* measured, std::uint16_t* lut,
                                                                std::int32_t maxCode, std::int32_t whiteIndex,
                                                                double gamma) {
    // The ids are read before the arguments are checked, so this happens even for a call that is
    // then rejected.
    const monitor::MonitorIds ids = monitor::readMonitorIds();
    if (!isUsable(measured, lut, maxCode, whiteIndex)) return kGammaCorrectionFailed;

    const std::int32_t code = gammaCodeOf(gamma);
    double exponent = gamma;
    // The selection gets a pointer to the exponent and may change it, so the filling below must be
    // built afterwards and from `exponent`, not from `gamma`.
    const ToneCurve& table = selectReferenceTableForRealtekCurveMethod(
        code, m_stMonitorInterface.nScalerType, static_cast<std::int32_t>(ids.monitorId),
        static_cast<std::int32_t>(ids.extendedId), &exponent);
    Correction correction{{}, maxCode, whiteIndex, dicomAwareFilling(code, exponent, kDicomRealtekWeights)};
    return correct(measured, lut, correction, table);
}

}  // namespace tintor
