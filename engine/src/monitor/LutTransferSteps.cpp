/*
 * Provides the low-level steps that the LUT writers chain together. Command words and status reads
 * go through the opcode functions, mostly with settle waits built in, while data blocks are handed
 * to application callbacks. A command step reports only whether the register access worked;
 * whether the monitor rejected the word shows in a separate status read, which
 * readGammaLutAcceptance turns into an error. The LUT block senders also keep the shared flag
 * g_bBlockToChangeProgressBar set while their callback runs.
 */
#include "monitor/LutTransferSteps.h"

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

namespace tintor {
namespace {

constexpr long kGammaLutSettleMilliseconds = 50;
constexpr long k3DLutSettleMilliseconds = 100;
constexpr long kAcknowledgementFirstWaitMilliseconds = 2000;
constexpr long kAcknowledgementPollMilliseconds = 50;
constexpr int kAcknowledgementRepeatedReads = 100;

// These four scaler types send gamma-LUT blocks through pfnWriteLUTDataRealTek; any other type
// falls through to pfnWriteLUTData.
bool usesRealtekBlockCallback(std::int32_t scalerType) {
    return scalerType == kScalerRealtek || scalerType == kScalerQuarnet || scalerType == kScalerMStar20 ||
           scalerType == kScalerMStar21;
}

// An empty optional does not equal 0, so a call that brought no result counts as a failure, just
// like a nonzero return.
std::int32_t blockResult(const std::optional<int>& result) {
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

std::int32_t readStatus(std::int32_t opcode, std::uint32_t* status) {
    std::uint16_t current = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(opcode, &current, nullptr);
    // Stored even when the read failed, so a caller has to check the result before using the
    // value.
    if (status != nullptr) *status = current;
    return result;
}

// A command word, then a read-back of the register whose result counts.
std::int32_t writeAndReadBack(std::int32_t opcode, std::uint32_t word, long settleMilliseconds) {
    // Only the low 16 bits go out: 0x1C001 would be sent as 0xC001.
    const std::int32_t written = Kest_VEDU_SetOpcodeVal(opcode, static_cast<std::uint16_t>(word & 0xFFFF));
    if (written != kMonitorOk) return written;
    frame::waitMilliseconds(settleMilliseconds);
    // The value read is discarded, so a status of 1 does not show here. The block and 3D writers
    // make a status read of their own afterwards.
    const std::int32_t readBack = readStatus(opcode, nullptr);
    frame::waitMilliseconds(settleMilliseconds);
    return readBack;
}

}  // namespace

namespace monitor {

ProgressBarBlock::ProgressBarBlock() : m_bWasBlocked(g_bBlockToChangeProgressBar) {
    g_bBlockToChangeProgressBar = true;
}

// Putting back the saved value instead of false lets these objects nest: when an inner one ends,
// the flag stays set for the outer one.
ProgressBarBlock::~ProgressBarBlock() {
    g_bBlockToChangeProgressBar = m_bWasBlocked;
}

std::int32_t readGammaLutAcceptance() {
    std::uint32_t status = 0;
    const std::int32_t result = Kest_VEDU_GetGammaLUT(&status);
    if (result != kMonitorOk) return result;
    return status == kLutStatusRejected ? kLutTransferError : kMonitorOk;
}

}  // namespace monitor

// The register code comes from m_stMonitorInterface, whereas the status read in
// Kest_VEDU_GetGammaLUT uses the fixed vcp::kGammaLut.
extern "C" std::int32_t Kest_VEDU_SetGammaLUT(std::uint32_t word) {
    return writeAndReadBack(m_stMonitorInterface.wGammaLUTCode, word, kGammaLutSettleMilliseconds);
}

extern "C" std::int32_t Kest_VEDU_GetGammaLUT(std::uint32_t* status) {
    const std::int32_t result = readStatus(vcp::kGammaLut, status);
    // Runs after a failed read too. Each call therefore takes at least 50 ms, in addition to any
    // wait a polling caller makes.
    frame::waitMilliseconds(kGammaLutSettleMilliseconds);
    return result;
}

// Has no settle wait and no read-back; the STM writer follows each word with
// Kest_VEDU_GetGammaChecksum, which does the waiting.
extern "C" std::int32_t Kest_VEDU_SetGammaLUT_STM(std::int32_t word) {
    return Kest_VEDU_SetOpcodeVal(vcp::kGammaLut, static_cast<std::uint16_t>(word & 0xFFFF));
}

// Waits 2 seconds, then reads up to 101 times (one read and 100 repeats) with 50 ms between reads,
// so a busy monitor is given up after about 7 seconds plus the time of the reads. Any status other
// than 1 ends the poll as a success, 0 included, and a failed read ends it at once. The status
// pointer may be null; otherwise it receives the value of the latest read.
extern "C" std::int32_t Kest_VEDU_GetGammaChecksum(std::uint32_t* status) {
    frame::waitMilliseconds(kAcknowledgementFirstWaitMilliseconds);
    for (int read = 0; read <= kAcknowledgementRepeatedReads; ++read) {
        std::uint32_t current = 0;
        const std::int32_t result = readStatus(vcp::kGammaLut, &current);
        if (status != nullptr) *status = current;
        if (result != kMonitorOk) return result;
        if (current != kLutStatusRejected) {
            frame::waitMilliseconds(kAcknowledgementPollMilliseconds);
            return kMonitorOk;
        }
        if (read < kAcknowledgementRepeatedReads) frame::waitMilliseconds(kAcknowledgementPollMilliseconds);
    }
    platform::log::plain("=========== Kest_VEDU_GetGammaChecksum(): the monitor stayed busy ===========");
    return kLutTransferFailed;
}

extern "C" std::int32_t Kest_VEDU_Set3DLUT(std::uint32_t word) {
    return writeAndReadBack(vcp::k3DLut, word, k3DLutSettleMilliseconds);
}

extern "C" std::int32_t Kest_VEDU_Get3DLUT(std::uint32_t* status) {
    const std::int32_t result = readStatus(vcp::k3DLut, status);
    frame::waitMilliseconds(k3DLutSettleMilliseconds);
    return result;
}

extern "C" std::int32_t Kest_VEDU_SendLUTData(void* data, std::uint32_t length, std::uint16_t width) {
    monitor::ProgressBarBlock block;
    const int elements = static_cast<int>(length);
    if (usesRealtekBlockCallback(m_stMonitorInterface.nScalerType)) {
        platform::log::plain("=========== Call Send Gamma LUT for Realtek / MStar Quarnet");
        return blockResult(frame::callApplication(&S_MCC_CALLBACKS::pfnWriteLUTDataRealTek, data, elements, width));
    }
    platform::log::plain("=========== Call Normal Send Gamma LUT");
    return blockResult(frame::callApplication(&S_MCC_CALLBACKS::pfnWriteLUTData, data, elements, width));
}

extern "C" std::int32_t Kest_VEDU_SendFull3DLUTData(void* data, std::uint32_t length, std::uint16_t width) {
    monitor::ProgressBarBlock block;
    return blockResult(
        frame::callApplication(&S_MCC_CALLBACKS::pfnWrite3DLUTData, data, static_cast<int>(length), width));
}

extern "C" std::int32_t Kest_VEDU_SendSingle3DLUTData(void* data, std::uint32_t length, std::uint16_t width) {
    monitor::ProgressBarBlock block;
    return blockResult(frame::callApplication(&S_MCC_CALLBACKS::pfnWrite3DLUTSingleChannelData, data,
                                              static_cast<int>(length), width));
}

// Unlike the LUT block senders, this function and the HLG one leave the progress-bar flag as it is
// while the callback runs.
extern "C" std::int32_t Kest_VEDU_SEND_HDR_PQ_DATA(std::uint8_t* data, std::uint32_t length, std::int32_t width) {
    return blockResult(frame::callApplication(&S_MCC_CALLBACKS::pfnSendDataForHDRPQ, static_cast<void*>(data),
                                              static_cast<int>(length), width));
}

extern "C" std::int32_t Kest_VEDU_SEND_HDR_HLG_DATA(std::uint8_t* data, std::uint32_t length,
                                                    std::int32_t width) {
    return blockResult(frame::callApplication(&S_MCC_CALLBACKS::pfnSendDataForHDRHLG, static_cast<void*>(data),
                                              static_cast<int>(length), width));
}

}  // namespace tintor
