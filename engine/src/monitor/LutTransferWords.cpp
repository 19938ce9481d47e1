/*
 * Sends the red, green and blue frames in that order, one register command per 16-bit word, and
 * stops at the first failure without undoing the words already sent. The three exported functions
 * share one path and differ only in whether a 300 ms pause follows the data words.
 */
#include <array>

#include "frame/RunStop.h"
#include "monitor/LutTransfer.h"
#include "monitor/LutTransferSteps.h"
#include "monitor/Registers.h"

// Word-by-word transfers: every frame word is its own command on the gamma-LUT
// register; the status is read after the header, the length and the checksum.
namespace tintor {
namespace {

constexpr long kAfterDataWordMilliseconds = 300;
constexpr long kWordsAfterChannelMilliseconds = 100;
constexpr std::uint32_t kSmallestFrame = 3;  // header, length, checksum

// Returns the first failing status at once, whether it came from the write or from the status read
// after it.
std::int32_t writeChannelWords(const std::uint16_t* frame, std::uint32_t words, bool waitsAfterDataWords) {
    for (std::uint32_t i = 0; i < words; ++i) {
        const std::int32_t written = Kest_VEDU_SetGammaLUT(frame[i]);
        if (written != kMonitorOk) return written;
        // With words = 5, indexes 0, 1 and 4 read the status, while 2 and 3 are data words. A
        // 3-word frame has no data words, so it never takes the 300 ms pause.
        const bool carriesStatus = i == 0 || i == 1 || i == words - 1;
        if (carriesStatus) {
            const std::int32_t accepted = monitor::readGammaLutAcceptance();
            if (accepted != kMonitorOk) return accepted;
        } else if (waitsAfterDataWords) {
            frame::waitMilliseconds(kAfterDataWordMilliseconds);
        }
    }
    return kMonitorOk;
}

std::int32_t writeWordByWord(std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue, std::uint32_t words,
                             bool waitsAfterDataWords) {
    const std::array<const std::uint16_t*, 3> frames{red, green, blue};
    // This must come before the loop, which dereferences the pointers; with words = 0 the last
    // index, words - 1, would also wrap around.
    if (words < kSmallestFrame || red == nullptr || green == nullptr || blue == nullptr) return kLutTransferFailed;
    for (const std::uint16_t* frame : frames) {
        const std::int32_t result = writeChannelWords(frame, words, waitsAfterDataWords);
        if (result != kMonitorOk) return result;
        // The pause follows blue as well, so a successful return comes at least 100 ms after the
        // last word.
        frame::waitMilliseconds(kWordsAfterChannelMilliseconds);
    }
    return kMonitorOk;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_RealTek(std::uint16_t* red, std::uint16_t* green,
                                                          std::uint16_t* blue, std::uint32_t words) {
    return writeWordByWord(red, green, blue, words, false);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_Novatek(std::uint16_t* red, std::uint16_t* green,
                                                          std::uint16_t* blue, std::uint32_t words) {
    return writeWordByWord(red, green, blue, words, true);
}

extern "C" std::int32_t Kest_VEDU_Write_Gamma_LUT_MStar(std::uint16_t* red, std::uint16_t* green,
                                                        std::uint16_t* blue, std::uint32_t words) {
    return writeWordByWord(red, green, blue, words, true);
}

}  // namespace tintor
