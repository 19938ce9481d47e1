/*
 * Runs a whole validation: it draws patches, reads them, compares them with target colours and
 * fills the record. Kest_VEDU_Validation first makes sure the targets give a tone table and a
 * white, then measures white and the primaries, because the target colours are built partly from
 * those readings. The patch list follows, and its readings stay parallel to the list so that an
 * index means the same patch in both. The grey ramp at the head of the list gives the tone
 * verdict, and HDR runs add curve checks at the end. The first failure returns at once.
 */
#include "results/ValidationAlgorithm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "color/ColorTemperature.h"
#include "color/GammaCode.h"
#include "color/TargetColorSpace.h"
#include "color/TargetToneCurves.h"
#include "color/ToneCurveTables.h"
#include "monitor/Measurement.h"
#include "monitor/MonitorIds.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "results/ResultGamut.h"
#include "results/ValidationDifferences.h"
#include "results/ValidationHdr.h"
#include "results/ValidationVerdicts.h"
#include "platform/NumericConversion.h"
#include "tone/WhitePointSearch.h"

namespace tintor {
namespace {

constexpr ValidationPatchCode kWhiteCode{255, 255, 255};
constexpr ValidationPatchCode kPrimaryCodes[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

bool isKnownHdrOption(std::int32_t option) { return option >= 1 && option <= 4; }

// Draws a validation patch and reads it; nothing when the patch could not be
// shown or the reading was rejected (a reading that is not a number included).
std::optional<_sMCColorXYZ> drawAndRead(const ValidationPatchCode& code, const stAPIColorPatchType& patch) {
    if (Kest_VEDU_Vali_DrawPatch(code.iRed, code.iGreen, code.iBlue, patch) != 0) return std::nullopt;
    double X = 0.0, Y = 0.0, Z = 0.0;
    if (Kest_VEDU_MeasureSensor(&X, &Y, &Z) != 0) return std::nullopt;
    return withChromaticity(X, Y, Z);
}

_SMCColorRGB rgbOf(const ValidationPatchCode& code) { return {code.iRed, code.iGreen, code.iBlue}; }

// Fills the tone table the gamma code reads from; false when the targets give no curve.
bool buildTargetToneTable(std::int32_t gammaCode, const _SCalibrationTargetInformation& targets) {
    // DICOM has a table of its own, while sRGB and BT.1886 share Advanced_Out_Gamma, which
    // therefore has to be rebuilt for each run. Power-law gammas need no table and pass.
    switch (gammaCode) {
        case kGammaCodeDicom:
            return calculateDICOMgammaCurve(DICOM_Out_Gamma, targets.dDICOMMaxBrightness,
                                            targets.dDICOMMinBrightness) == 0;
        case kGammaCodeSrgb: return calculateSRGBgammaCurve(Advanced_Out_Gamma) == 0;
        case kGammaCodeBt1886:
            return calculateBT1886gammaCurve(Advanced_Out_Gamma, targets.dHDRMaxBrightness,
                                             targets.dHDRMinBrightness) == 0;
        default: return true;
    }
}

bool hasTargetWhite(double colorTemperature) {
    _SMCClrInform probe;
    // Only the status counts here; the brightness of 1.0 is a dummy and the probe is dropped.
    return assignTargetWhite(probe, colorTemperature, 1.0) == 0;
}

void storePrimary(ResultPrimary& stored, const _sMCColorXYZ& reading) {
    stored = {reading.x, reading.y, reading.X, reading.Y, reading.Z};
}

ValidationPrimaryDifference differenceOf(const PatchComparison& comparison) {
    return {comparison.stLab.dFirst, comparison.stLab.dSecond, comparison.stLab.dThird,
            comparison.dDeltaE94,    comparison.dDeltaE2000,   comparison.dDeltaEITP};
}

// White and primaries measured, the target colour information built from them.
struct MeasuredAnchors {
    _sMCColorXYZ white;
    std::array<_sMCColorXYZ, 3> primaries;
};

_SMCClrInform targetInformationOf(const _SCalibrationTargetInformation& targets, const MeasuredAnchors& measured) {
    _SMCClrInform target;
    // In an HDR run the data set carries 100.0 in place of the target gamma. The code that selects
    // the grey-ramp check is still taken from dTargetGamma.
    target.stDataSet = {targets.dTargetBrightness, targets.dTargetColorTemp,
                        targets.eHDROption != 0 ? 100.0 : targets.dTargetGamma};
    // Has to happen before assignTargetWhite, which is given this brightness. A target of 1000.0
    // with a measured white of 240.0 becomes 240.0.
    if (target.stDataSet.dBrightness == 1000.0) target.stDataSet.dBrightness = measured.white.Y;
    const ClrSpaceTraiangleCoords measuredPrimaries = {measured.primaries[0].x, measured.primaries[0].y,
                                                       measured.primaries[1].x, measured.primaries[1].y,
                                                       measured.primaries[2].x, measured.primaries[2].y};
    // The table of target primaries by colour-space id; ids without primaries take the measured ones.
    const ClrSpaceTraiangleCoords p =
        resultGamutOf(targets.eColorSpace, targets.stPrimaries, measuredPrimaries).primaries;
    // Joins the measured tristimulus values to the target chromaticity, as targetPrimary does for
    // SDR results.
    const auto primary = [](const _sMCColorXYZ& reading, double x, double y) {
        return _sMCColorXYZ{reading.X, reading.Y, reading.Z, x, y};
    };
    target.stRed = primary(measured.primaries[0], p.RedX1, p.RedY1);
    target.stGreen = primary(measured.primaries[1], p.GreenX2, p.GreenY2);
    target.stBlue = primary(measured.primaries[2], p.BlueX3, p.BlueY3);
    // The status is not looked at because hasTargetWhite has already tried the same temperature.
    assignTargetWhite(target, targets.dTargetColorTemp, target.stDataSet.dBrightness);
    return target;
}

// The monitors whose white point a validation searches again when it misses.
constexpr std::uint32_t kWhiteCorrectedExtendedIds[] = {12, 53, 57, 59, 72, 89};

// A miss equal to the limit is still accepted. A reading of 6620 K against 6500 K misses by 120 K
// and is due, while 5120 K against 5000 K misses by the same amount and is not. Targets other than
// these three are never due.
bool isWhiteCorrectionDue(double targetTemperature, double measuredTemperature) {
    const double miss = std::fabs(targetTemperature - measuredTemperature);
    if (targetTemperature == 6500.0) return miss > 100.0;
    return (targetTemperature == 5000.0 || targetTemperature == 9300.0) && miss > 150.0;
}

// On the monitors listed above, a white that misses the target temperature is
// searched again with the calibration's white-point search (its outcome is
// not judged) and read once more. 0, or kValidationReadingFailed when that
// reading failed; `white` is the white the validation goes on with.
std::int32_t correctWhitePoint(const _SCalibrationTargetInformation& targets, const stAPIColorPatchType& patch,
                               _sMCColorXYZ& white) {
    if (!usesQuarnetFineSearch()) return 0;
    const bool due = isWhiteCorrectionDue(targets.dTargetColorTemp, Kest_VEDU_CalculateCT(white.x, white.y));
    const std::uint32_t extendedId = monitor::readMonitorIds().extendedId;
    const bool listed = std::find(std::begin(kWhiteCorrectedExtendedIds), std::end(kWhiteCorrectedExtendedIds),
                                  extendedId) != std::end(kWhiteCorrectedExtendedIds);
    if (!due || !listed) return 0;
    Kest_VEDU_Initialize();
    double searchedTemperature = 0.0;
    // Only 6500, 5000 or 9300 can get this far, so truncating the temperature to a whole number
    // loses nothing.
    Kest_VEDU_AdjustWhitePoint(platform::truncateClamped<std::uint32_t>(targets.dTargetColorTemp).value_or(0),
                               &searchedTemperature, patch, targets.dTargetBrightness);
    // These flags are shared globals, cleared after the search whatever its outcome and before
    // white is read again.
    g_bSteadyBrightness = false;
    g_bCheckMaxBrightness = false;
    g_bCheckMinBrightness = false;
    const auto corrected = drawAndRead(kWhiteCode, patch);
    if (!corrected) return kValidationReadingFailed;
    // Replaced only after a good reading; the caller then stores this white and builds the targets
    // from it.
    white = *corrected;
    return 0;
}

// On these three scalers the link is not queried between patches; on the others a silent monitor
// ends the list early.
bool checksLinkAfterEachPatch() {
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    return scaler != kScalerQuarnet && scaler != kScalerRealtek && scaler != kScalerMStar21;
}

// Reads the list; kValidationReadingFailed or kValidationMonitorSilent on failure.
std::int32_t readList(std::span<const ValidationPatchCode> list, const stAPIColorPatchType& patch,
                      std::vector<_sMCColorXYZ>& readings) {
    // Starting from empty keeps readings[i] paired with list[i], which the later steps rely on.
    readings.clear();
    readings.reserve(list.size());
    for (const ValidationPatchCode& code : list) {
        const auto reading = drawAndRead(code, patch);
        if (!reading) return kValidationReadingFailed;
        readings.push_back(*reading);
        // The reading is already in the vector when the link test fails, but the caller returns
        // without using it.
        if (checksLinkAfterEachPatch() && Kest_VEDU_CHECK_DDCCI() != 0) return kValidationMonitorSilent;
    }
    return 0;
}

// The grey-ramp verdict into dResultGamma (the DICOM check measures its own greys).
std::int32_t judgeGreyRamp(std::int32_t gammaCode, const std::vector<_sMCColorXYZ>& readings,
                           const _SMCClrInform& target, const stAPIColorPatchType& patch, _SValidationResult& record) {
    // Leaves the list readings aside and draws a further DICOM ramp, so this branch adds patches
    // to the run and has its own failure code.
    if (gammaCode == kGammaCodeDicom) {
        std::array<double, kDicomValidationGreyCount> luminance{};
        for (std::size_t i = 0; i < luminance.size(); ++i) {
            const std::int32_t grey = kDicomValidationGreys[i];
            const auto reading = drawAndRead({grey, grey, grey}, patch);
            if (!reading) return kValidationDicomReadingFailed;
            luminance[i] = reading->Y;
        }
        record.dResultGamma = judgeDicomRamp(luminance, record);
        return 0;
    }
    // Takes the leading readings as the grey ramp, so a patch list must begin with these greys and
    // hold at least that many entries. The span does not check the length.
    const std::span<const _sMCColorXYZ, kValidationGreyCount> greys(readings.data(), kValidationGreyCount);
    if (gammaCode == kGammaCodeSrgb || gammaCode == kGammaCodeBt1886) {
        record.dResultGamma = judgeToneCurveRamp(gammaCode, greys, target);
        return 0;
    }
    // The exponent is fitted to luminance alone, so the target information is not used here.
    std::array<double, kValidationGreyCount> luminance{};
    for (std::size_t i = 0; i < luminance.size(); ++i) luminance[i] = greys[i].Y;
    record.dResultGamma = fitPowerLawGamma(luminance);
    return 0;
}

void storeGreyResults(const std::vector<_sMCColorXYZ>& readings, _SValidationResult& record) {
    // The last ramp entry serves as white, so the result brightness comes from the list and not
    // from the separate white reading taken earlier.
    record.dResultBrightness = readings[kValidationGreyCount - 1].Y;
    for (std::size_t i = 0; i < kValidationGreyCount; ++i) {
        record.dGray_CCT[i] = Kest_VEDU_CalculateCT(readings[i].x, readings[i].y);
        record.dGray_Y[i] = readings[i].Y;
    }
}

void storePatchDifferences(std::span<const ValidationPatchCode> list, const std::vector<_sMCColorXYZ>& readings,
                           const _SMCClrInform& target, _SValidationResult& record) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Compares each reading with the target for its own patch code. Slot i in every array
        // belongs to list entry i, so the record's arrays must be at least as long as the list.
        const PatchComparison comparison = compareWithTarget(readings[i], rgbOf(list[i]), target);
        record.dPatchL[i] = comparison.stLab.dFirst;
        record.dPatchA[i] = comparison.stLab.dSecond;
        record.dPatchB[i] = comparison.stLab.dThird;
        record.dPatchDeltaE94[i] = comparison.dDeltaE94;
        record.dPatchDeltaE2000[i] = comparison.dDeltaE2000;
        record.dPatchDeltaEITP[i] = comparison.dDeltaEITP;
        record.dPatchDeltaC[i] = comparison.dDeltaC;
        record.dPatchDeltaH[i] = comparison.dDeltaH;
        record.dPatchDeltaL[i] = comparison.dDeltaL;
    }
    // Has to follow the loop, since it works on the filled record; the count tells it how many
    // slots are in use.
    summarisePatchDifferences(record, list.size());
}

}  // namespace

