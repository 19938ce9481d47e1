/*
 * Writes one channel of a compressed gamma LUT and, if present, its extra stream. Both phases have
 * the same shape: header, length, data and checksum, with commandWithAcknowledgement sending each
 * word and waiting until the monitor is no longer busy. The second phase reuses the first header
 * with one more flag, and starts only after the first checksum was acknowledged. The first failure
 * ends the call.
 */
#include <array>

#include "frame/RunStop.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"

// The STM transfer: one channel per call; the compressed stream, then, when the
// channel has one, the extra stream with its five parameters. Every command
// word is followed by the acknowledgement poll.
namespace tintor {
namespace {

constexpr long kAfterStreamMilliseconds = 300;
constexpr long kStmAfterChannelMilliseconds = 100;
constexpr std::int32_t kChannelsPerTable = 3;
constexpr std::int32_t kLastChannel = 5;
constexpr std::uint16_t kExtraStreamFlag = 32;
constexpr std::uint16_t kSecondPhaseFlag = 128;
constexpr std::uint32_t kParameterCount = 5;

// The acknowledgement takes at least 2050 ms even when the monitor answers at once, so the three
// words of a phase cost over 6 seconds. The status value is not needed here, because the poll has
// already judged it.
std::int32_t commandWithAcknowledgement(std::int32_t word) {
    const std::int32_t written = Kest_VEDU_SetGammaLUT_STM(word);
    if (written != kMonitorOk) return written;
    std::uint32_t status = 0;
    return Kest_VEDU_GetGammaChecksum(&status);
}

// Channels 0 to 2 give 1, 9 and 17, and channels 3 to 5 give 4, 12 and 20. Channel 4 with an extra
// stream is 4 + 8 + 32 = 44.
std::uint16_t headerWord(std::int32_t channel, bool hasExtraStream) {
    const int base = channel < kChannelsPerTable ? 1 : 4;
    return static_cast<std::uint16_t>(base + 8 * (channel % kChannelsPerTable) +
                                      (hasExtraStream ? kExtraStreamFlag : 0));
}

// The result stays within 8 bits, since only bytes are combined: 0x12 and 0x34 give 0x26.
std::uint16_t xorOfBytes(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint16_t checksum = 0;
    for (std::uint32_t i = 0; i < count; ++i) checksum ^= bytes[i];
    return checksum;
}

std::int32_t sendExtraStream(std::uint16_t header, std::uint16_t* extra, std::uint32_t extraCount,
                             std::array<std::uint16_t, kParameterCount> parameters) {
    // Adds 128 to the first header, so 44 becomes 172.
    std::int32_t result = commandWithAcknowledgement(header + kSecondPhaseFlag);
    if (result != kMonitorOk) return result;
    // The length covers both blocks that follow: 10 extra words are announced as 15.
    result = commandWithAcknowledgement(static_cast<std::int32_t>(extraCount + kParameterCount));
    if (result != kMonitorOk) return result;
    // The parameters go out as a block of their own ahead of the extra words, in the order of the
    // array.
    result = Kest_VEDU_SendLUTData(parameters.data(), kParameterCount, kBlockWidthWords);
    if (result != kMonitorOk) return result;
    result = Kest_VEDU_SendLUTData(extra, extraCount, kBlockWidthWords);
    if (result != kMonitorOk) return result;
    // One checksum spans parameters and extra words, taken over 16-bit words and not over bytes as
    // in the first phase.
    std::uint16_t checksum = 0;
    for (const std::uint16_t parameter : parameters) checksum ^= parameter;
    for (std::uint32_t i = 0; i < extraCount; ++i) checksum ^= extra[i];
    return commandWithAcknowledgement(checksum);
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_STM(std::uint8_t* bytes, std::uint32_t byteCount,
                                                      std::uint16_t* extra, std::uint32_t extraCount,
                                                      std::uint16_t spanStart, std::uint16_t spanEnd,
                                                      std::uint16_t mode, std::uint16_t spanEntries,
                                                      std::uint16_t endValue, std::int32_t channel) {
    // Refused before any word is sent. A null extra is accepted as long as extraCount is 0.
    if (bytes == nullptr || (extraCount > 0 && extra == nullptr) || channel < 0 || channel > kLastChannel) {
        return kLutTransferFailed;
    }
    const std::uint16_t header = headerWord(channel, extraCount > 0);
    std::int32_t result = commandWithAcknowledgement(header);
    if (result != kMonitorOk) return result;
    result = commandWithAcknowledgement(static_cast<std::int32_t>(byteCount));
    if (result != kMonitorOk) return result;
    result = Kest_VEDU_SendLUTData(bytes, byteCount, kBlockWidthBytes);
    if (result != kMonitorOk) return result;
    frame::waitMilliseconds(kAfterStreamMilliseconds);
    result = commandWithAcknowledgement(xorOfBytes(bytes, byteCount));
    if (result != kMonitorOk) return result;
    if (extraCount > 0) {
        // The order in these braces is the order in which the monitor receives the parameters.
        result = sendExtraStream(header, extra, extraCount, {spanStart, spanEnd, mode, spanEntries, endValue});
        if (result != kMonitorOk) return result;
    }
    frame::waitMilliseconds(kStmAfterChannelMilliseconds);
    return kMonitorOk;
}

}  // namespace tintor
