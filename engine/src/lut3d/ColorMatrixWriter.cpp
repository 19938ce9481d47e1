/*
 * Sends a colour matrix to the monitor as a series of single words and waits until the monitor
 * reports it applied. The exported writers check their input and then hand their values, with a
 * route of registers and waits, to sendMatrix, which runs the shared protocol. A call blocks for
 * all its waits, and a failed transfer is not resumed: the next call starts again from the start
 * word.
 */
#include "lut3d/ColorMatrixWriter.h"

#include <algorithm>
#include <span>

#include "frame/RunStop.h"
#include "lut3d/GamutMatrixEncoding.h"
#include "lut3d/GamutRecords.h"
#include "monitor/ColorMatrixWords.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr std::uint32_t kStatusRejected = 1;
constexpr std::uint32_t kStatusApplied = 2;
constexpr int kStatusRetries = 100;
constexpr long kStatusRetryWaitMs = 50;

// The register pair a matrix travels through and the waits of its protocol.
struct MatrixRoute {
    // For both functions a result other than 0 means failure.
    std::int32_t (*send)(std::int32_t word);
    std::int32_t (*readStatus)(std::uint32_t* status);
    long waitAfterValueMs;
    long waitBeforeStatusMs;
    long waitBeforePollingMs;
};

constexpr MatrixRoute kColorMatrixRoute{Kest_VEDU_SetColorMatrix, Kest_VEDU_GetColorMatrix, 0, 0, 1000};
constexpr MatrixRoute kRealtekRoute{Kest_VEDU_SetColorMatrix, Kest_VEDU_GetColorMatrix, 500, 500, 3000};
constexpr MatrixRoute kFlashRoute{Kest_VEDU_SetColorMatrixToFlash_NVT, Kest_VEDU_GetColorMatrixToFlash_NVT, 0, 0,
                                  1000};

std::int32_t sendMatrix(std::span<const std::uint16_t> values, const MatrixRoute& route) {
    // Remembers a loss while the sequence goes on to its end. In the lines below the send stands
    // left of the ||, so it still runs after a loss; swapping the operands would skip the
    // remaining words.
    bool wordLost = route.send(0) != 0;
    wordLost = route.send(static_cast<std::int32_t>(values.size())) != 0 || wordLost;
    for (const std::uint16_t value : values) {
        wordLost = route.send(value) != 0 || wordLost;
        if (route.waitAfterValueMs > 0) frame::waitMilliseconds(route.waitAfterValueMs);
    }
    // The checksum covers the values alone, not the start word or the count.
    if (route.send(matrixChecksum(values)) != 0) {
        platform::log::plain("colour matrix: the checksum was not taken");
        return kGamutMatrixRejected;
    }
    if (route.waitBeforeStatusMs > 0) frame::waitMilliseconds(route.waitBeforeStatusMs);

    std::uint32_t status = 0;
    if (const std::int32_t result = route.readStatus(&status); result != 0) return result;
    if (status == kStatusRejected) {
        platform::log::plain("colour matrix: rejected by the monitor");
        return kGamutMatrixRejected;
    }
    // Tested after the first status read, so a failed read or a rejection is reported ahead of a
    // lost word.
    if (wordLost) {
        // The monitor cannot hold the matrix that was meant: a word of it is missing.
        platform::log::plain("colour matrix: a word was not taken");
        return kGamutMatrixRejected;
    }
    frame::waitMilliseconds(route.waitBeforePollingMs);
    // The waits between reads add up to 100 times 50 ms, about 5 s on top of waitBeforePollingMs:
    // about 6 s for a route that waits 1000 ms and 8 s for one that waits 3000 ms.
    for (int retries = 0;; ++retries) {
        if (route.readStatus(&status) != 0) return kGamutMappingFailed;
        if (status == kStatusApplied) return 0;
        if (retries == kStatusRetries) {
            platform::log::plain("colour matrix: the monitor never reported it applied [%u]", status);
            return kGamutMappingFailed;
        }
        frame::waitMilliseconds(kStatusRetryWaitMs);
    }
}

}  // namespace

std::int32_t WriteColorMatrix(const std::uint16_t* values) {
    if (values == nullptr) return kGamutMappingFailed;
    // The pointer carries no length, so the caller must supply at least nine readable values.
    const std::span<const std::uint16_t, 9> words(values, 9);
    if (std::all_of(words.begin(), words.end(), [](std::uint16_t value) { return value == 0; })) {
        return kGamutMappingFailed;
    }
    return sendMatrix(words, kColorMatrixRoute);
}

std::int32_t WriteColorMatrix_Realtek(const std::uint16_t* values) {
    if (values == nullptr) return kGamutMappingFailed;
    // Takes eighteen values from the pointer. At 500 ms after each, sending them alone waits 9 s.
    return sendMatrix(std::span<const std::uint16_t, 18>(values, 18), kRealtekRoute);
}

std::int32_t WriteColorMatrixToFlash_NVT(const std::uint16_t* values) {
    if (values == nullptr) return kGamutMappingFailed;
    return sendMatrix(std::span<const std::uint16_t, 9>(values, 9), kFlashRoute);
}

std::int32_t gamutResultOfWrite(std::int32_t writerResult) {
    if (writerResult == 0 || writerResult == kGamutMatrixRejected) return writerResult;
    return kGamutMappingFailed;
}

}  // namespace tintor
