/*
 * Sends prepared gamma-LUT frames to the monitor, one channel after another, in the way the given
 * layout describes. writeBlockFrames checks every frame it is going to send before the first word
 * leaves; writeChannel then sends each frame, using sendWord for header, length and checksum and
 * sendData for the block between them. The first result other than kMonitorOk ends the whole
 * transfer and goes back to the caller, so the channels after it are not sent.
 */
#include "monitor/LutTransferBlocks.h"

#include <array>
#include <vector>

#include "frame/RunStop.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor::monitor {
namespace {

constexpr std::uint16_t kLargestByte = 0xFF;
const char* const kChannelNames[] = {"Red", "Green", "Blue"};

// A layout holds 0 for a step without a wait, and such a step makes no wait call at all.
void pause(long milliseconds) {
    if (milliseconds > 0) frame::waitMilliseconds(milliseconds);
}

void logStep(const BlockTransferLayout& layout, std::size_t channel, const char* step) {
    if (layout.logName == nullptr) return;
    platform::log::plain("[%s] Write Gamma LUT - %s - %s ==========================================",
                         layout.logName, kChannelNames[channel], step);
}

// Kest_VEDU_SetGammaLUT and the status read contain 50 ms settle waits of their own. Both waits
// here come on top, so a layout with 0 still leaves pauses between words.
std::int32_t sendWord(std::uint16_t word, long waitAfterWord, long waitAfterStatus) {
    std::int32_t result = Kest_VEDU_SetGammaLUT(word);
    if (result != kMonitorOk) return result;
    pause(waitAfterWord);
    result = readGammaLutAcceptance();
    if (result != kMonitorOk) return result;
    pause(waitAfterStatus);
    return kMonitorOk;
}

// The data words 2 to n - 2 as the block the layout sends.
std::int32_t sendData(const BlockTransferLayout& layout, const std::uint16_t* frame) {
    // Header, length and checksum are the three words left out: a frame of 35 words gives 32 data
    // words, at indices 2 to 33.
    const std::uint32_t dataWords = layout.frameWords - 3;
    std::vector<std::uint16_t> words(frame + 2, frame + 2 + dataWords);
    if (layout.appendsZeroDataWord) words.push_back(0);
    if (!layout.sendsLowBytes) {
        return Kest_VEDU_SendLUTData(words.data(), static_cast<std::uint32_t>(words.size()), kBlockWidthWords);
    }
    // Each word is narrowed to its low byte; fitsLayout has already refused frames where that
    // would lose bits.
    std::vector<std::uint8_t> bytes(words.begin(), words.end());
    return Kest_VEDU_SendLUTData(bytes.data(), static_cast<std::uint32_t>(bytes.size()), kBlockWidthBytes);
}

std::int32_t writeChannel(const BlockTransferLayout& layout, const std::uint16_t* frame, std::size_t channel) {
    const BlockTransferWaits& waits = layout.waits;
    logStep(layout, channel, "Header");
    const std::uint16_t header = layout.redFrameOnly ? layout.headerOverride : frame[0];
    std::int32_t result = sendWord(header, waits.afterHeader, waits.afterHeaderStatus);
    if (result != kMonitorOk) return result;
    logStep(layout, channel, "Length");
    result = sendWord(frame[1], waits.afterLength, waits.afterLengthStatus);
    if (result != kMonitorOk) return result;
    if (channel == 0) pause(waits.beforeRedData);
    logStep(layout, channel, "Data");
    result = sendData(layout, frame);
    if (result != kMonitorOk) return result;
    pause(waits.afterData);
    logStep(layout, channel, "Checksum");
    return sendWord(frame[layout.frameWords - 1], waits.afterChecksum, waits.afterChecksumStatus);
}

// A low-byte block cannot carry a data word above 255; such a frame is refused
// rather than sent with its words cut.
bool fitsLayout(const BlockTransferLayout& layout, const std::uint16_t* frame) {
    if (!layout.sendsLowBytes) return true;
    // Stops before the checksum at frameWords - 1, which goes out as a full word, like header and
    // length, and may exceed 255.
    for (std::uint32_t i = 2; i + 1 < layout.frameWords; ++i) {
        if (frame[i] > kLargestByte) return false;
    }
    return true;
}

}  // namespace

std::int32_t writeBlockFrames(const BlockTransferLayout& layout, std::uint16_t* red, std::uint16_t* green,
                              std::uint16_t* blue, std::uint32_t words) {
    const std::array<const std::uint16_t*, 3> frames{red, green, blue};
    // With redFrameOnly, green and blue are neither checked nor read, so they may be null.
    const std::size_t channels = layout.redFrameOnly ? 1 : 3;
    if (words < layout.frameWords) {
        platform::log::plain("=========== LUT frame of %u words refused: %u needed ===========", words,
                             layout.frameWords);
        return kLutTransferFailed;
    }
    // A separate pass ahead of the sending loop, so that a bad blue frame is found before red has
    // been written to the monitor.
    for (std::size_t channel = 0; channel < channels; ++channel) {
        if (frames[channel] == nullptr || !fitsLayout(layout, frames[channel])) {
            platform::log::plain("=========== LUT frame refused: a data word does not fit the block ===========");
            return kLutTransferFailed;
        }
    }
    for (std::size_t channel = 0; channel < channels; ++channel) {
        const std::int32_t result = writeChannel(layout, frames[channel], channel);
        if (result != kMonitorOk) return result;
        pause(layout.waits.afterChannel);
        if (channel == 0) pause(layout.waits.afterRedChannel);
    }
    if (layout.completionLog != nullptr) platform::log::plain("%s", layout.completionLog);
    return kMonitorOk;
}

}  // namespace tintor::monitor
