/*
 * Computes a 256-point luminance curve for the chosen mode by filling a 1024-row table and
 * sampling it. In the PQ modes the table first receives the plain PQ luminances, is then reshaped
 * in place, either scaled to a clip or rolled off from a knee, and last has its dark end set to
 * the black level. HLG rows are computed straight from the signal. The reshaping steps find their
 * rows by luminance, so they need a freshly built, rising table.
 */
#include "screens/hdr_target/TargetEotfCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/values/HdrTransferFunction.h"

namespace app::hdrtarget {

namespace {

constexpr double kPqFullScale = 10000.0;
// Just above the full scale of 10000, so the first row at or below an in-range luminance beats
// this starting value.
constexpr double kNoDifference = 10001.0;

constexpr double kRollOffPower = 0.45454545454545453;  // 1 / 2.2
constexpr double kRollOffInversePower = 2.2;

constexpr double kHlgA = 0.17883277;

// Runs after the reshaping, because the search must see the final luminances. The row after the
// last one replaced is already above black, so the curve still never falls there.
void holdBlackLevel(PqCurveTable& table, double black) {
    const int last = findLuminanceIndex(table, black);
    for (int i = 0; i <= last; ++i) table[i].luminance = black;
}

}  // namespace

double pqEotf(double codeValue) { return values::pqEotf(codeValue); }

double pqInverseEotf(double normalisedLuminance) { return values::pqInverseEotf(normalisedLuminance); }

std::int32_t buildPqLuminanceTable(PqCurveTable& table) {
    for (int i = 0; i < kCurveTableRows; ++i) {
        PqCurveSample& row = table[i];
        row.codeValue = static_cast<double>(i) / (kCurveTableRows - 1);
        row.normalisedLuminance = pqEotf(row.codeValue);
        row.luminance = kPqFullScale * row.normalisedLuminance;
    }
    return 0;
}

int findLuminanceIndex(const PqCurveTable& table, double luminance) {
    int best = 0;
    double bestDifference = kNoDifference;
    for (int i = 0; i < kCurveTableRows; ++i) {
        const double difference = luminance - table[i].luminance;
        // The strict comparison keeps the first of several equal rows, so on a flat stretch the
        // result is where the stretch begins.
        if (difference >= 0.0 && difference < bestDifference) {
            best = i;
            bestDifference = difference;
        }
        if (table[i].luminance > luminance) break;
    }
    return best;
}

// Stretches or shrinks all rows up to the clip row by one factor, so that the clip row lands on
// the peak. With a peak of 1000 and a clip row at normalised 0.4 the factor is 2500, and a row at
// 0.2 shows 500. The clip row must hold light, since its luminance is the divisor.
std::int32_t applyPqClip(PqCurveTable& table, double peak, double black, double clip) {
    const int clipRow = findLuminanceIndex(table, clip);
    const double clipLuminance = pqEotf(pqInverseEotf(table[clipRow].normalisedLuminance));
    const double scale = peak / clipLuminance;
    for (int i = 0; i < kCurveTableRows; ++i)
        table[i].luminance = i <= clipRow ? scale * table[i].normalisedLuminance : peak;
    holdBlackLevel(table, black);
    return 0;
}

std::int32_t buildPqClipCurve(PqCurveTable& table, double peak, double black, double clip) {
    buildPqLuminanceTable(table);
    return applyPqClip(table, peak, black, clip);
}

double quadraticBezier(double p0, double p1, double p2, double t) {
    return (1.0 - t) * (1.0 - t) * p0 + 2.0 * (1.0 - t) * t * p1 + t * t * p2;
}

// Needs powerX to rise with the index. The result is the point before the first one above the
// value, so the point after it exists too when there are at least two; 0 also comes back when no
// point lies above the value.
int findRollOffSegment(const std::vector<RollOffPoint>& points, int count, double value) {
    const int last = std::min(count, static_cast<int>(points.size()));
    for (int i = 0; i < last; ++i) {
        if (points[i].powerX > value) return std::max(i - 1, 0);
    }
    return 0;
}

std::int32_t applyKneeRollOff(PqCurveTable& table, double peak, double black, double clip, float kneePercentage) {
    // Both rows are looked up before the cap below flattens the table; afterwards a clip above the
    // peak would find the first capped row instead.
    const int clipRow = findLuminanceIndex(table, clip);
    const int peakRow = findLuminanceIndex(table, peak);
    for (int i = peakRow; i < kCurveTableRows; ++i) {
        if (table[i].luminance > peak) table[i].luminance = peak;
    }
    const double kneeLuminance = peak * (static_cast<double>(kneePercentage) / 100.0);
    const int kneeRow = findLuminanceIndex(table, kneeLuminance);
    // Counts the rows from knee to clip, both included. At 1 or less the clip is not above the
    // knee, and the curve stays merely capped at the peak.
    const int count = clipRow - kneeRow + 1;
    if (count > 1) {
        std::vector<RollOffPoint> points(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) {
            RollOffPoint& point = points[j];
            point.index = j;
            point.t = static_cast<double>(j) / (count - 1);
            // The Bezier leaves the knee along the identity line and arrives flat at the peak.
            // With knee 500, peak 1000 and clip 4000, t = 0.5 gives x = 125 + 500 + 1000 = 1625
            // and y = 125 + 500 + 250 = 875, so content of 1625 is shown at 875.
            point.x = quadraticBezier(kneeLuminance, peak, clip, point.t);
            point.y = quadraticBezier(kneeLuminance, peak, peak, point.t);
            // X is relative to 10000, like the table's normalised luminance, so a row can be
            // compared with powerX; Y is relative to the peak.
            point.powerX = std::pow(point.x / kPqFullScale, kRollOffPower);
            point.powerY = std::pow(point.y / peak, kRollOffPower);
            point.powerOfRow = std::pow(table[kneeRow + j].normalisedLuminance, kRollOffPower);
        }
        // A separate pass, because a row may interpolate between points that lie after its own
        // index.
        for (int j = 0; j < count; ++j) {
            RollOffPoint& point = points[j];
            // The end rows are pinned to the end points, giving exactly the knee luminance and the
            // peak apart from rounding.
            if (j == 0) {
                point.powerOutput = points[0].powerY;
            } else if (j == count - 1) {
                point.powerOutput = points[count - 1].powerY;
            } else {
                const int s = findRollOffSegment(points, count, point.powerOfRow);
                point.lower = point.lowerAgain = s;
                point.upper = point.upperAgain = s + 1;
                point.lowerX = points[s].powerX;
                point.upperX = points[s + 1].powerX;
                point.lowerY = points[s].powerY;
                point.upperY = points[s + 1].powerY;
                point.deltaX = point.upperX - point.lowerX;
                point.deltaY = point.upperY - point.lowerY;
                // Two points at the same X: the lower point's output, not a division by zero.
                point.slope = point.deltaX != 0.0 ? point.deltaY / point.deltaX : 0.0;
                point.intercept = point.lowerY - point.slope * point.lowerX;
                point.powerOutput = point.slope * point.powerOfRow + point.intercept;
            }
            point.luminance = std::pow(point.powerOutput, kRollOffInversePower) * peak;
            table[kneeRow + j].luminance = point.luminance;
        }
    }
    holdBlackLevel(table, black);
    return 0;
}

std::int32_t buildPqKneeCurve(PqCurveTable& table, double peak, double black, double clip, float kneePercentage) {
    buildPqLuminanceTable(table);
    return applyKneeRollOff(table, peak, black, clip, kneePercentage);
}

double hlgSystemGammaForPeak(double peak) { return values::hlgSystemGamma(peak); }

double hlgInverseOetf(double signal, double beta, double a, double b, double c) {
    return values::hlgInverseOetf(signal, beta, a, b, c);
}

void hlgEotfPixel(const double signal[3], double gamma, double peak, double black, double displayed[3]) {
    const double a = kHlgA;
    const double b = 1.0 - 4.0 * a;
    const double c = 0.5 - a * std::log(4.0 * a);
    // Chosen so that (beta² / 3)^gamma times the peak gives the black level back; a black of 0
    // gives no lift.
    const double beta = std::sqrt(3.0 * std::pow(black / peak, 1.0 / gamma));
    double scene[3];
    for (int k = 0; k < 3; ++k) scene[k] = hlgInverseOetf(signal[k], beta, a, b, c);
    // The weights add up to 1, so for a grey pixel this equals the common scene value and the
    // result is peak · scene^gamma.
    const double sceneLuminance = 0.2627 * scene[0] + 0.678 * scene[1] + 0.0593 * scene[2];
    for (int k = 0; k < 3; ++k) {
        // Ys^(γ−1)·E is 0 where E is 0, also for γ below 1 (where Ys^(γ−1) alone is infinite).
        displayed[k] = scene[k] == 0.0 ? 0.0 : peak * std::pow(sceneLuminance, gamma - 1.0) * scene[k];
    }
}

std::int32_t buildHlgCurve(HlgCurveTable& table, double peak, double black, double gamma) {
    for (int i = 0; i < kCurveTableRows; ++i) {
        HlgCurveSample& row = table[i];
        const double signal = static_cast<double>(i) / (kCurveTableRows - 1);
        row.signal[0] = row.signal[1] = row.signal[2] = signal;
        hlgEotfPixel(row.signal, gamma, peak, black, row.displayed);
    }
    return 0;
}

std::int32_t computeTargetEotfCurve(TargetCurve& out, std::int32_t count, std::int32_t mode, double peak,
                                    double black, double clip, float kneePercentage, double systemGamma) {
    (void)count;  // the output is typed: always 256 values
    // As unsigned, a negative mode becomes a huge value and fails the same upper-bound test.
    const auto unsignedMode = static_cast<std::uint32_t>(mode);
    if (unsignedMode == 0 || unsignedMode > 4) return -1;

    PqCurveTable pq{};
    HlgCurveTable hlg{};
    std::int32_t result = 0;
    const bool isPq = mode == kCurvePqClip || mode == kCurvePqKnee;
    if (isPq) {
        buildPqLuminanceTable(pq);
        const float knee = std::clamp(kneePercentage, 0.0F, 100.0F);
        // A clip between the knee and the peak would make the roll-off reach the
        // peak early and fall back to the rows after it: it rolls off to the peak
        // instead. A clip at or below the knee rolls nothing off.
        const int clipRow = findLuminanceIndex(pq, clip);
        const bool rollsOff = clipRow > findLuminanceIndex(pq, peak * (static_cast<double>(knee) / 100.0));
        // With peak 1000, knee 50 % and clip 800, the clip lies above the knee at 500 and is
        // raised to 1000.
        const double usedClip = mode == kCurvePqKnee && rollsOff ? std::max(clip, peak) : clip;
        // No row at or below the clip; or row 0, which holds no light, as the clip
        // of a curve that scales or rolls off to it.
        const bool noRow = clipRow == 0 && clip != pq[0].luminance;
        // Mode 1 divides by the clip row's light, so row 0 is refused there. In mode 3 a clip
        // equal to row 0's luminance passes, since nothing rolls off to it.
        if (noRow || (findLuminanceIndex(pq, usedClip) == 0 && (mode == kCurvePqClip || rollsOff))) return -1;
        if (mode == kCurvePqClip) {
            result = applyPqClip(pq, peak, black, usedClip);
        } else {
            result = applyKneeRollOff(pq, peak, black, usedClip, knee);
        }
    } else {
        const double gamma = systemGamma == kAutomaticSystemGamma ? hlgSystemGammaForPeak(peak) : systemGamma;
        result = buildHlgCurve(hlg, peak, black, gamma);
    }

    // The last point is taken from row 1023, because 4 · 255 = 1020 would stop short of the full
    // signal.
    const auto rowOf = [](int m) { return m < kTargetCurvePoints - 1 ? 4 * m : kCurveTableRows - 1; };
    for (int m = 0; m < kTargetCurvePoints; ++m)
        out[m] = isPq ? pq[rowOf(m)].luminance : hlg[rowOf(m)].displayed[0];
    pq.fill(PqCurveSample{});
    hlg.fill(HlgCurveSample{});
    return result;
}

}  // namespace app::hdrtarget
