/*
 * Builds the PQ or HLG target curves for an HDR option and runs the curve checks on them. A caller
 * reads the monitor format once, prepares the reference curve and patch for white and the
 * primaries, then runs the checks and turns their counts into a tone verdict. The patch passed by
 * reference is modified along the way and keeps the settings of the last step. HDR_Out_Gamma is
 * shared too: the reference step fills it, and later checks overwrite it with their own curves.
 */
#include "results/HdrCheckSequence.h"

#include <algorithm>
#include <memory>
#include <new>

#include "color/HlgCurve.h"
#include "color/ToneCurveTables.h"
#include "monitor/MonitorInterface.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "results/CalibrationMeasurement.h"
#include "results/HdrCurveCheck.h"
#include "tone/HdrMaxCll.h"
#include "tone/PqTargetCurves.h"

namespace tintor {
namespace {

// Patch kinds of the HDR patterns.
constexpr std::int32_t kPatchInternal8Bit = 1;
constexpr std::int32_t kPatchPqClipping = 2;
constexpr std::int32_t kPatchPqSignal = 3;
constexpr std::int32_t kPatchHlg = 4;

// Option 1 gets both clipping and HDR-signal checks, option 3 only the HDR-signal ones.
bool isPqOption(std::int32_t option) { return option == 1 || option == 3; }

// Failure to allocate comes back as a logged null pointer instead of an exception, so callers must
// test the result before using it.
template <class Record>
std::unique_ptr<Record> allocateRecord(const char* what) {
    std::unique_ptr<Record> record(new (std::nothrow) Record{});
    if (!record) platform::log::plain("[ERROR] HDR curve checks: no memory for the %s", what);
    return record;
}

void setPatch(stAPIColorPatchType& patch, std::int32_t kind, std::int32_t range, std::int32_t level) {
    patch.nPatchMode = kind;
    patch.nPatternRange = range;
    patch.nPatternLevel = level;
}

// The HLG patch of an option: kind 4 with the monitor's bit format for option 2,
// the internal 8-bit pattern with the caller's range for option 4.
void setHlgPatch(stAPIColorPatchType& patch, std::int32_t option, const HdrMonitorFormat& format) {
    // Neither branch touches nPatternLevel, and option 4 also keeps the range it was given.
    if (option == 2) {
        patch.nPatchMode = kPatchHlg;
        patch.nPatternRange = format.bitFormat;
    } else {
        patch.nPatchMode = kPatchInternal8Bit;
    }
}

// Used for both the reference and the check, so the two are built from the same peak, black and
// system gamma. Returns 0 when the curve was built.
std::int32_t buildHlgCurve(sHDRData& curves, const HdrCheckRun& run, const _SCalibrationTargetInformation& targets) {
    return calculateTargetHLGCurve(curves.stHLGCurve, run.peakLuminance, run.minimumLuminance,
                                   hlgSystemGamma(targets.fSystemGamma, run.peakLuminance));
}

void logCurveNotBuilt(const char* which, double peak, double minimum, double clip) {
    platform::log::plain("[ERROR] HDR curve checks: no %s curve for peak %6.2f, black %6.4f, clip %6.1f cd/m2", which,
                         peak, minimum, clip);
}

}  // namespace

HdrMonitorFormat readHdrMonitorFormat() {
    HdrMonitorFormat format;
    Kest_VEDU_GetMonitorIDWithCheckExtendedID(&format.monitorId, &format.hasExtendedId);
    // The extended ID is read only if the monitor reports one; otherwise it stays 0. The bit
    // format comes last because its lookup needs both IDs and the flag.
    if (format.hasExtendedId) Kest_VEDU_GetExtendedMonitorID(&format.extendedId);
    format.bitFormat = getSupportedBitFormat(format.monitorId, format.extendedId, format.hasExtendedId);
    return format;
}

// The span points into the row found by the lookup and copies nothing. The peak is passed as whole
// cd/m², or as 0 if it cannot be converted.
std::span<const std::int32_t> hdrMaxCllChoices(const HdrMonitorFormat& format,
                                               const _SCalibrationTargetInformation& targets, double peakLuminance) {
    const HdrMaxCllRow* row = nullptr;
    const std::int32_t count = getTotalNumberOfSupportedMaxCLL(
        format.monitorId, format.extendedId, format.hasExtendedId, &row,
        platform::truncateClamped<std::int32_t>(peakLuminance).value_or(0), targets.eHDRCurveOption);
    if (row == nullptr || count <= 0) {
        platform::log::plain("[ERROR] HDR curve checks: monitor id [%u] (extended [%u]) has no MaxCLL choices for "
                             "HDR curve option [%d]",
                             format.monitorId, format.extendedId, targets.eHDRCurveOption);
        return {};
    }
    // The reported count is capped by the row's length and by kHdrMaxCllChoices. The second cap
    // keeps a choice's index inside the record slots that runHdrCurveChecks fills.
    const auto usable = std::min<std::size_t>({static_cast<std::size_t>(count), row->size(),
                                               static_cast<std::size_t>(kHdrMaxCllChoices)});
    return std::span<const std::int32_t>(row->data(), usable);
}

double hdrToneResult(const HdrCheckSummary& summary) {
    // Tested first because with no checks the comparison below would be 0 == 0 and count as a
    // pass.
    if (summary.checksRun == 0) {
        platform::log::plain("[ERROR] HDR curves not checked: no MaxCLL choice to check, the result is not a pass");
        return kToneCheckFailed;
    }
    platform::log::plain("=========== HDR curve checks: [%d] of [%d] passed, mean dE ITP [%6.4f]", summary.checksPassed,
                         summary.checksRun, summary.meanDeltaEITP);
    // Only the counts decide: 9 passes out of 10 is a failure, however low the overall mean.
    return summary.checksPassed == summary.checksRun ? kHdrToneCheckPassed : kToneCheckFailed;
}

bool prepareHdrReference(const HdrCheckRun& run, const _SCalibrationTargetInformation& targets,
                         const HdrMonitorFormat& format, stAPIColorPatchType& patch) {
    const std::int32_t option = targets.eHDROption;
    // Leaves before HDR_Out_Gamma is cleared, so an unknown option keeps the table's contents.
    if (!isPqOption(option) && !isHlgOption(option)) return true;
    const auto curves = allocateRecord<sHDRData>("reference curve");
    if (!curves) return false;
    // Cleared before the curve is built, so the early returns below leave zeros rather than the
    // curve of a previous run.
    HDR_Out_Gamma.fill(0.0);
    if (isHlgOption(option)) {
        setHlgPatch(patch, option, format);
        if (buildHlgCurve(*curves, run, targets) != 0) {
            logCurveNotBuilt("HLG", run.peakLuminance, run.minimumLuminance, 0.0);
            return true;
        }
        fillHdrOutGamma(*curves, kHdrCheckHlg);
        return true;
    }
    const auto choices = hdrMaxCllChoices(format, targets, run.peakLuminance);
    if (choices.empty()) return true;
    // The patch is set before the build is attempted, so it has changed even when the curve then
    // fails; the same holds for HLG above. Only an empty choice list leaves it untouched.
    setPatch(patch, kPatchPqSignal, format.bitFormat, choices[0]);
    if (calculateTargetPQCurveForHDRSignalMode(curves->stPQCurve, run.peakLuminance, run.minimumLuminance, choices[0],
                                               targets.fPeakLuminances[0]) != 0) {
        logCurveNotBuilt("PQ", run.peakLuminance, run.minimumLuminance, choices[0]);
        return true;
    }
    fillHdrOutGamma(*curves, kHdrCheckPqSignal);
    return true;
}

// All curves are built in the one `curves` record, so each must be checked before the next build
// overwrites it. An empty optional means that no check ran at all, while a summary with checksRun
// 0 means that the option was valid but had no choices.
std::optional<HdrCheckSummary> runHdrCurveChecks(const HdrCheckRun& run, const _SCalibrationTargetInformation& targets,
                                                 const HdrMonitorFormat& format, stAPIColorPatchType& patch,
                                                 const _SMCClrInform& target, HdrCheckRecords records) {
    const std::int32_t option = targets.eHDROption;
    if (!isPqOption(option) && !isHlgOption(option)) {
        platform::log::plain("[ERROR] HDR curve checks: unknown HDR option [%d]", option);
        return std::nullopt;
    }
    const auto curves = allocateRecord<sHDRData>("target curve");
    const auto scratch = allocateRecord<sHDRValidation>("check record");
    if (!curves || !scratch) return std::nullopt;

    HdrCheckSummary summary;
    double sumOfMeans = 0.0;
    // One check of the curve just built; a curve that could not be built fails unchecked.
    const auto check = [&](std::int32_t checkMode, sHDRValidation* slot, bool curveBuilt) {
        // Counted before the curve is looked at, so a curve that could not be built keeps the run
        // from passing as a whole.
        ++summary.checksRun;
        sHDRValidation& out = slot != nullptr ? *slot : *scratch;
        if (!curveBuilt) {
            out = sHDRValidation{};
            return;
        }
        const HdrCurveOutcome outcome = checkHdrCurve(run.drawAsCalibration, *curves, checkMode, patch, out, target);
        if (outcome.passed) ++summary.checksPassed;
        // Failed checks add their mean as well; an unbuilt curve has returned by now and adds
        // nothing.
        sumOfMeans += outcome.meanDeltaEITP;
    };
    const auto slotOf = [](sHDRValidation* first, std::size_t k) {
        // The offset is applied only to a real array; a null pointer stays null so that `check`
        // falls back to the scratch record.
        return first != nullptr ? first + k : nullptr;
    };

    if (isHlgOption(option)) {
        setHlgPatch(patch, option, format);
        const bool built = buildHlgCurve(*curves, run, targets) == 0;
        if (!built) logCurveNotBuilt("HLG", run.peakLuminance, run.minimumLuminance, 0.0);
        // Option 2 has a fixed check mode; for option 4 the caller chooses between the HLG modes.
        check(option == 2 ? kHdrCheckHlg : run.internalHlgCheckMode, records.hlg, built);
    } else {
        const auto choices = hdrMaxCllChoices(format, targets, run.peakLuminance);
        if (option == 1) {
            // Every clipping check runs before the first HDR-signal check: with two choices the
            // order is clipping 0, clipping 1, signal 0, signal 1.
            for (std::size_t k = 0; k < choices.size(); ++k) {
                const std::int32_t clip = choices[k];
                const bool built = calculateTargetPQCurveForClippingMode(curves->stPQCurve, run.peakLuminance,
                                                                         run.minimumLuminance, clip) == 0;
                if (!built) logCurveNotBuilt("PQ clipping", run.peakLuminance, run.minimumLuminance, clip);
                setPatch(patch, kPatchPqClipping, format.bitFormat, clip);
                check(kHdrCheckPqClipping, slotOf(records.clipping, k), built);
            }
        }
        for (std::size_t k = 0; k < choices.size(); ++k) {
            const std::int32_t clip = choices[k];
            // Unlike the clipping curve, this one also takes a peak luminance from the targets,
            // paired with the MaxCLL choice by index.
            const bool built = calculateTargetPQCurveForHDRSignalMode(curves->stPQCurve, run.peakLuminance,
                                                                      run.minimumLuminance, clip,
                                                                      targets.fPeakLuminances[k]) == 0;
            if (!built) logCurveNotBuilt("PQ HDR-signal", run.peakLuminance, run.minimumLuminance, clip);
            setPatch(patch, kPatchPqSignal, format.bitFormat, clip);
            check(kHdrCheckPqSignal, slotOf(records.signal, k), built);
        }
    }
    // With fixed divisors the mean depends on the number of choices. Four choices under option 1
    // run 8 checks; means adding up to 16.0 give 1.6 with the fixed 10.0, but 2.0 when divided by
    // the checks run. HLG divides by its single check either way.
    double divisor = summary.checksRun;
    if (run.fixedMeanDivisors && option == 1) divisor = 10.0;
    if (run.fixedMeanDivisors && option == 3) divisor = 5.0;
    // Without fixed divisors and without checks the divisor is 0; the test skips the division and
    // the mean stays 0.
    if (divisor > 0.0) summary.meanDeltaEITP = sumOfMeans / divisor;
    return summary;
}

}  // namespace tintor
