/*
 * Writes sensor readings into a binary reply, with numbers big-endian. A header of 9 bytes holds
 * the length field, first index and count; each reading follows with its index, patch codes and
 * XYZ as fixed-point numbers.
 */
#include "lab/monitor/ReferenceSensorReply.h"

#include <cmath>

#include "platform/NumericConversion.h"

namespace lab {

namespace {

class BigEndianWriter {
public:
    explicit BigEndianWriter(std::span<std::uint8_t> out) : m_out(out) {}
    // Writes the highest byte first and does not check for space; encodeSensorReply compares the
    // sizes beforehand.
    void put(std::uint64_t value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            m_out[m_offset++] = static_cast<std::uint8_t>((value >> shift) & 0xFF);
    }

private:
    std::span<std::uint8_t> m_out;
    std::size_t m_offset = 0;
};

// Integer part and millionths, the sign in bit 31 of the integer part.
void putFixedPoint(BigEndianWriter& writer, double value) {
    const double magnitude = std::fabs(value);
    auto integerPart = platform::truncateClamped<std::uint32_t>(magnitude, 0, 999999).value_or(0);
    auto millionths = platform::roundClamped<std::uint32_t>((magnitude - integerPart) * 1e6, 0, 1000000).value_or(0);
    // Rounding can reach a full unit: 1.9999997 carries over to 2 and 0. At 999999 there is no
    // room to carry, so the fraction stays at 999999.
    if (millionths == 1000000) {
        millionths = integerPart < 999999 ? 0 : 999999;
        integerPart = integerPart < 999999 ? integerPart + 1 : integerPart;
    }
    // A negative value that rounds to zero gets no sign. For -0.5 the words are 0x80000000 and
    // 500000.
    const std::uint32_t sign = (value < 0.0 && (integerPart != 0 || millionths != 0)) ? 0x80000000u : 0u;
    writer.put(sign | integerPart, 4);
    writer.put(millionths, 4);
}

}  // namespace

std::size_t encodeSensorReply(std::span<const SensorReading> readings, std::uint32_t firstIndex,
                              std::span<std::uint8_t> reply) {
    const std::size_t length = sensorReplyLength(readings.size());
    // Returning 0 here leaves the buffer untouched.
    if (reply.size() < length) return 0;
    BigEndianWriter writer(reply);
    writer.put(length + 128, 4);
    writer.put(firstIndex & 0xFFFFFF, 3);
    writer.put(readings.size(), 2);
    std::uint32_t index = firstIndex;
    for (const SensorReading& reading : readings) {
        // Only the low 16 bits are sent, so the index after 65535 is 0.
        writer.put(index++ & 0xFFFF, 2);
        for (const std::uint16_t code : reading.patchCodes) writer.put(code, 2);
        putFixedPoint(writer, reading.xyz.X);
        putFixedPoint(writer, reading.xyz.Y);
        putFixedPoint(writer, reading.xyz.Z);
    }
    return length;
}

}  // namespace lab
