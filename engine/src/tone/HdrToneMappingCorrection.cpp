/*
 * Adjusts the source-to-target luminance points of a record by measuring the screen under the very
 * table being changed. The batch entry picks a pattern mode and level for each record, then hands
 * it to the single-record routine, which walks the points in table order. Each round there ends
 * either in acceptance or in a changed point and a rewrite of the whole record, so the next
 * round's reading already reflects the change. The caller's record is edited in place, and a
 * failure leaves the points adjusted so far as they are.
 */
#include "tone/HdrToneMappingCorrection.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "tone/HdrCalibration.h"
#include "tone/HdrDataBlock.h"
#include "tone/HdrWhiteBalance.h"
#include "tone/LowGrayElement.h"

namespace tintor {
namespace {

struct WhiteChromaticity {
    double x = 0.0;
    double y = 0.0;
};

// Prefers the white of the colour information and falls back on the record's own when X + Y + Z is
// zero, negative or not finite. The y coordinate must be above 0 because the caller divides by it;
// the negated comparison also turns away a NaN.
std::optional<WhiteChromaticity> targetWhite(const sHDRData& record, const _SMCClrInform& colorInformation) {
    const _sMCColorXYZ& white = colorInformation.stWhite;
    const double sum = white.X + white.Y + white.Z;
    WhiteChromaticity xy{record.fWhiteX, record.fWhiteY};
    if (sum > 0.0 && std::isfinite(sum)) xy = {white.X / sum, white.Y / sum};
    if (!(xy.y > 0.0) || !std::isfinite(xy.x)) return std::nullopt;
    return xy;
}

std::int32_t patchModeForTransfer(std::int32_t transferKind) {
    switch (transferKind) {
        case kHdrTransferPqClipping: return 2;
        case kHdrTransferPqSignal: return 3;
        case kHdrTransferHlg: return 4;
        default: return 1;
    }
}

}  // namespace

extern "C" std::int32_t correctOneToneMappingTable(sHDRData* record, std::int32_t maxCll, std::int32_t transferKind,
                                                   _SMCClrInform colorInformation, stAPIColorPatchType patch) {
    if (record == nullptr) return kHdrCalibrationFailed;
    const auto white = targetWhite(*record, colorInformation);
    if (!white) return kHdrCalibrationFailed;
    // The peak is rounded down, so a peak of 612.8 lets points rise to 612 at most. A peak that
    // cannot be converted gives 0.
    const auto topNits = platform::truncateClamped<std::int32_t>(std::floor(record->fPeakLuminance)).value_or(0);
    for (int k = 0; k < kToneMappingPoints; ++k) {
        const sToneMappingPoint& source = record->stSourceTable[k];
        sToneMappingPoint& target = record->stTargetTable[k];
        platform::log::plain("==========> nCurrentInputCodeValueInSourceNit = [%d]", source.nNit);
        // Maps a 10-bit code to an 8-bit grey, with 511 added so that the division rounds to
        // nearest: code 512 gives 131071 / 1023 = 128, code 1023 gives 255.
        const std::int32_t grey = std::clamp((source.nCode * 255 + 511) / 1023, 0, 255);
        // The goal stays fixed at dNit for all rounds; only the integer nNit is moved to reach it.
        const double targetY = target.dNit;
        _sMCColorXYZ targetXyz;
        // Scales the white to the wanted luminance: x 0.3127, y 0.3290 and Y 100 give X of about
        // 95.0 and Z of about 108.9.
        targetXyz.X = white->x / white->y * targetY;
        targetXyz.Y = targetY;
        targetXyz.Z = (1.0 - white->x - white->y) / white->y * targetY;
        for (int round = 0; round < kToneMappingPointRounds; ++round) {
            if (const std::int32_t shown = Kest_VEDU_DrawPatch(grey, grey, grey, patch); shown != kMonitorOk) {
                return shown;
            }
            _sMCColorXYZ measured;
            if (Kest_VEDU_MeasureSensor(&measured.X, &measured.Y, &measured.Z) != kMonitorOk) {
                return kHdrMeasurementFailed;
            }
            const double deltaItp = calculatedEITP(targetXyz, measured, colorInformation);
            if (deltaItp <= kToneMappingPointTolerance) {
                platform::log::plain(
                    "Completed for current point. Input Code Value = [%d], Source nit = [%d], Target nit = [%d], "
                    "dE ITP = [%6.4f]",
                    source.nCode, source.nNit, target.nNit, deltaItp);
                break;
            }
            // Luminance alone decides the direction, although acceptance is judged on the full
            // colour difference. A reading equal to the target luminance but off in colour steps
            // down.
            const std::int32_t step = measured.Y < targetY ? 1 : -1;
            // std::clamp needs its upper limit not below the lower one, hence the max with 0 for a
            // negative peak.
            target.nNit = std::clamp(target.nNit + step, 0, std::max(topNits, 0));
            // The record must be rewritten before the next patch is drawn, or the next reading
            // would still show the old table. The step of the last round is written as well, with
            // no reading after it.
            if (const std::int32_t written = Kest_VEDU_WriteHDRData_MStar_Quarnet(record, maxCll, transferKind);
                written != kMonitorOk) {
                return written;
            }
        }
    }
    return kMonitorOk;
}

extern "C" std::int32_t runToneMappingTableCorrection(sHDRData* records, const std::int32_t* maxCllList,
                                                      std::int32_t transferKind, std::int32_t count,
                                                      std::int32_t bitFormat, bool internalPattern,
                                                      _SMCClrInform colorInformation, stAPIColorPatchType patch) {
    if (records == nullptr || maxCllList == nullptr || count < 0) return kHdrCalibrationFailed;
    // The caller's pattern range stays in force for external patterns. The patch is a by-value
    // copy, so these changes do not reach the caller.
    if (internalPattern) patch.nPatternRange = bitFormat;
    for (std::int32_t i = 0; i < count; ++i) {
        patch.nPatchMode = patchModeForTransfer(transferKind);
        // PQ patterns carry the MaxCLL of the record being refined, so the level has to be set
        // again for each record; HLG uses level 0.
        patch.nPatternLevel = transferKind == kHdrTransferHlg ? 0 : maxCllList[i];
        if (const std::int32_t result =
                correctOneToneMappingTable(&records[i], maxCllList[i], transferKind, colorInformation, patch);
            result != kMonitorOk) {
            return result;
        }
    }
    return kMonitorOk;
}

}  // namespace tintor
