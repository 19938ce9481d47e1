/*
 * Runs an HDR calibration from the scaler check to the final write. The outer entry point filters
 * scaler types and reduces failures to one code, while the inner one drives the steps. It looks up
 * the monitor's MaxCLL row, measures into an HdrRecordSet, then builds and writes the records for
 * a first peak. After that it switches the monitor from SDR to HDR calibration, enables the colour
 * engine and adjusts the brightness. The same records, with their measured values, are then built
 * and written again for the final peak.
 */
#include "tone/HdrCalibration.h"

#include <memory>
#include <new>

#include "monitor/CalibrationControl.h"
#include "monitor/ColorEngine.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tone/BrightnessAdjustment.h"
#include "tone/HdrDataBlock.h"
#include "tone/HdrMaxCll.h"
#include "tone/HdrRecords.h"
#include "tone/HdrWhiteBalance.h"

namespace tintor {
namespace {

constexpr std::int32_t kTopLevelPeak = 1000;  // the target that asks for the top brightness level

bool isHdrMode(std::int32_t mode) {
    return mode == kHdrModePq || mode == kHdrModeHlg || mode == kHdrModePqSignalOnly;
}

// The records of one calibration: the HDR-signal and clipping arrays (PQ), or
// the HLG record.
class HdrRecordSet {
public:
    // The count may be 0 for HLG, which uses its single record and ignores it. The PQ modes need
    // at least 1.
    HdrRecordSet(std::int32_t mode, std::int32_t count) : m_mode(mode), m_count(count) {}

    // Has to succeed before measure, build or write, which use the pointers unchecked. The nothrow
    // form turns a lack of memory into a null pointer that the caller can report, and the empty
    // parentheses start the records zeroed.
    bool allocate() {
        if (m_mode == kHdrModeHlg) {
            m_hlg.reset(new (std::nothrow) sHDRData());
            return m_hlg != nullptr;
        }
        m_signal.reset(new (std::nothrow) sHDRData[m_count]());
        if (m_mode == kHdrModePq) m_clipping.reset(new (std::nothrow) sHDRData[m_count]());
        return m_signal != nullptr && (m_mode != kHdrModePq || m_clipping != nullptr);
    }

    // Must run before build, which sets the peak luminance itself but only reads the minimum
    // luminance from the record. Modes with a single set of records pass it for both arguments.
    std::int32_t measure(const stAPIColorPatchType& patch) {
        switch (m_mode) {
            case kHdrModePq: return setRGBWBValueofHDRData(m_signal.get(), m_clipping.get(), m_count, patch);
            case kHdrModeHlg: return setRGBWBValueofHDRData(m_hlg.get(), m_hlg.get(), 1, patch);
            default: return setRGBWBValueofHDRData(m_signal.get(), m_signal.get(), m_count, patch);
        }
    }

    // Can be called repeatedly: it overwrites the curves and peak in the same records. HLG passes
    // no row and no knees, as its curve depends on neither.
    std::int32_t build(const HdrMaxCllRow* row, const float* knees, std::int32_t peak, float systemGamma) {
        if (m_mode == kHdrModeHlg) {
            return setDefaultValueofHDRData(m_hlg.get(), nullptr, nullptr, 1, peak, m_mode, kPqCurveClipping,
                                            systemGamma);
        }
        // The condition also ends the signal-only mode here with its result of 0; only mode 1 goes
        // on to the clipping records.
        if (const std::int32_t result = setDefaultValueofHDRData(m_signal.get(), row, knees, m_count, peak, m_mode,
                                                                 kPqCurveHdrSignal, systemGamma);
            result != 0 || m_mode != kHdrModePq) {
            return result;
        }
        return setDefaultValueofHDRData(m_clipping.get(), row, knees, m_count, peak, m_mode, kPqCurveClipping,
                                        systemGamma);
    }

