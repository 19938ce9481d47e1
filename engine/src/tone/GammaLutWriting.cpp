/*
 * Sends channel LUTs to the monitor with the writer for its scaler type, lets the monitor settle,
 * then polls until it reports them applied. On Realtek, prepareRealtekPostLut comes before
 * writeGammaLuts: it fills the ids that later decide on blending, and writes the default post LUT
 * where one is needed. Kest_VEDU_GammaCorrection_RGB is a separate path that converts 1024-entry
 * fractions and takes the scaler type from the global monitor interface. Failures of a writer or
 * of the poll come back as kLutTransferFailed.
 */
#include "tone/GammaLutWriting.h"

#include <vector>

#include "frame/RunStop.h"
#include "monitor/LutTransferCompletion.h"
#include "monitor/MonitorIds.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "color/GammaCode.h"
#include "tone/GammaTablePacking.h"

namespace tintor {
namespace gamma {
namespace {

constexpr int kStatusReads = 101;
constexpr long kRealtekSettleMilliseconds = 8000;
constexpr long kSettleMilliseconds = 5000;
constexpr std::int32_t kNoWriter = -14;

// Monitor 1 is not listed because writeRealtekNormal writes its default post LUT itself, just
// before the pre LUT.
bool needsDefaultPostLut(const RealtekIds& ids) {
    switch (ids.monitorId) {
        case 17: case 22: case 38: case 39: case 40: case 46: return true;
        default: return ids.extendedId == 20;
    }
}

// Close to the list in needsDefaultPostLut but not the same: monitor 1 blends, while monitor 46
// gets the default post LUT without blending.
bool blendsPreLut(std::uint32_t monitorId, const RealtekIds& ids) {
    switch (monitorId) {
        case 1: case 17: case 22: case 38: case 39: case 40: return true;
        default: return ids.extendedId == 20;
    }
}

// The default post LUT, then its verification (traced in the normal sequence).
std::int32_t writeDefaultPostLutAndWait(bool traced) {
    if (Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek() != 0) return kLutTransferFailed;
    // The wait and the poll finish before this returns, so the next LUT is sent only after the
    // monitor has confirmed this one.
    frame::waitMilliseconds(kRealtekSettleMilliseconds);
    if (traced) platform::log::plain("=========== Normal: Start Gamma transfer Verification ===========");
    if (pollGammaTransfer() != 0) return kLutTransferFailed;
    if (traced) platform::log::plain("=========== Normal: Complete Gamma transfer Verification ===========");
    return 0;
}

std::int32_t writeRealtekNormal(std::int32_t gammaCode, LutSet& post, const RealtekIds& ids) {
    platform::log::plain("=========== Normal: Write Post Gamma LUT - Started ===========");
    // 0 matches no listed monitor, so if the call below stores no id, extendedId alone decides on
    // blending.
    std::uint32_t monitorId = 0;
    Kest_VEDU_GetMonitorID(&monitorId);
    if (monitorId == 1) {
        if (const std::int32_t result = writeDefaultPostLutAndWait(true); result != 0) return result;
    }
    const bool blend = blendsPreLut(monitorId, ids);
    platform::log::plain("=========== Normal: Write Pre Gamma LUT - Started ===========");
    // The pre LUT is not verified here; writeGammaLuts waits and polls after every successful
    // writer.
    return Kest_VEDU_WriteUnCompressedPreLUTData_Realtek(post.red.data(), post.green.data(), post.blue.data(),
                                                         static_cast<std::uint32_t>(gammaCode), blend) == 0
               ? 0
               : kLutTransferFailed;
}

std::int32_t writeRealtekDicom(std::int32_t gammaCode, LutSet& main) {
    platform::log::plain("=========== DICOM: Write Post Gamma LUT - Started ===========");
    if (Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek(main.red.data(), main.green.data(), main.blue.data(),
                                                               static_cast<std::uint32_t>(gammaCode)) != 0) {
        platform::log::plain("=========== DICOM: Write Post Gamma LUT - Failed ===========");
        return kLutTransferFailed;
    }
    platform::log::plain("=========== DICOM: Write Post Gamma LUT - Completed ===========");
    // This wait and poll come on top of those in writeGammaLuts, so a DICOM write on Realtek
    // settles for 8 seconds twice.
    frame::waitMilliseconds(kRealtekSettleMilliseconds);
    platform::log::plain("=========== DICOM: Start Gamma transfer Verification ===========");
    if (pollGammaTransfer() != 0) return kLutTransferFailed;
    platform::log::plain("=========== DICOM: Complete Gamma transfer Verification ===========");
    return 0;
}

using Writer = std::int32_t (*)(std::uint16_t*, std::uint16_t*, std::uint16_t*);

std::int32_t writeWith(Writer writer, LutSet& set) {
    return writer(set.red.data(), set.green.data(), set.blue.data()) == 0 ? 0 : kLutTransferFailed;
}

std::int32_t writeForScaler(std::int32_t scalerType, std::int32_t gammaCode, LutSet& main, LutSet& post,
                            const RealtekIds& ids) {
    // Only MStar and Realtek choose their path by gamma code. The Realtek normal path is also the
    // only one that sends `post`; all others send `main`.
    const bool isDicom = gammaCode == kGammaCodeDicom;
    switch (scalerType) {
        case kScalerMStar:
            return writeWith(isDicom ? Kest_VEDU_WriteUnCompressedLUTData_MStar : Kest_VEDU_WriteLUTData_MStar, main);
        case kScalerQuarnet: return writeWith(Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet, main);
        case kScalerRealtek: return isDicom ? writeRealtekDicom(gammaCode, main) : writeRealtekNormal(gammaCode, post, ids);
        case kScalerSTM: return writeWith(Kest_VEDU_WriteLUTData_STM, main);
        case kScalerNovatek:
        case kScalerNovatekUSB: return writeWith(Kest_VEDU_WriteLUTData_Novatek, main);
        case kScalerMStar20:
        case kScalerMStar21: return writeWith(Kest_VEDU_WriteUnCompressedLUTData_MStar, main);
        default: return kNoWriter;
    }
}

}  // namespace

std::int32_t pollGammaTransfer() {
    return monitor::pollGammaLutApplied(kStatusReads) == 0 ? 0 : kLutTransferFailed;
}

std::int32_t prepareRealtekPostLut(RealtekIds& ids) {
    // The ids are stored even when no default LUT is needed, since writeGammaLuts takes them as
    // input.
    ids = monitor::readMonitorIds();
    return needsDefaultPostLut(ids) ? writeDefaultPostLutAndWait(false) : 0;
}

std::int32_t writeGammaLuts(std::int32_t scalerType, std::int32_t gammaCode, LutSet& main, LutSet& post,
                            const RealtekIds& ids) {
    // A failed or missing writer returns at once, without the settle time or the poll.
    if (const std::int32_t result = writeForScaler(scalerType, gammaCode, main, post, ids); result != 0) {
        return result;
    }
    frame::waitMilliseconds(scalerType == kScalerRealtek ? kRealtekSettleMilliseconds : kSettleMilliseconds);
    platform::log::plain("=========== Normal: Start Gamma transfer Verification ===========");
    if (pollGammaTransfer() != 0) return kLutTransferFailed;
    platform::log::plain("=========== Normal: Complete Gamma transfer Verification ===========");
    return 0;
}

}  // namespace gamma

extern "C" std::int32_t Kest_VEDU_GammaCorrection_RGB(const double* red, const double* green, const double* blue,
                                                      const double*, const double*, const double*, double) {
    constexpr std::size_t kEntries = 1024;
    if (red == nullptr || green == nullptr || blue == nullptr) return gamma::kNoWriter;
    // All three channels are converted before anything is sent, so a value that cannot be
    // converted leaves the monitor's LUTs as they were.
    std::vector<std::uint16_t> channels[3];
    const double* sources[3] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
        channels[c].resize(kEntries);
        for (std::size_t k = 0; k < kEntries; ++k) {
            // Scales the fractions to the full 16-bit range, 1.0 becoming 65535.
            const auto value = platform::truncateClamped<std::uint16_t>(sources[c][k] * 65535.0);
            if (!value) return gamma::kNoWriter;
            channels[c][k] = *value;
        }
    }
    gamma::Writer writer = nullptr;
    switch (m_stMonitorInterface.nScalerType) {
        case kScalerRealtek: writer = Kest_VEDU_WriteLUTData_RealTek; break;
        case kScalerSTM: writer = Kest_VEDU_WriteLUTData_STM; break;
        case kScalerNovatek:
        case kScalerNovatekUSB: writer = Kest_VEDU_WriteLUTData_Novatek; break;
        // These types leave the writer null: nothing is sent for them, but the wait and the poll
        // below still run. Other unlisted types return kNoWriter.
        case kScalerMStar:
        case kScalerQuarnet:
        case kScalerMStar20:
        case kScalerMStar21: break;
        default: return gamma::kNoWriter;
    }
    if (writer != nullptr && writer(channels[0].data(), channels[1].data(), channels[2].data()) != 0) {
        return kLutTransferFailed;
    }
    // The settle time here is 5 seconds for every scaler type, Realtek included.
    frame::waitMilliseconds(gamma::kSettleMilliseconds);
    return gamma::pollGammaTransfer();
}

}  // namespace tintor
