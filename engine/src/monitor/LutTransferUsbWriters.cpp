/*
 * Binds each exported USB writer to a constant layout and leaves the transfer itself to
 * monitor::writeBlockFrames. The layouts differ in frame length, data width, log texts and waits,
 * so a change in timing or size for one monitor type belongs in its constant and not in the shared
 * code. Each writer passes its arguments on unchanged and returns the shared function's result;
 * words is the length available in each frame and may be larger than the layout needs.
 */
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferBlocks.h"
#include "monitor/Registers.h"

// The USB block writers: one frame layout and set of waits each.
namespace tintor {
namespace {

using monitor::BlockTransferLayout;
using monitor::BlockTransferWaits;

// Keeps the defaults: 300 ms after the data, 100 ms after each channel and no other wait.
constexpr BlockTransferWaits kShortWaits{};

constexpr BlockTransferWaits kMStarCompressedWaits = [] {
    BlockTransferWaits waits;
    // Applies to the red channel alone, between the status read of its length and its data block.
    waits.beforeRedData = 300;
    return waits;
}();

// One second after every word and status read, three after the data.
constexpr BlockTransferWaits kRealtekPostWaits = [] {
    BlockTransferWaits waits;
    waits.afterHeader = waits.afterHeaderStatus = waits.afterLength = waits.afterLengthStatus = 1000;
    waits.afterChecksum = waits.afterChecksumStatus = 1000;
    waits.afterData = 3000;
    // Replaces the default of 100 ms, so the next header follows directly on the wait after the
    // checksum status. The waits of one channel add up to 6 x 1000 + 3000 = 9000 ms.
    waits.afterChannel = 0;
    return waits;
}();

constexpr BlockTransferWaits kRealtekOcgWaits = [] {
    BlockTransferWaits waits = kRealtekPostWaits;
    // With afterChannel at 0, this is the one extra pause between channels: it comes after red and
    // not after green or blue.
    waits.afterRedChannel = 1000;
    return waits;
}();

constexpr BlockTransferWaits kRealtekPreWaits = [] {
    BlockTransferWaits waits = kRealtekPostWaits;
    // Header, header status and length keep 1000 ms each; the four later waits are 3000 ms each,
    // so the single frame takes 15 seconds of waits.
    waits.afterLengthStatus = waits.afterChecksum = waits.afterChecksumStatus = 3000;
    return waits;
}();

// Sent in place of word 0 of the red frame. The other layouts hold 0 as their override, which is
// not used because their redFrameOnly is false.
constexpr std::uint16_t kRealtekPreHeader = 25;

// The fields are set by position, and swapping the two neighbouring flags sendsLowBytes and
// redFrameOnly would still compile. This layout sends its 32 data words as 32 bytes, so a data
// word above 255 makes the transfer fail before anything is sent.
constexpr BlockTransferLayout kNovatekUsb{nullptr, 35, true, false, 0, false, kShortWaits};
// Three words of each frame are not data: 131 words carry 128 data words, and the uncompressed
// 1027 carry 1024.
constexpr BlockTransferLayout kMStarUsb{nullptr, 131, false, false, 0, false, kMStarCompressedWaits};
constexpr BlockTransferLayout kMStarUsbUncompressed{nullptr, 1027, false, false, 0, false, kShortWaits};
// A log name without a completion text: each step is logged, but the end of the transfer is not.
constexpr BlockTransferLayout kQuarnet{"MSTAR_Quarnet USB", 35, false, false, 0, false, kShortWaits};
constexpr BlockTransferLayout kQuarnetUncompressed{"MSTAR_Quarnet USB", 259, false, false, 0, false, kShortWaits};
// 1028 words leave 1025 data words for the block.
constexpr BlockTransferLayout kRealtekOcg{
    "Realtek USB", 1028, false, false, 0, false, kRealtekOcgWaits,
    "[Realtek USB] Write Post Gamma (OCG Mode) completed =========================================="};
constexpr BlockTransferLayout kRealtekPcm{
    "Realtek USB", 1094, false, false, 0, false, kRealtekPostWaits,
    "[Realtek USB] Write Post LUT (PCM Mode) completed =========================================="};
// The block has 130 words: 132 - 3 = 129 from the frame, plus the appended 0. The last word of the
// frame is still sent afterwards as the checksum.
constexpr BlockTransferLayout kRealtekPre{
    "Realtek USB", 132, false, true, kRealtekPreHeader, true, kRealtekPreWaits,
    "[Realtek USB] Write Pre LUT Completed =========================================="};

}  // namespace

// Each of the three frames must be non-null and hold at least 35 words, otherwise
// kLutTransferFailed comes back and the monitor receives nothing.
extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_Novatek_USB(std::uint16_t* red, std::uint16_t* green,
                                                              std::uint16_t* blue, std::uint32_t words) {
    return monitor::writeBlockFrames(kNovatekUsb, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar_USB(std::uint16_t* red, std::uint16_t* green,
                                                            std::uint16_t* blue, std::uint32_t words) {
    return monitor::writeBlockFrames(kMStarUsb, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB(std::uint16_t* red, std::uint16_t* green,
                                                                        std::uint16_t* blue, std::uint32_t words) {
    return monitor::writeBlockFrames(kMStarUsbUncompressed, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar_USB_Quarnet(std::uint16_t* red, std::uint16_t* green,
                                                                    std::uint16_t* blue, std::uint32_t words) {
    return monitor::writeBlockFrames(kQuarnet, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_UncompressedLUT_MStar_USB_Quarnet(std::uint16_t* red,
                                                                                std::uint16_t* green,
                                                                                std::uint16_t* blue,
                                                                                std::uint32_t words) {
    return monitor::writeBlockFrames(kQuarnetUncompressed, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Post_Gamma_UncompressedLUT_OCGMode_Realtek_USB(std::uint16_t* red,
                                                                                       std::uint16_t* green,
                                                                                       std::uint16_t* blue,
                                                                                       std::uint32_t words) {
    return monitor::writeBlockFrames(kRealtekOcg, red, green, blue, words);
}

extern "C" std::int32_t Kest_VEDU_Write_Post_Gamma_UncompressedLUT_PCMMode_Realtek_USB(std::uint16_t* red,
                                                                                       std::uint16_t* green,
                                                                                       std::uint16_t* blue,
                                                                                       std::uint32_t words) {
    return monitor::writeBlockFrames(kRealtekPcm, red, green, blue, words);
}

// Only red is sent, and its first word is replaced by kRealtekPreHeader. Green and blue are not
// read, so they may be null.
extern "C" std::int32_t Kest_VEDU_Write_Pre_Gamma_UncompressedLUT_Realtek_USB(std::uint16_t* red,
                                                                              std::uint16_t* green,
                                                                              std::uint16_t* blue,
                                                                              std::uint32_t words) {
    return monitor::writeBlockFrames(kRealtekPre, red, green, blue, words);
}

}  // namespace tintor