    // The row is dereferenced for the PQ modes, so it may be null only for HLG.
    std::int32_t write(const HdrMaxCllRow* row) const {
        if (m_mode == kHdrModeHlg) return Kest_VEDU_WriteHDRData_MStar_Quarnet(m_hlg.get(), 0, kHdrTransferHlg);
        if (const std::int32_t result = writeArray(m_signal.get(), *row, kHdrTransferPqSignal);
            result != 0 || m_mode != kHdrModePq) {
            return result;
        }
        return writeArray(m_clipping.get(), *row, kHdrTransferPqClipping);
    }

private:
    std::int32_t writeArray(const sHDRData* records, const HdrMaxCllRow& row, std::int32_t kind) const {
        // Stops at the first record that fails, with the earlier ones already written. The MaxCLL
        // sent with record 0 is the row's first value, even when a second build used a different
        // peak for that record.
        for (std::int32_t i = 0; i < m_count; ++i) {
            if (const std::int32_t result = Kest_VEDU_WriteHDRData_MStar_Quarnet(&records[i], row[i], kind);
                result != 0) {
                return result;
            }
        }
        return 0;
    }

    std::int32_t m_mode;
    std::int32_t m_count;
    // Which of these three are set depends on the mode: signal and clipping for mode 1, signal
    // alone for mode 3, and the HLG record alone for mode 2.
    std::unique_ptr<sHDRData[]> m_signal;
    std::unique_ptr<sHDRData[]> m_clipping;
    std::unique_ptr<sHDRData> m_hlg;
};

// The 10-bit pattern kind of the mode, for the patches after the first write.
stAPIColorPatchType hdrPatch(stAPIColorPatchType patch, std::int32_t mode, std::int32_t bitFormat,
                             const HdrMaxCllRow* row) {
    patch.nPatchMode = mode == kHdrModePq ? 2 : (mode == kHdrModeHlg ? 4 : 3);
    patch.nPatternRange = bitFormat;
    // The row may be null in HLG mode, so it is read only in the other branch.
    patch.nPatternLevel = mode == kHdrModeHlg ? 0 : (*row)[0];
    return patch;
}

// Option 0 enables the colour matrix and all gamma first, and the plain gamma enable follows for
// every option. Options 3 and 4 also enable the 3D LUT, after the gamma. The first failing command
// ends the sequence.
std::int32_t enableColorEngine(std::int32_t lut3DOption) {
    if (lut3DOption == 0) {
        if (const std::int32_t result = Kest_VEDU_ColorMatrixEnable(); result != 0) return result;
        if (const std::int32_t result = Kest_VEDU_GammaEnableAll(); result != 0) return result;
    }
    if (const std::int32_t result = Kest_VEDU_GammaEnable(); result != 0) return result;
    if (lut3DOption == 3 || lut3DOption == 4) return Kest_VEDU_3DLUTEnable(lut3DOption);
    return 0;
}

// Builds every record for the peak, shows black and writes them.
std::int32_t buildAndWrite(HdrRecordSet& records, const HdrMaxCllRow* row, const float* knees, std::int32_t peak,
                           float systemGamma, const stAPIColorPatchType& patch) {
    // A failed build returns before the patch is drawn or a record is written.
    if (const std::int32_t result = records.build(row, knees, peak, systemGamma); result != 0) return result;
    Kest_VEDU_DrawPatch(0, 0, 0, patch);
    return records.write(row);
}

}  // namespace

std::int32_t Kest_VEDU_HDR_Calibration(std::int32_t hdrMode, std::int32_t peakLuminance, std::int32_t curveOption,
                                       const float* peakLuminances, std::int32_t lut3DOption, bool internalPattern,
                                       stColorSpace colorSpace, stAPIColorPatchType patch, double /*colorTemperature*/,
                                       double /*whiteX*/, double /*whiteY*/, float systemGamma) {
    // Reads the scaler type from the shared monitor interface, so detection must have filled it
    // before this call.
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    if (scaler != kScalerQuarnet && scaler != kScalerMStar21) {
        platform::log::plain("[HDR] Scaler type %d has no HDR calibration", scaler);
        return kHdrCalibrationFailed;
    }
    const std::int32_t result =
        Kest_VEDU_HDR_Calibration_MStar(hdrMode, peakLuminance, curveOption, systemGamma, peakLuminances,
                                        lut3DOption, internalPattern, colorSpace, _SMCClrInform{}, patch);
    // Any inner code other than 0 comes out as -12; a measurement's -11, for instance, is visible
    // only to direct callers of the inner function.
    return result == 0 ? 0 : kHdrCalibrationFailed;
}

std::int32_t Kest_VEDU_HDR_Calibration_MStar(std::int32_t hdrMode, std::int32_t peakLuminance,
                                             std::int32_t curveOption, float systemGamma,
                                             const float* peakLuminances, std::int32_t lut3DOption,
                                             bool internalPattern, stColorSpace /*colorSpace*/,
                                             _SMCClrInform /*colorInformation*/, stAPIColorPatchType patch) {
    if (!isHdrMode(hdrMode)) {
        platform::log::plain("[HDR] Unknown HDR mode %d", hdrMode);
        return kHdrCalibrationFailed;
    }
    std::uint32_t monitorId = 0;
    std::uint32_t extendedId = 0;
    bool hasExtendedId = false;
    Kest_VEDU_GetMonitorIDWithCheckExtendedID(&monitorId, &hasExtendedId);
    // Without an extended ID the value stays 0 and the flag tells the lookups to go by the monitor
    // ID.
    if (hasExtendedId) Kest_VEDU_GetExtendedMonitorID(&extendedId);

    const HdrMaxCllRow* row = nullptr;
    const std::int32_t count =
        getTotalNumberOfSupportedMaxCLL(monitorId, extendedId, hasExtendedId, &row, peakLuminance, curveOption);
    // True for the signal-only mode as well. HLG passes the check below even with a count of 0 and
    // a null row, which is why later uses of the row depend on the mode.
    const bool pq = hdrMode != kHdrModeHlg;
    // PQ records take their peaks and MaxCLLs from the row, and their knees from the list.
    if (pq && (count < 1 || row == nullptr || peakLuminances == nullptr)) {
        platform::log::plain("[HDR] Monitor %u (extended %u) has no MaxCLL choices for curve option %d", monitorId,
                             extendedId, curveOption);
        return kHdrCalibrationFailed;
    }
    const std::int32_t bitFormat = getSupportedBitFormat(monitorId, extendedId, hasExtendedId);

    HdrRecordSet records(hdrMode, count);
    if (!records.allocate()) {
        platform::log::plain("[HDR] No memory for the HDR records");
        return kHdrCalibrationFailed;
    }
    // The patch is a local copy. This pattern mode applies to the measurement and the first write;
    // hdrPatch replaces it once HDR calibration has started.
    if (internalPattern) patch.nPatchMode = 1;

    if (const std::int32_t result = records.measure(patch); result != 0) return result;
    // The first PQ build takes the row's leading value and not the requested peak: monitor 36 with
    // curve option 5 starts at 600 whatever peak was asked for.
    const std::int32_t firstPeak = pq ? (*row)[0] : peakLuminance;
    if (const std::int32_t result = buildAndWrite(records, row, peakLuminances, firstPeak, systemGamma, patch);
        result != 0) {
        return result;
    }

    // Reached only after the first set of records has been written in full.
    Kest_VEDU_SDRCalibrationCompleted();
    Kest_VEDU_HDRCalibrationStarted();
    if (internalPattern) patch = hdrPatch(patch, hdrMode, bitFormat, row);
    if (const std::int32_t result = enableColorEngine(lut3DOption); result != 0) return result;

    std::uint32_t topLuminance = 0;
    std::uint32_t bottomLuminance = 0;
    if (const std::int32_t result =
            Kest_VEDU_AdjustBrightness(&topLuminance, &bottomLuminance, true, patch, peakLuminance);
        result != 0) {
        return result;
    }
    // A request for 1000 takes the top luminance that the brightness adjustment reported, so a
    // reported 1043 builds for 1043. Any other request, such as 600, is used as it is.
    const auto secondPeak =
        peakLuminance == kTopLevelPeak ? static_cast<std::int32_t>(topLuminance) : peakLuminance;
    platform::log::plain("[HDR] Second build for peak %d cd/m2", secondPeak);
    return buildAndWrite(records, row, peakLuminances, secondPeak, systemGamma, patch);
}

}  // namespace tintor
