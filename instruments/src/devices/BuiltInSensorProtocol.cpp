/*
 * Builds the request packets for the monitor's built-in colour sensor and turns its reply bytes
 * into numbers, without touching a port. A caller makes a Request, sends what encodeRequest
 * returns, collects at least replyLength bytes and passes them with the same Request to the
 * matching decoder. The Request is needed again because the reply's length, and for a measurement
 * its allowed range, follow from what was asked. No state is kept between calls, and a refused
 * reply comes back as an empty optional.
 */
#include "devices/BuiltInSensorProtocol.h"

#include <algorithm>

namespace metrova::devices::sensor_packets {
namespace {

constexpr std::size_t kWriteReplyLength = 10;
constexpr std::size_t kStatusReplyLength = 10;
constexpr std::size_t kFirstValueOffset = 4;
constexpr std::size_t kFixedPointSize = 8;
// Four leading bytes and three eight-byte numbers: 4 + 3 * 8 = 28 bytes.
constexpr std::size_t kMeasureReplyLength = kFirstValueOffset + 3 * kFixedPointSize;
constexpr std::array<std::size_t, 3> kMeasureValueOffsets{4, 12, 20};
constexpr std::array<std::size_t, 15> kMatrixValueOffsets{4, 12, 20, 28, 36, 44, 52, 60, 68, 76, 84, 92, 100, 108, 116};
constexpr std::uint32_t kMillionthsPerUnit = 1'000'000;
// The last of the fifteen numbers starts at byte 116, so a complete reply has 116 + 8 = 124 bytes.
constexpr std::size_t kMatrixReplyLength = 116 + kFixedPointSize;
constexpr std::size_t kSerialReplyLength = 20;

// The size is compared first, so the three header bytes are read only when they exist. A longer
// reply passes, and its extra bytes are ignored.
bool startsWithHeader(std::span<const std::uint8_t> reply, const Request& request, std::size_t length) {
    return reply.size() >= length && reply[0] == 'R' && reply[1] == static_cast<std::uint8_t>(request.command) &&
           reply[2] == static_cast<std::uint8_t>(request.access);
}

// The caller must have checked the reply's length: subspan and first do not report a range that
// runs past the end.
std::optional<double> fixedPointAt(std::span<const std::uint8_t> reply, std::size_t offset) {
    return decodeFixedPoint(reply.subspan(offset).first<kFixedPointSize>());
}

// The values at `offsets`, or nothing when one of them is malformed.
template <std::size_t N>
std::optional<std::array<double, N>> fixedPointsAt(std::span<const std::uint8_t> reply,
                                                   const std::array<std::size_t, N>& offsets) {
    std::array<double, N> values{};
    for (std::size_t value = 0; value < N; ++value) {
        const std::optional<double> decoded = fixedPointAt(reply, offsets[value]);
        if (!decoded) return std::nullopt;
        values[value] = *decoded;
    }
    return values;
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // The first byte ends up most significant: 01 2C gives 1 * 256 + 44 = 300. Four bytes fill the
    // result, and with more the earliest would be shifted out.
    for (std::uint8_t byte : bytes) value = (value << 8) | byte;
    return value;
}

}  // namespace

Request initSensorRequest() { return {Command::InitOrStatus, Access::Write, 5, 2}; }
Request statusRequest() { return {Command::InitOrStatus, Access::Read, 0, 0}; }
Request matrixRequest() { return {Command::Matrix, Access::Read, 0, 0}; }
Request raiseLowerRequest(std::uint8_t targetPosition) {
    return {Command::RaiseLower, Access::Write, 0, targetPosition};
}
Request uniqueSerialRequest() { return {Command::UniqueSerial, Access::Read, 0, 0}; }
Request measureRequest(MeasureKind kind) {
    return {Command::Measure, Access::Read, 0, static_cast<std::uint8_t>(kind)};
}

std::array<std::uint8_t, kRequestSize> encodeRequest(const Request& request) {
    std::array<std::uint8_t, kRequestSize> packet{'S', 'C', static_cast<std::uint8_t>(request.command),
                                                  static_cast<std::uint8_t>(request.access), 0x02,
                                                  request.parameter1, request.parameter2, 0, 'E', 'D'};
    // The checksum slot starts at 0 and lies outside the seven bytes read, so it can collect the
    // XOR in place. For the status request, 53 43 10 01 02 00 00 (hex) gives 03.
    for (std::size_t byte = 0; byte < 7; ++byte) packet[7] ^= packet[byte];
    return packet;
}

std::size_t replyLength(const Request& request) {
    // Access is tested before the command because InitOrStatus is used for both writing and
    // reading, and write replies share one length.
    if (request.access == Access::Write) return kWriteReplyLength;
    switch (request.command) {
    case Command::InitOrStatus: return kStatusReplyLength;
    case Command::Matrix: return kMatrixReplyLength;
    case Command::UniqueSerial: return kSerialReplyLength;
    case Command::Measure: return kMeasureReplyLength;
    case Command::RaiseLower: break;
    }
    return kWriteReplyLength;
}

std::optional<double> decodeFixedPoint(std::span<const std::uint8_t, 8> bytes) {
    // Worked example: 80 00 01 2C 00 07 A1 20 (hex) has integer part 300, millionths 500,000 and
    // the sign bit set, which gives -300.5.
    const std::uint32_t integerPart = bigEndian(std::span(bytes).subspan(1, 3));
    const std::uint32_t millionths = bigEndian(std::span(bytes).subspan(5, 3));
    // Three bytes can hold up to 16,777,215, so a fraction of one unit or more is possible in the
    // data and marks it as malformed.
    if (millionths >= kMillionthsPerUnit) return std::nullopt;
    const double value = static_cast<double>(integerPart) + static_cast<double>(millionths) / static_cast<double>(kMillionthsPerUnit);
    return (bytes[0] & 0x80) != 0 ? -value : value;
}

std::optional<std::uint8_t> decodeWriteError(std::span<const std::uint8_t> reply, const Request& request) {
    if (!startsWithHeader(reply, request, kWriteReplyLength)) return std::nullopt;
    // The error byte is handed on uninterpreted. An empty result means that no matching reply was
    // there, which differs from an error reported by the sensor.
    return reply[9];
}

std::optional<SensorStatus> decodeStatus(std::span<const std::uint8_t> reply, const Request& request) {
    if (!startsWithHeader(reply, request, kStatusReplyLength)) return std::nullopt;
    return SensorStatus{reply[7], reply[8], reply[9]};
}

std::optional<std::array<double, 3>> decodeMeasure(std::span<const std::uint8_t> reply, const Request& request) {
    if (!startsWithHeader(reply, request, kMeasureReplyLength)) return std::nullopt;
    const std::optional<std::array<double, 3>> values = fixedPointsAt(reply, kMeasureValueOffsets);
    // The reply header repeats only command and access, so the kind of measurement has to come
    // from the request. For XYZ only Y must not be negative; X and Z may be.
    const bool isXyz = request.parameter2 == static_cast<std::uint8_t>(MeasureKind::Xyz);
    if (!values || (isXyz && (*values)[1] < 0.0)) return std::nullopt;
    // Raw ADC counts are never below 0.
    if (!isXyz && std::any_of(values->begin(), values->end(), [](double value) { return value < 0.0; })) {
        return std::nullopt;
    }
    return values;
}

std::optional<std::array<double, 15>> decodeCorrectionMatrix(std::span<const std::uint8_t> reply,
                                                             const Request& request) {
    if (!startsWithHeader(reply, request, kMatrixReplyLength)) return std::nullopt;
    return fixedPointsAt(reply, kMatrixValueOffsets);
}

std::optional<std::array<double, 7>> decodeUniqueSerial(std::span<const std::uint8_t> reply, const Request&) {
    if (reply.size() < kSerialReplyLength) return std::nullopt;
    std::array<double, 7> values{};
    for (std::size_t value = 0; value < 6; ++value) {
        // The six values start at bytes 4, 6, 8, 10, 12 and 14. Being 16 bits wide, they are not
        // changed by the mask.
        values[value] = static_cast<double>(bigEndian(reply.subspan(kFirstValueOffset + 2 * value, 2)) & 0x7FFFFFFFu);
    }
    // Here the mask matters: it clears the top bit, so 80000001 (hex) becomes 1.
    values[6] = static_cast<double>(bigEndian(reply.subspan(16, 4)) & 0x7FFFFFFFu);
    return values;
}

}  // namespace metrova::devices::sensor_packets