std::span<const ValidationPatchCode> validationPatchList(std::int32_t mode) {
    if (mode == 1) return kIsoValidationPatches;
    return kBasicValidationPatches;
}

std::int32_t Kest_VEDU_Validation(std::int32_t mode, _SValidationResult* record, stAPIColorPatchType patch,
                                  _SCalibrationTargetInformation targets) {
    if (record == nullptr) return kValidationTargetsUnusable;
    const std::span<const ValidationPatchCode> list = validationPatchList(mode);
    const std::int32_t gammaCode = gammaCodeOf(targets.dTargetGamma);
    // Targets that give no target colours fail before the first patch.
    if (!buildTargetToneTable(gammaCode, targets) || !hasTargetWhite(targets.dTargetColorTemp)) {
        return kValidationTargetsUnusable;
    }
    // An option outside 1 to 4 skips the preparation. If it is not 0 it is turned down further on,
    // after the list has been measured and stored.
    if (isKnownHdrOption(targets.eHDROption)) {
        // The patch goes in by reference, so anything the preparation changes in it applies to all
        // later draws of this run.
        if (const std::int32_t prepared = prepareHdrValidation(patch, targets); prepared != 0) return prepared;
    }

    MeasuredAnchors measured;
    const auto white = drawAndRead(kWhiteCode, patch);
    if (!white) return kValidationReadingFailed;
    measured.white = *white;
    // Runs before white is stored and before the primaries are read, so that both belong to the
    // state the monitor is left in after a new search.
    if (const std::int32_t corrected = correctWhitePoint(targets, patch, measured.white); corrected != 0) {
        return corrected;
    }
    const _sMCColorXYZ& w = measured.white;
    record->stWhiteResult = {w.x, w.y, 0.0, w.X, w.Y, w.Z};
    ResultPrimary* storedPrimaries[3] = {&record->stRedResult, &record->stGreenResult, &record->stBlueResult};
    for (int i = 0; i < 3; ++i) {
        const auto reading = drawAndRead(kPrimaryCodes[i], patch);
        if (!reading) return kValidationReadingFailed;
        measured.primaries[i] = *reading;
        storePrimary(*storedPrimaries[i], *reading);
    }
    const _SMCClrInform target = targetInformationOf(targets, measured);

    ValidationPrimaryDifference* differences[3] = {&record->stRedDiff, &record->stGreenDiff, &record->stBlueDiff};
    // Needs a loop of its own: the target holds all three primaries, so none can be compared until
    // the last has been read.
    for (int i = 0; i < 3; ++i) {
        *differences[i] = differenceOf(compareWithTarget(measured.primaries[i], rgbOf(kPrimaryCodes[i]), target));
    }

    std::vector<_sMCColorXYZ> readings;
    if (const std::int32_t read = readList(list, patch, readings); read != 0) return read;
    // On failure the record already holds white, the primaries and their differences, but no grey
    // or patch results.
    if (const std::int32_t judged = judgeGreyRamp(gammaCode, readings, target, patch, *record); judged != 0) {
        return judged;
    }
    storeGreyResults(readings, *record);
    storePatchDifferences(list, readings, target, *record);

    drawAndRead(kWhiteCode, patch);  // a closing white reading; nothing of it is kept
    if (targets.eHDROption != 0) {
        if (!isKnownHdrOption(targets.eHDROption)) return kValidationTargetsUnusable;
        // When these checks succeed, their verdict replaces the grey-ramp one in dResultGamma.
        if (const std::int32_t checked = checkHdrValidationCurves(*record, patch, targets, target); checked != 0) {
            return checked;
        }
    }
    // Reached only when every earlier step succeeded, so a failed run returns without drawing the
    // closing black.
    if (targets.bIsInternalPattern) drawClosingBlackPatch(patch);
    // Uses the stored white, which is the corrected one after a new search, and not the closing
    // reading.
    record->dResultColorTemp = Kest_VEDU_CalculateCT(record->stWhiteResult.x, record->stWhiteResult.y);
    return 0;
}

}  // namespace tintor
