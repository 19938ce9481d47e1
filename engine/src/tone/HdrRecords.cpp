/*
 * Fills HDR records with target curves and tone-mapping tables for a given peak. The main function
 * checks its arguments, then sends each record to the PQ or the HLG builder according to the mode.
 * Both builders read the minimum luminance already in the record, so it must be set beforehand. On
 * success the brightness range is published in two globals.
 */
#include "tone/HdrRecords.h"

#include "color/HdrTransfer.h"
#include "color/HlgCurve.h"
#include "frame/RunGlobals.h"
#include "platform/Logger.h"
#include "tone/HdrCalibration.h"
#include "tone/PqTargetCurves.h"
#include "tone/ToneMappingTables.h"

namespace tintor {
namespace {

constexpr std::int32_t kUnknownHdrMode = -1;
constexpr int kAvailableSourceNits = 256;

std::int32_t buildPqRecord(sHDRData& record, double maxCll, bool clipping, float kneePercentage) {
    const double peak = record.fPeakLuminance;
    const double minimum = record.fMinLuminance;
    // Stored before the table calculation, which receives the whole record and not a separate
    // MaxCLL.
    record.fMaxCLL = static_cast<float>(maxCll);
    if (clipping) {
        if (const std::int32_t result = calculateTargetPQCurveForClippingMode(record.stPQCurve, peak, minimum, maxCll);
            result != 0) {
            return result;
        }
        return calculateDefaultToneMappingTableForClippingMode(record);
    }
    // The curve comes first and a failure there skips the table. The knee percentage goes to both
    // steps, so curve and table are built for the same knee.
    if (const std::int32_t result =
            calculateTargetPQCurveForHDRSignalMode(record.stPQCurve, peak, minimum, maxCll, kneePercentage);
        result != 0) {
        return result;
    }
    return calculateDefaultToneMappingTableForHDRSignalModeForQudraticBezierCurveOption(record, kneePercentage);
}

std::int32_t buildHlgRecord(sHDRData& record, float systemGamma) {
    const double peak = record.fPeakLuminance;
    // The gamma is derived from the requested value and the peak, so a rebuild for another peak
    // computes it afresh. The record keeps it as a float, while the curve uses the double.
    const double gamma = hlgSystemGamma(systemGamma, peak);
    record.fSystemGamma = static_cast<float>(gamma);
    return calculateTargetHLGCurve(record.stHLGCurve, peak, record.fMinLuminance, gamma);
}

}  // namespace

std::int32_t setDefaultValueofHDRData(sHDRData* records, const HdrMaxCllRow* row, const float* kneePercentages,
                                      std::int32_t count, std::int32_t peak, std::int32_t hdrMode,
                                      std::int32_t pqCurveKind, float systemGamma) {
    if (hdrMode != kHdrModePq && hdrMode != kHdrModeHlg && hdrMode != kHdrModePqSignalOnly) {
        // An unknown mode has its own code, -1; other unusable arguments give -12.
        return kUnknownHdrMode;
    }
    const bool pq = hdrMode != kHdrModeHlg;
    // Clipping records need no knee list, so the check below accepts a null one for them.
    const bool clipping = hdrMode == kHdrModePq && pqCurveKind == kPqCurveClipping;
    if (records == nullptr || count < 1 ||
        (pq && (row == nullptr || count > kHdrMaxCllChoiceCount || (!clipping && kneePercentages == nullptr)))) {
        platform::log::plain("[HDR] No records to build for mode %d", hdrMode);
        return kHdrCalibrationFailed;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        sHDRData& record = records[i];
        record.fPeakLuminance = static_cast<float>(peak);
        record.nHDRMode = hdrMode;
        // Record 0 uses the panel peak as its MaxCLL and the others use the row. With a peak of
        // 600 and row B, the records are built for 600, 1000, 2000, 4000 and 10000, and the row's
        // 500 is not used.
        const std::int32_t result =
            pq ? buildPqRecord(record, i == 0 ? peak : (*row)[i], clipping, clipping ? 0.0F : kneePercentages[i])
               : buildHlgRecord(record, systemGamma);
        if (result != 0) {
            platform::log::plain("[HDR] Record %d of mode %d for peak %d could not be built: %d", i, hdrMode, peak,
                                 result);
            return result;
        }
    }
    // Set only when every record was built; a failure leaves the previous range in place.
    g_dHDRMinBrightness = records[0].fMinLuminance;
    g_dHDRMaxBrightness = peak;
    return 0;
}

std::int32_t setAvailableSourceNitforPQCalibration(std::int32_t /*bitFormat*/, PQCurveEntry* list) {
    if (list == nullptr) return kHdrCalibrationFailed;
    for (int i = 0; i < kAvailableSourceNits; ++i) {
        // Takes every fourth 10-bit code, so the 256 entries run from 0 to 1020 / 1023, about
        // 0.997, and full signal is not reached. The list must have room for all 256.
        const double code = 4.0 * i / 1023.0;
        const double normalized = calculatePQEOTF(code);
        list[i] = PQCurveEntry{code, normalized, 10000.0 * normalized};
    }
    return 0;
}

}  // namespace tintor
