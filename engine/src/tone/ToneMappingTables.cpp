/*
 * Fills a record's source and target tables, which pair point by point through a shared code: the
 * source side takes its luminance from the standard PQ curve, the target side from the record's
 * own curve. The clipping builder places points at flat levels, standard levels and around the
 * peak. The two HDR-signal builders share helpers that lay out standard levels below the knee,
 * then roll-off points, then the clip and top points. The record's curve, peak and MaxCLL must be
 * set first. Format conversion overwrites the codes, so it comes after a builder.
 */
#include "tone/ToneMappingTables.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/NumericConversion.h"
#include "tone/PqTargetCurves.h"
#include "color/ToneCurveTables.h"

namespace tintor {

namespace {

constexpr float kFullRangeMaxCll = 10000.0F;

// Adds one half and truncates, so 99.5 becomes 100; a conversion that yields no value counts as 0.
std::int32_t roundedNits(double luminance) {
    return platform::truncateClamped<std::int32_t>(luminance + 0.5).value_or(0);
}

std::int32_t truncatedNits(double luminance) {
    return platform::truncateClamped<std::int32_t>(luminance).value_or(0);
}

std::int32_t clampCode(std::int32_t code) {
    return std::clamp(code, 0, kHdrCurveTopCode);
}

double standardNits(std::int32_t code) {
    return convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve(code);
}

// The standard PQ curve; nothing when there is no memory for it.
std::unique_ptr<PQCurveTable> makeStandardCurve() {
    std::unique_ptr<PQCurveTable> table(new (std::nothrow) PQCurveTable);
    if (table) buildStandardPQCurve(*table);
    return table;
}

// Raises a code by `increment` until it reaches `previous`; fails when it cannot advance.
bool raiseToPrevious(std::int32_t& code, std::int32_t previous, std::int32_t increment) {
    // Rounds the number of increments up, so the code lands on or past `previous`: 100 with
    // previous 130 and increment 8 needs four increments and becomes 132. An increment of 0 fails
    // only when the code really lags behind.
    if (code >= previous) return true;
    if (increment <= 0) return false;
    code += (previous - code + increment - 1) / increment * increment;
    return true;
}

// The code indexes the record's curve directly, so callers clamp it first. The integer nits are
// passed in because the loop points and the fixed points round them differently.
void setClippingPoint(sHDRData& record, int index, std::int32_t code, std::int32_t sourceNits,
                      std::int32_t targetNits) {
    record.stSourceTable[index] = {sourceNits, code, standardNits(code)};
    record.stTargetTable[index] = {targetNits, code, record.stPQCurve[code].dLuminance};
}

// Picks the code for one loop point. Indexes below `found` take a flat level on the record's
// curve; later ones take the standard level of the same index. `advanced` turns false when the
// code lies below `previous` and the increment is too small to raise it.
std::int32_t clippingLoopCode(const sHDRData& record, const PQCurveTable& standard, int index,
                              std::int32_t found, const std::int32_t* list, std::int32_t previous,
                              std::int32_t step, bool& advanced) {
    advanced = true;
    if (index < found) {
        return findInputCodeValue(record.stPQCurve, list[index]);
    }
    const double nits = kStandardNitList[index];
    std::int32_t code = 0;
    // At or above the peak the level is looked up on the standard curve instead of the record's,
    // and catches up in tenths of a step: a step of 85 gives increments of 8.
    if (record.fPeakLuminance <= nits) {
        code = findInputCodeValue(standard, nits);
        advanced = raiseToPrevious(code, previous, step / 10);
    } else {
        code = findInputCodeValue(record.stPQCurve, nits);
        advanced = raiseToPrevious(code, previous, step);
    }
    return code;
}

// A stretch of neighbouring codes whose luminance rounds to the same nit value.
struct Run {
    std::int32_t nits = 0;
    std::int32_t count = 0;
};

constexpr int kLinearRollOffPoints = 5;
constexpr int kClipPoint = 10;

// Codes of an HDR-signal record's knee and clip on the standard curve.
struct SignalCodes {
    std::int32_t knee = 0;
    std::int32_t clip = 0;
    std::int32_t kneeNits = 0;
    int endPoints = 0;  // 1 (the top code) when the clip is the top code, else 2 (clip and top)
};

// The knee is a percentage of the peak: a peak of 1000 at 50 percent puts it at 500 nits. Both
// codes come from the standard curve, not the record's, so they can be compared with each other.
SignalCodes signalCodes(const sHDRData& record, const PQCurveTable& standard, float kneePercentage) {
    const double knee = record.fPeakLuminance * kneePercentage / 100.0;
    SignalCodes codes;
    codes.knee = findInputCodeValue(standard, knee);
    codes.clip = findInputCodeValue(standard, record.fMaxCLL);
    codes.kneeNits = truncatedNits(knee);
    codes.endPoints = codes.clip >= kHdrCurveTopCode ? 1 : 2;
    return codes;
}

// How many leading standard levels lie below the knee, at most `limit`.
int standardLevelsBelow(std::int32_t kneeNits, int limit) {
    int below = 0;
    while (below < limit && kStandardNitList[below] < kneeNits) ++below;
    return below;
}

// Point k at standard level k: both sides name the level, the target keeps the curve's luminance.
void setStandardLevelPoint(sHDRData& record, const PQCurveTable& standard, int k) {
    const std::int32_t nits = kStandardNitList[k];
    const std::int32_t code = clampCode(findInputCodeValue(standard, nits));
    record.stSourceTable[k] = {nits, code, standardNits(code)};
    record.stTargetTable[k] = {nits, code, record.stPQCurve[code].dLuminance};
}

// A point at a code: the standard luminance on the source side, the curve's on the target side.
void setCurvePoint(sHDRData& record, int index, std::int32_t code) {
    const double source = standardNits(code);
    const double luminance = record.stPQCurve[code].dLuminance;
    record.stSourceTable[index] = {truncatedNits(source), code, source};
    record.stTargetTable[index] = {truncatedNits(luminance), code, luminance};
}

// The clip point (when below the top code) and the top point.
void setEndPoints(sHDRData& record, const SignalCodes& codes) {
    const PQCurveTable& target = record.stPQCurve;
    if (codes.endPoints == 2) {
        const double maxCll = record.fMaxCLL;
        record.stSourceTable[kClipPoint] = {truncatedNits(maxCll), codes.clip, maxCll};
        record.stTargetTable[kClipPoint] =
            codes.clip > codes.knee
                ? sToneMappingPoint{truncatedNits(target[codes.clip].dLuminance), codes.clip,
                                    target[codes.clip].dLuminance}
                : sToneMappingPoint{truncatedNits(maxCll), codes.clip, maxCll};
    }
    record.stSourceTable[kToneMappingPoints - 1] = {10000, kHdrCurveTopCode, standardNits(kHdrCurveTopCode)};
    record.stTargetTable[kToneMappingPoints - 1] = {truncatedNits(target[kHdrCurveTopCode].dLuminance),
                                                    kHdrCurveTopCode, target[kHdrCurveTopCode].dLuminance};
}

}  // namespace

// Groups neighbouring codes by rounded luminance and keeps the longest groups. `list` needs room
// for 12 entries at a MaxCLL of 10000, otherwise for 6; entries past the returned count are not
// written.
std::int32_t getSourceNitListforCurvedArea(std::int32_t* list, const sHDRData& record) {
    const std::int32_t peakCode = findInputCodeValue(record.stPQCurve, record.fPeakLuminance);
    const bool fullRange = record.fMaxCLL == kFullRangeMaxCll;
    // Shortest run that counts as flat. For the full range it follows the peak: peak code 770
    // gives 770 / 11 = 70, halved to 35.
    const std::int32_t threshold = fullRange ? (peakCode / 11) / 2 : 40;
    std::vector<Run> runs;
    for (std::int32_t code = 1; code < peakCode; ++code) {
        const std::int32_t nits = roundedNits(record.stPQCurve[code].dLuminance);
        if (!runs.empty() && runs.back().nits == nits) {
            ++runs.back().count;
        } else {
            runs.push_back({nits, 1});
        }
    }
    // Longest runs come first, so the loop below can stop at the first one under the threshold.
    // The stable sort lets the lower codes win among equal lengths when the limit cuts the list.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.count > b.count; });
    const std::size_t limit = fullRange ? 12 : 6;
    std::vector<std::int32_t> levels;
    for (const Run& run : runs) {
        if (run.count < threshold || levels.size() == limit) break;
        levels.push_back(run.nits);
    }
    std::sort(levels.begin(), levels.end());
    std::copy(levels.begin(), levels.end(), list);
    return static_cast<std::int32_t>(levels.size());
}

std::int32_t calculateDefaultToneMappingTableForClippingMode(sHDRData& record) {
    // The loop writes points before it can find out that a code cannot advance, so the old tables
    // are kept to be put back on failure.
    const ToneMappingTable savedSource = record.stSourceTable;
    const ToneMappingTable savedTarget = record.stTargetTable;
    const auto standard = makeStandardCurve();
    if (!standard) return kToneCurveFailed;
    const std::int32_t peakCode = findInputCodeValue(record.stPQCurve, record.fPeakLuminance);
    std::int32_t list[kToneMappingPoints] = {};
    const std::int32_t found = getSourceNitListforCurvedArea(list, record);
    const bool peakAtTop = peakCode == kHdrCurveTopCode;
    // A peak at the top code leaves no room for points around it, so the loop fills the whole
    // table. Otherwise it fills indexes 0 to 7, with a step that divides the codes up to peak - 3
    // into eight: peak code 700 gives 697 / 8 = 87.
    const int loopPoints = peakAtTop ? kToneMappingPoints : 8;
    const std::int32_t step = peakAtTop ? 85 : (peakCode - 3) / 8;
    std::int32_t previous = 0;
    for (int k = 0; k < loopPoints; ++k) {
        bool advanced = true;
        const std::int32_t code =
            clampCode(clippingLoopCode(record, *standard, k, found, list, previous, step, advanced));
        if (!advanced) {
            record.stSourceTable = savedSource;
            record.stTargetTable = savedTarget;
            return kToneCurveFailed;
        }
        setClippingPoint(record, k, code, roundedNits(standardNits(code)),
                         roundedNits(record.stPQCurve[code].dLuminance));
        previous = code;
    }
    if (peakAtTop) {
        return 0;
    }
    // Points 8 to 11 bracket the peak by three codes on either side and close with the top code;
    // clamping keeps them valid curve indexes near the ends.
    const std::int32_t fixedCodes[4] = {clampCode(peakCode - 3), clampCode(peakCode), clampCode(peakCode + 3),
                                        kHdrCurveTopCode};
    for (int i = 0; i < 4; ++i) {
        const std::int32_t code = fixedCodes[i];
        std::int32_t targetNits = roundedNits(record.stPQCurve[code].dLuminance);
        // Below the full range the peak's integer target is the mean of its two neighbours, so 398
        // and 401 give 399. Its dNit still comes from the curve.
        if (i == 1 && record.fMaxCLL != kFullRangeMaxCll) {
            targetNits = (roundedNits(record.stPQCurve[fixedCodes[0]].dLuminance) +
                          roundedNits(record.stPQCurve[fixedCodes[2]].dLuminance)) / 2;
        }
        setClippingPoint(record, 8 + i, code, truncatedNits(standardNits(code)), targetNits);
    }
    return 0;
}

std::int32_t calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(sHDRData& record,
                                                                                         float kneePercentage) {
    const auto standard = makeStandardCurve();
    if (!standard) return kToneCurveFailed;
    const SignalCodes codes = signalCodes(record, *standard, kneePercentage);
    const int below = standardLevelsBelow(codes.kneeNits, kToneMappingPoints);
    // Points left between the standard levels and the end points: 6 levels and 2 end points leave
    // 4 of 12. Every failure is returned before the first write, so the tables stay as they were.
    const int middle = kToneMappingPoints - below - codes.endPoints;
    // No middle point, or a knee on the clip code with no standard level below it.
    if (middle < 1 || (codes.clip == codes.knee && below == 0)) {
        return kToneCurveFailed;
    }
    for (int k = 0; k < below; ++k) setStandardLevelPoint(record, *standard, k);
    std::int32_t start = codes.knee;
    std::int32_t step = 0;
    std::int32_t firstOffset = 0;
    // Normally the first middle point sits on the knee and the last one step short of the clip:
    // knee 500, clip 700 and 4 points give 500, 550, 600, 650.
    if (codes.clip != codes.knee) {
        step = (codes.clip - codes.knee) / middle;
    } else {
        // With knee and clip on one code, the points spread from the last standard level instead.
        // Dividing by middle + 1 and starting one step in avoids repeating that level or the clip;
        // the check above guarantees `below` is at least 1.
        start = findInputCodeValue(*standard, kStandardNitList[below - 1]);
        step = (codes.clip - start) / (middle + 1);
        firstOffset = 1;
    }
    for (int m = 0; m < middle; ++m) {
        setCurvePoint(record, below + m, clampCode(start + (m + firstOffset) * step));
    }
    setEndPoints(record, codes);
    return 0;
}

std::int32_t calculateDefaultToneMappingTableForHDRSignalModeForLinearOption(sHDRData& record,
                                                                             float kneePercentage) {
    const auto standard = makeStandardCurve();
    if (!standard) return kToneCurveFailed;
    const SignalCodes codes = signalCodes(record, *standard, kneePercentage);
    if (codes.knee >= codes.clip) {
        return kToneCurveFailed;  // no roll-off between the knee and the clip
    }
    // Five points are reserved for the roll-off, leaving room for 5 levels with a separate clip
    // point, or 6 without.
    const int levelRoom = kToneMappingPoints - kLinearRollOffPoints - codes.endPoints;
    const int levels = standardLevelsBelow(codes.kneeNits, levelRoom);
    const std::int32_t peakCode = findInputCodeValue(*standard, record.fPeakLuminance);
    // Clamping the peak code between knee and clip keeps both stretches from running backwards; a
    // split on either end leaves one stretch empty.
    const std::int32_t split = std::clamp(peakCode, codes.knee, codes.clip);
    int kneeToPeak = record.fMaxCLL > record.fPeakLuminance ? 1 : 4;
    int peakToClip = kLinearRollOffPoints - kneeToPeak;
    if (split == codes.clip) {
        kneeToPeak = kLinearRollOffPoints;
        peakToClip = 0;
    } else if (split == codes.knee) {
        kneeToPeak = 0;
        peakToClip = kLinearRollOffPoints;
    }
    // Room the standard levels below the knee leave goes to the larger stretch.
    (kneeToPeak >= peakToClip ? kneeToPeak : peakToClip) += levelRoom - levels;

    for (int k = 0; k < levels; ++k) setStandardLevelPoint(record, *standard, k);
    int index = levels;
    for (int m = 0; m < kneeToPeak; ++m) {
        // Multiplying before dividing keeps the remainder from piling up: 103 codes over 4 points
        // give offsets 0, 25, 51, 77. A stretch with no points skips its loop, so the division by
        // its count never runs with zero.
        setCurvePoint(record, index++, codes.knee + m * (split - codes.knee) / kneeToPeak);
    }
    for (int m = 0; m < peakToClip; ++m) {
        setCurvePoint(record, index++, split + m * (codes.clip - split) / peakToClip);
    }
    setEndPoints(record, codes);
    return 0;
}

// Entries above the luminance give a negative difference and are passed over, so the list need not
// be sorted: 0, 100, 200 with luminance 150 gives 100.
std::int32_t getNearestNitforPQCalibration(const std::int32_t* list, std::int32_t count, double luminance) {
    std::int32_t nearest = 0;
    double bestDifference = 0.0;
    bool found = false;
    for (std::int32_t i = 1; i < count; ++i) {
        const double difference = luminance - list[i];
        if (difference >= 0.0 && (!found || difference < bestDifference)) {
            nearest = list[i];
            bestDifference = difference;
            found = true;
        }
    }
    return nearest;
}

std::int32_t convertToneMappingTableFormatToTargetBitFormat(sHDRData& record, std::int32_t format,
                                                            const std::int32_t* list, std::int32_t count) {
    static constexpr std::int32_t kTopValues[3] = {255, 1023, 65535};
    if (format < 0 || format > 2 || (count > 0 && list == nullptr)) {
        return kToneCurveFailed;
    }
    const auto convert = [&](ToneMappingTable& table, double limit) {
        for (sToneMappingPoint& point : table) {
            // Computed in double so the product cannot overflow an integer. The old code is
            // replaced, so a second call would rescale codes that are already scaled.
            point.nCode = roundedNits(static_cast<double>(point.nCode) * kTopValues[format] / kHdrCurveTopCode);
            // Points at or above the side's limit keep their nNit, and an empty list rescales the
            // codes alone. dNit is never changed.
            if (point.dNit < limit && count > 0) {
                point.nNit = getNearestNitforPQCalibration(list, count, point.dNit);
            }
        }
    };
    convert(record.stSourceTable, record.fMaxCLL);
    convert(record.stTargetTable, record.fPeakLuminance);
    return 0;
}

}  // namespace tintor
