/*
 * Fetches the monitor's reference-sensor measurements in blocks of up to three and turns the
 * binary replies into colour and XYZ values. Each block is requested through an application
 * callback into a local buffer, checked and decoded by parseReferenceSensorReply(), and then
 * copied to the caller's array. The reply is bounded twice, by the length it claims and by the
 * bytes received. A refused block ends the whole read.
 */
#include "monitor/ReferenceSensorReply.h"

#include <algorithm>
#include <array>

#include "frame/CallbackTable.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

// The length word holds the message length plus this bias: a word of 137 means 9 bytes.
constexpr std::uint32_t kLengthWordBias = 128;
constexpr std::uint32_t kLargestPart = 999999;

std::uint32_t readBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

std::int32_t readBigEndian16(const std::uint8_t* bytes) {
    return (static_cast<std::int32_t>(bytes[0]) << 8) | static_cast<std::int32_t>(bytes[1]);
}

// Sign in bit 31 of the integer word, integer and millionths each at most 999999.
double readFixedPoint(const std::uint8_t* bytes) {
    // Sign and magnitude, not two's complement: an integer word of 0x80000002 with a fraction word
    // of 500000 gives -2.5.
    const std::uint32_t integerWord = readBigEndian32(bytes);
    const std::uint32_t fraction = std::min(readBigEndian32(bytes + 4), kLargestPart);
    const std::uint32_t integer = std::min(integerWord & 0x7FFFFFFFU, kLargestPart);
    const double value = static_cast<double>(integer) + static_cast<double>(fraction) / 1000000.0;
    return (integerWord & 0x80000000U) != 0 ? -value : value;
}

// Three 16-bit colour codes are followed by three 8-byte fixed-point numbers. The first two bytes
// of a reading are skipped, and the caller must ensure that bytes up to offset 31 exist.
ReferenceSensorReading readReading(const std::uint8_t* bytes) {
    return ReferenceSensorReading{readBigEndian16(bytes + 2), readBigEndian16(bytes + 4), readBigEndian16(bytes + 6),
                                  readFixedPoint(bytes + 8),  readFixedPoint(bytes + 16), readFixedPoint(bytes + 24)};
}

}  // namespace

std::optional<std::vector<ReferenceSensorReading>> parseReferenceSensorReply(std::span<const std::uint8_t> reply,
                                                                             std::size_t maximumReadings) {
    // Must come before the length word is read, which needs four bytes.
    if (reply.size() < kReferenceReplyHeaderBytes) {
        return std::nullopt;
    }
    const std::uint32_t lengthWord = readBigEndian32(reply.data());
    // The first test protects the subtraction in the second, which would wrap round for a word
    // below 128.
    if (lengthWord < kLengthWordBias || lengthWord - kLengthWordBias > reply.size()) {
        return std::nullopt;
    }
    const std::size_t messageLength = lengthWord - kLengthWordBias;
    std::vector<ReferenceSensorReading> readings;
    // Readings start at offset 9 and are taken while the offset is below L - 5.
    for (std::size_t offset = kReferenceReplyHeaderBytes;
         offset + 5 < messageLength && readings.size() < maximumReadings; offset += kReferenceReadingBytes) {
        // The loop condition lets a reading start with just 6 bytes of the message left, so its
        // full size is checked here against the bytes received before it is decoded.
        if (offset + kReferenceReadingBytes > reply.size()) {
            return std::nullopt;
        }
        readings.push_back(readReading(reply.data() + offset));
    }
    // May hold fewer readings than asked for, or none: a message of 9 bytes is header alone and
    // gives an empty vector, not nullopt. Callers have to check the count.
    return readings;
}

extern "C" std::int32_t Kest_VEDU_GET_XYZ_OF_REFERENCESENSOR_FROM_MONITOR(std::uint16_t start,
                                                                         std::uint16_t count,
                                                                         unsigned char* reply, int& length) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnGetXYZ, start, count, reply, length);
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

std::int32_t Kest_VEDU_GetMeasuredValueOfReferenceSensorFromMonitor(T_stMeasuredValueOfSensor* values,
                                                                    std::int32_t count) {
    // A count of zero or less reads nothing and succeeds, even with a null array.
    if (count > 0 && values == nullptr) {
        return kRegisterCommandFailed;
    }
    for (std::int32_t start = 0; start < count;) {
        // A count of 7 is read as blocks of 3, 3 and 1, starting at 0, 3 and 6.
        const std::int32_t blockSize = std::min(count - start, 3);
        // A fresh zeroed buffer for each block keeps bytes of the previous reply from being
        // decoded again.
        std::array<unsigned char, kReferenceReplyBufferBytes> reply{};
        int length = static_cast<int>(kReferenceReplyHeaderBytes + kReferenceReadingBytes * blockSize);
        if (Kest_VEDU_GET_XYZ_OF_REFERENCESENSOR_FROM_MONITOR(static_cast<std::uint16_t>(start),
                                                              static_cast<std::uint16_t>(blockSize), reply.data(),
                                                              length) != 0) {
            // Blocks already copied stay in the caller's array, so after a failure it may be
            // partly filled.
            return kRegisterCommandFailed;
        }
        // `length` is passed by reference and may come back changed. A negative one becomes 0,
        // which the parser refuses, and one beyond the buffer is cut to its size, so the span
        // stays inside `reply`.
        const std::size_t replyBytes = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)),
                                                             reply.size());
        const auto readings = parseReferenceSensorReply(std::span(reply.data(), replyBytes),
                                                        static_cast<std::size_t>(blockSize));
        if (!readings) {
            platform::log::plain("Reference sensor reply refused: its length word exceeds the reply");
            return kRegisterCommandFailed;
        }
        // A short reply would move the next block's readings into this block's slots.
        if (readings->size() < static_cast<std::size_t>(blockSize)) {
            platform::log::plain("Reference sensor reply refused: %zu of %d readings", readings->size(), blockSize);
            return kRegisterCommandFailed;
        }
        // The parser was limited to blockSize readings and a shorter result was refused above, so
        // this loop fills exactly the slots from start to start + blockSize - 1.
        T_stMeasuredValueOfSensor* slot = values + start;
        for (const auto& reading : *readings) {
            T_stMeasuredValueOfSensor& value = *slot++;
            value.iRed = reading.red;
            value.iGreen = reading.green;
            value.iBlue = reading.blue;
            value.dReferenceX = reading.X;
            value.dReferenceY = reading.Y;
            value.dReferenceZ = reading.Z;
            platform::log::plain("RGB = %d, %d, %d", reading.red, reading.green, reading.blue);
            platform::log::plain("XYZ = %6.6f, %6.6f, %6.6f", reading.X, reading.Y, reading.Z);
        }
        start += blockSize;
    }
    return kMonitorOk;
}

}  // namespace tintor
