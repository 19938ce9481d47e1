#include "tone/ToneMappingTables.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/NumericConversion.h"
#include "tone/PqTargetCurves.h"
#include "color/ToneCurveTables.h"

namespace tintor {

namespace {

constexpr float kFullRangeMaxCll = 10000.0F;
constexpr std::int32_t kTopCode = kHdrCurveCodes - 1;

std::int32_t roundedNits(double luminance) {
    return platform::truncateClamped<std::int32_t>(luminance + 0.5).value_or(0);
}

std::int32_t truncatedNits(double luminance) {
    return platform::truncateClamped<std::int32_t>(luminance).value_or(0);
}

std::int32_t clampCode(std::int32_t code) {
    return std::clamp(code, 0, kTopCode);
}

double standardNits(std::int32_t code) {
    return convertInputCodeValueToActualDisplayReferredLinearRGBfromStandardPQCurve(code);
}

std::unique_ptr<PQCurveTable> makeStandardCurve() {
    auto table = std::make_unique<PQCurveTable>();
    buildStandardPQCurve(*table);
    return table;
}

// Raises a code by `increment` until it reaches `previous`; fails when it cannot advance.
bool raiseToPrevious(std::int32_t& code, std::int32_t previous, std::int32_t increment) {
    if (code >= previous) return true;
    if (increment <= 0) return false;
    code += (previous - code + increment - 1) / increment * increment;
    return true;
}

void setClippingPoint(sHDRData& record, int index, std::int32_t code, std::int32_t sourceNits,
                      std::int32_t targetNits) {
    record.stSourceTable[index] = {sourceNits, code, standardNits(code)};
    record.stTargetTable[index] = {targetNits, code, record.stPQCurve[code].dLuminance};
}

std::int32_t clippingLoopCode(const sHDRData& record, const PQCurveTable& standard, int index,
                              std::int32_t found, const std::int32_t* list, std::int32_t previous,
                              std::int32_t step, bool& advanced) {
    advanced = true;
    if (index < found) {
        return findInputCodeValue(record.stPQCurve, list[index]);
    }
    const double nits = kStandardNitList[index];
    std::int32_t code = 0;
    if (record.fPeakLuminance <= nits) {
        code = findInputCodeValue(standard, nits);
        advanced = raiseToPrevious(code, previous, step / 10);
    } else {
        code = findInputCodeValue(record.stPQCurve, nits);
        advanced = raiseToPrevious(code, previous, step);
    }
    return code;
}

struct Run {
    std::int32_t nits = 0;
    std::int32_t count = 0;
};

}  // namespace

std::int32_t getSourceNitListforCurvedArea(std::int32_t* list, const sHDRData& record) {
    const std::int32_t peakCode = findInputCodeValue(record.stPQCurve, record.fPeakLuminance);
    const bool fullRange = record.fMaxCLL == kFullRangeMaxCll;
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
    const ToneMappingTable savedSource = record.stSourceTable;
    const ToneMappingTable savedTarget = record.stTargetTable;
    const auto standard = makeStandardCurve();
    const std::int32_t peakCode = findInputCodeValue(record.stPQCurve, record.fPeakLuminance);
    std::int32_t list[kToneMappingPoints] = {};
    const std::int32_t found = getSourceNitListforCurvedArea(list, record);
    const bool peakAtTop = peakCode == kTopCode;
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
    const std::int32_t fixedCodes[4] = {clampCode(peakCode - 3), clampCode(peakCode), clampCode(peakCode + 3),
                                        kTopCode};
    for (int i = 0; i < 4; ++i) {
        const std::int32_t code = fixedCodes[i];
        std::int32_t targetNits = roundedNits(record.stPQCurve[code].dLuminance);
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
    const double knee = record.fPeakLuminance * kneePercentage / 100.0;
    const std::int32_t kneeCode = findInputCodeValue(*standard, knee);
    const std::int32_t clipCode = findInputCodeValue(*standard, record.fMaxCLL);
    const std::int32_t kneeNits = truncatedNits(knee);
    int below = 0;
    while (below < kToneMappingPoints && kStandardNitList[below] < kneeNits) ++below;
    const int endPoints = clipCode >= kTopCode ? 1 : 2;
    const int middle = kToneMappingPoints - below - endPoints;
    // No middle point, or a knee on the clip code with no standard level below it.
    if (middle < 1 || (clipCode == kneeCode && below == 0)) {
        return kToneCurveFailed;
    }
    const PQCurveTable& target = record.stPQCurve;
    for (int k = 0; k < below; ++k) {
        const std::int32_t nits = kStandardNitList[k];
        const std::int32_t code = clampCode(findInputCodeValue(*standard, nits));
        record.stSourceTable[k] = {nits, code, standardNits(code)};
        record.stTargetTable[k] = {nits, code, target[code].dLuminance};
    }
    std::int32_t start = kneeCode;
    std::int32_t step = 0;
    std::int32_t firstOffset = 0;
    if (clipCode != kneeCode) {
        step = (clipCode - kneeCode) / middle;
    } else {
        start = findInputCodeValue(*standard, kStandardNitList[below - 1]);
        step = (clipCode - start) / (middle + 1);
        firstOffset = 1;
    }
    for (int m = 0; m < middle; ++m) {
        const std::int32_t code = clampCode(start + (m + firstOffset) * step);
        const double source = standardNits(code);
        const double luminance = target[code].dLuminance;
        record.stSourceTable[below + m] = {truncatedNits(source), code, source};
        record.stTargetTable[below + m] = {truncatedNits(luminance), code, luminance};
    }
    if (endPoints == 2) {
        const double maxCll = record.fMaxCLL;
        record.stSourceTable[10] = {truncatedNits(maxCll), clipCode, maxCll};
        record.stTargetTable[10] = clipCode > kneeCode
                                       ? sToneMappingPoint{truncatedNits(target[clipCode].dLuminance), clipCode,
                                                           target[clipCode].dLuminance}
                                       : sToneMappingPoint{truncatedNits(maxCll), clipCode, maxCll};
    }
    record.stSourceTable[11] = {10000, kTopCode, standardNits(kTopCode)};
    record.stTargetTable[11] = {truncatedNits(target[kTopCode].dLuminance), kTopCode, target[kTopCode].dLuminance};
    return 0;
}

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
            point.nCode = roundedNits(static_cast<double>(point.nCode) * kTopValues[format] / kTopCode);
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
