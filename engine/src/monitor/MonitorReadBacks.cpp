/*
 * Fetches stored tables, the colour matrix, the serial number and pixel values through application
 * callbacks, reducing each callback's answer to success or one failure code. One layer of
 * functions forwards to a single callback each. The layer above it works out byte lengths, narrows
 * the arguments to the callback's widths and calls the first layer. The 1D and 3D tables also pass
 * through readInBlocks, which splits them into short requests.
 */
#include "monitor/MonitorReadBacks.h"

#include <algorithm>

#include "frame/CallbackTable.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {
namespace {

// An empty optional does not compare equal to 0, so a callback that gave no result counts as a
// failure just like a non-zero answer.
std::int32_t callbackResult(const std::optional<int>& result) {
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

// Reads `items` items of `wordsPerItem` words in blocks of `itemsPerBlock`;
// `readBlock(start, count, destination)` reads one block.
template <class ReadBlock>
std::int32_t readInBlocks(std::uint16_t* buffer, std::int32_t items, std::int32_t itemsPerBlock,
                          std::int32_t wordsPerItem, ReadBlock readBlock) {
    // Block starts and byte counts are 16-bit on the wire.
    if (buffer == nullptr || items < 0 || items > 0xFFFF || itemsPerBlock * wordsPerItem * 2 > 0xFFFF) {
        return kRegisterCommandFailed;
    }
    SequenceResult result;
    for (std::int32_t start = 0; start < items; start += itemsPerBlock) {
        // The last block may be shorter: 256 items in blocks of 60 start at 0, 60, 120, 180 and
        // 240, and the last one asks for 16.
        const std::int32_t count = std::min(itemsPerBlock, items - start);
        // The start passed to the callback counts items, while the buffer offset counts words:
        // item 20 of a 3D table lands at word 60. The loop does not stop on a failed block, so the
        // buffer may be partly filled when the read fails.
        result << readBlock(static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(count),
                            buffer + static_cast<std::size_t>(start) * static_cast<std::size_t>(wordsPerItem));
    }
    return result.result();
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_GET_1D_LUT_DATA_FOR_TARGET_PICTUREMODE(std::uint16_t start, std::uint16_t count,
                                                                        std::uint16_t pictureModeValue,
                                                                        std::uint8_t lutKind, std::uint8_t channel,
                                                                        std::uint16_t* buffer,
                                                                        std::uint16_t* bytes) {
    // The length is dereferenced in the call below, so this test must come first. The data buffer
    // is passed on without a test here; the block reader checks it for its own callers.
    if (bytes == nullptr) return kRegisterCommandFailed;
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGet1DLUTData, start, count, pictureModeValue,
                                                 lutKind, channel, buffer, *bytes));
}

extern "C" std::int32_t Kest_VEDU_GET_3D_LUT_DATA_FOR_TARGET_PICTUREMODE(std::uint16_t start, std::uint16_t count,
                                                                        std::uint16_t pictureModeValue,
                                                                        std::uint16_t kind, std::uint16_t* buffer,
                                                                        std::uint16_t* bytes) {
    if (bytes == nullptr) return kRegisterCommandFailed;
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGet3DLUTData, start, count, pictureModeValue,
                                                 kind, buffer, *bytes));
}

// The matrix is requested whole, without a start or a count, so the byte length alone conveys its
// size.
extern "C" std::int32_t Kest_VEDU_GET_MATRIX_FOR_TARGET_PICTUREMODE(std::uint16_t pictureModeValue,
                                                                   std::uint16_t* buffer, std::uint16_t* bytes) {
    if (bytes == nullptr) return kRegisterCommandFailed;
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGetMatrix, pictureModeValue, buffer, *bytes));
}

extern "C" std::int32_t Kest_VEDU_GET_TONEMAPPINGTABLE_PICTUREMODE(std::uint16_t pictureModeValue,
                                                                  std::uint16_t tableKind, std::uint16_t clipPoint,
                                                                  std::uint16_t* buffer, std::uint16_t* bytes) {
    if (bytes == nullptr) return kRegisterCommandFailed;
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGetToneMapping, pictureModeValue, tableKind,
                                                 clipPoint, buffer, *bytes));
}

extern "C" std::int32_t Kest_VEDU_GET_MONITOR_SERIALNUMBER(void* buffer, std::uint16_t* length) {
    if (length == nullptr) return kRegisterCommandFailed;
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGetMonitorSerialNumber, buffer, *length));
}

// Here size is in bytes while count is in values: the pixel checker below passes 6 values and 12
// bytes.
extern "C" std::int32_t Kest_VEDU_GET_RGB_FOR_TARGET_PIXEL(std::uint16_t x, std::uint16_t y, std::uint16_t count,
                                                          std::uint16_t* buffer, std::uint64_t size) {
    return callbackResult(frame::callApplication(&S_MCC_CALLBACKS::pfnGetRGBValueOfTargetPixel, x, y, count, buffer,
                                                 static_cast<unsigned long>(size)));
}

