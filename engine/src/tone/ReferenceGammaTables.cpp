/*
 * Holds power-law reference curves for a fixed list of exponents and picks one by gamma code for
 * three calibration methods. The tables are built together on first use and then handed out by
 * reference. Each selector maps a gamma code, in two of them also by scaler or monitor, to an
 * exponent that is looked up in the list; code 30 bypasses the list and gives the DICOM curve.
 */
#include "tone/ReferenceGammaTables.h"

#include <array>
#include <cmath>

namespace tintor {

namespace {

// The position in this list is the table index that callers pass, index 8 being 2.2, so reordering
// changes what an index means.
constexpr std::array<double, kReferenceGammaTableCount> kExponents = {
    1.0, 1.05, 1.77, 1.8, 1.9, 2.0, 2.1, 2.15, 2.2, 2.3, 2.4, 2.5,
    2.57, 2.6, 1.2, 1.3, 1.6, 1.4, 1.65, 1.7, 2.7, 1.95};

std::array<ToneCurve, kReferenceGammaTableCount> buildReferenceTables() {
    std::array<ToneCurve, kReferenceGammaTableCount> tables{};
    for (int k = 0; k < kReferenceGammaTableCount; ++k) {
        for (int i = 0; i < kToneCurvePoints; ++i) {
            const double value = std::pow(i / 255.0, kExponents[k]);
            // Rounds to eight decimals: point 128 of exponent 2.0 becomes 0.25196463.
            tables[k][i] = std::round(value * 1e8) / 1e8;
        }
    }
    return tables;
}

// The table of an exponent; every exponent used below is in kExponents.
const ToneCurve& tableOfExponent(double exponent) {
    for (int k = 0; k < kReferenceGammaTableCount; ++k) {
        // Exact comparison works because the arguments are the same literals or a code divided by
        // 10.0, and 23 / 10.0 is the same double as 2.3.
        if (kExponents[k] == exponent) {
            return referenceGammaTable(k);
        }
    }
    // 2.2 has to stay in the list, or this call would recurse without end.
    return tableOfExponent(2.2);
}

bool isScalerWithShiftedEnds(std::int32_t scalerType) {
    return scalerType == 5 || scalerType == 6 || scalerType == 21;
}

// Exponents of codes 18 to 26 per Realtek panel group.
struct RealtekExponents {
    // Slot k belongs to code 18 + k: code 22 is 2.3 in the first group below and 1.6 in the
    // second.
    std::array<double, 9> byCode;
};
constexpr RealtekExponents kMonitorId1{{1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7}};
constexpr RealtekExponents kLowGammaPanels{{1.2, 1.3, 1.4, 1.65, 1.6, 1.7, 1.8, 1.9, 1.95}};
constexpr RealtekExponents kMonitorId46{{1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.3, 2.4, 2.4}};
constexpr RealtekExponents kMidGammaPanels{{1.3, 1.6, 1.65, 1.7, 1.8, 1.9, 2.0, 2.1, 2.2}};
constexpr RealtekExponents kNominal{{1.8, 1.9, 2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6}};

const RealtekExponents& realtekGroup(std::int32_t scalerType, std::int32_t monitorId, std::int32_t extendedId) {
    if (scalerType != 9) return kNominal;
    // The order of the tests decides when ids overlap: monitor 1 wins over extended id 20, which
    // wins over monitors 46, 22 and 39.
    if (monitorId == 1) return kMonitorId1;
    if (monitorId == 17 || monitorId == 38 || extendedId == 20 || monitorId == 40) return kLowGammaPanels;
    if (monitorId == 46) return kMonitorId46;
    if (monitorId == 22 || monitorId == 39) return kMidGammaPanels;
    return kNominal;
}

}  // namespace

double referenceGammaExponent(int tableIndex) {
    return kExponents.at(static_cast<std::size_t>(tableIndex));
}

const ToneCurve& referenceGammaTable(int tableIndex) {
    static const std::array<ToneCurve, kReferenceGammaTableCount> tables = buildReferenceTables();
    // A negative index becomes a huge one in the cast and throws std::out_of_range, as one past
    // the end does.
    return tables.at(static_cast<std::size_t>(tableIndex));
}

const ToneCurve& selectReferenceTableForTableMethod(std::int32_t gammaCode, std::int32_t scalerType) {
    switch (gammaCode) {
        case 10: return tableOfExponent(1.0);
        case 15: return tableOfExponent(1.05);
        case 18: return tableOfExponent(isScalerWithShiftedEnds(scalerType) ? 1.77 : 1.8);
        case 19: return tableOfExponent(1.9);
        case 20: return tableOfExponent(2.0);
        case 21: return tableOfExponent(2.1);
        case 22: return tableOfExponent(scalerType == 9 ? 2.15 : 2.2);
        case 23: return tableOfExponent(2.3);
        case 24: return tableOfExponent(2.4);
        case 25: return tableOfExponent(2.5);
        case 26: return tableOfExponent(isScalerWithShiftedEnds(scalerType) ? 2.57 : 2.6);
        case 30: return DICOM_Out_Gamma;
        default: return tableOfExponent(2.2);
    }
}

const ToneCurve& selectReferenceTableForCurveMethod(std::int32_t gammaCode) {
    // Code 22 is left to the fallback, which gives 2.2 as well. Codes 10 and 15 also end there,
    // unlike in the table method.
    if ((gammaCode >= 18 && gammaCode <= 21) || (gammaCode >= 23 && gammaCode <= 26)) {
        return tableOfExponent(gammaCode / 10.0);
    }
    if (gammaCode == 30) {
        return DICOM_Out_Gamma;
    }
    return tableOfExponent(2.2);
}

const ToneCurve& selectReferenceTableForRealtekCurveMethod(std::int32_t gammaCode, std::int32_t scalerType,
                                                           std::int32_t monitorId, std::int32_t extendedMonitorId,
                                                           double* exponentOverride) {
    if (gammaCode == 10) return tableOfExponent(1.0);
    if (gammaCode == 15) return tableOfExponent(1.05);
    if (gammaCode == 30) return DICOM_Out_Gamma;
    if (gammaCode < 18 || gammaCode > 26) return tableOfExponent(2.2);
    const RealtekExponents& group = realtekGroup(scalerType, monitorId, extendedMonitorId);
    const double exponent = group.byCode[static_cast<std::size_t>(gammaCode - 18)];
    // The group is recognised by its address. In all other cases, the early returns included, the
    // override stays untouched, so the caller has to set it beforehand.
    if (&group == &kMonitorId46 && exponentOverride != nullptr) {
        *exponentOverride = exponent;
    }
    return tableOfExponent(exponent);
}

}  // namespace tintor