// The picture mode is cut to 16 bits, and the channel and LUT kind to 8, so larger values lose
// their high bits: channel 257 would arrive as 1.
extern "C" std::int32_t Kest_VEDU_Get1DLUTforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                               std::uint32_t pictureModeValue, std::uint32_t channel,
                                                               std::int32_t lutKind) {
    return readInBlocks(buffer, entries, 60, 1, [&](std::uint16_t start, std::uint16_t count, std::uint16_t* into) {
        auto bytes = static_cast<std::uint16_t>(2 * count);
        return Kest_VEDU_GET_1D_LUT_DATA_FOR_TARGET_PICTUREMODE(
            start, count, static_cast<std::uint16_t>(pictureModeValue), static_cast<std::uint8_t>(lutKind),
            static_cast<std::uint8_t>(channel), into, &bytes);
    });
}

extern "C" std::int32_t Kest_VEDU_Get3DLUTforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                               std::uint32_t pictureModeValue) {
    return readInBlocks(buffer, entries, 20, 3, [&](std::uint16_t start, std::uint16_t count, std::uint16_t* into) {
        // Three 16-bit words make 6 bytes per entry, so a full block of 20 is 120 bytes.
        auto bytes = static_cast<std::uint16_t>(6 * count);
        return Kest_VEDU_GET_3D_LUT_DATA_FOR_TARGET_PICTUREMODE(
            start, count, static_cast<std::uint16_t>(pictureModeValue), 0, into, &bytes);
    });
}

extern "C" std::int32_t Kest_VEDU_GetMatrixforTargetPictureMode(std::uint16_t* buffer, std::int32_t entries,
                                                                std::uint32_t pictureModeValue) {
    // The limit keeps the byte count within 16 bits: 32767 entries give 65534 bytes, whereas 32768
    // would wrap to 0.
    if (buffer == nullptr || entries < 0 || entries > 0x7FFF) return kRegisterCommandFailed;
    auto bytes = static_cast<std::uint16_t>(2 * entries);
    return Kest_VEDU_GET_MATRIX_FOR_TARGET_PICTUREMODE(static_cast<std::uint16_t>(pictureModeValue), buffer, &bytes);
}

extern "C" std::int32_t Kest_VEDU_GetToneMappingTableforTargetPictureMode(std::uint16_t* buffer, std::uint32_t pairs,
                                                                         std::uint32_t clipPoint,
                                                                         std::uint32_t pictureModeValue) {
    // A pair takes two words, or 4 bytes, so the buffer must hold 2 * pairs words. The largest
    // count, 0x3FFF, gives 65532 bytes; one more would wrap to 0.
    if (buffer == nullptr || pairs > 0x3FFF) return kRegisterCommandFailed;
    auto bytes = static_cast<std::uint16_t>(4 * pairs);
    // The table kind is fixed at 4 here; callers that need another kind use the lower function
    // directly.
    return Kest_VEDU_GET_TONEMAPPINGTABLE_PICTUREMODE(static_cast<std::uint16_t>(pictureModeValue), 4,
                                                      static_cast<std::uint16_t>(clipPoint), buffer, &bytes);
}

extern "C" std::int32_t Kest_VEDU_GetMonitorSerialNumber(unsigned char* buffer, unsigned char* length) {
    if (length == nullptr) return kRegisterCommandFailed;
    // The callback works with a 16-bit length while the caller's is 8-bit. On the way back the
    // value is capped, so 300 would become 255 instead of wrapping to 44. The length is written
    // back even when the read fails.
    std::uint16_t bytes = *length;
    const std::int32_t result = Kest_VEDU_GET_MONITOR_SERIALNUMBER(buffer, &bytes);
    *length = static_cast<unsigned char>(std::min<std::uint16_t>(bytes, 0xFF));
    return result;
}

extern "C" std::int32_t Kest_VEDU_GetPixelChecker(std::uint16_t x, std::uint16_t y, std::uint16_t* value1,
                                                  std::uint16_t* value2, std::uint16_t* value3,
                                                  std::uint16_t* value4, std::uint16_t* value5,
                                                  std::uint16_t* value6) {
    // Reading into a local array first is what keeps the caller's outputs unchanged when the
    // callback fails.
    std::uint16_t values[6] = {};
    const std::int32_t result = Kest_VEDU_GET_RGB_FOR_TARGET_PIXEL(x, y, 6, values, sizeof(values));
    if (result != 0) return result;
    std::uint16_t* const outputs[6] = {value1, value2, value3, value4, value5, value6};
    for (int i = 0; i < 6; ++i) {
        // A caller may pass null for the values it does not need.
        if (outputs[i] != nullptr) *outputs[i] = values[i];
    }
    return kMonitorOk;
}

}  // namespace tintor
