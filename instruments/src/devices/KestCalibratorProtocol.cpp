/*
 * Converts between the colorimeter's raw bytes and usable values, without I/O or stored state. On
 * opening, the EEPROM bytes are checked and decoded into a CorrectionRecord; for each reading, the
 * counts taken from sensor replies are averaged by the caller and pass through correctedXyz with
 * that record and a panel matrix. Bad data gives an empty optional, so callers must test the
 * result before using it.
 */
#include "devices/KestCalibratorProtocol.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace metrova::devices::kest_hid {
namespace {

constexpr double kSmallestReported = 0.001;
constexpr double kInterfaceVersion = 2.0;

// Needs at least eight bytes. Shifting them into place gives the same result on any host byte
// order: six zero bytes, then 0xF0 and 0x3F, make 1.0.
double littleEndianDouble(std::span<const std::uint8_t> bytes) {
    std::uint64_t bits = 0;
    for (std::size_t byte = 0; byte < 8; ++byte) bits |= static_cast<std::uint64_t>(bytes[byte]) << (8 * byte);
    return std::bit_cast<double>(bits);
}

// The matrix is stored row by row, so result[1] is built from elements 3, 4 and 5.
std::array<double, 3> multiply(const std::array<double, 9>& matrix, const std::array<double, 3>& vector) {
    std::array<double, 3> result{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) result[row] += matrix[3 * row + column] * vector[column];
    }
    return result;
}

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

Report commandReport(std::uint8_t command) {
    Report report{};
    report[0] = command;
    return report;
}

std::uint8_t recordChecksum(std::span<const std::uint8_t, kCorrectionRecordSize> bytes) {
    unsigned sum = 0;
    // 120 bytes of 255 add up to 30600, so the sum cannot overflow; its checksum would be 136.
    for (std::uint8_t byte : bytes) sum += byte;
    return static_cast<std::uint8_t>(sum % 256);
}

std::optional<CorrectionRecord> decodeCorrectionRecord(std::span<const std::uint8_t, kCorrectionRecordSize> bytes,
                                                        std::uint8_t checksum) {
    if (recordChecksum(bytes) != checksum) return std::nullopt;
    std::array<double, 15> values{};
    for (std::size_t value = 0; value < values.size(); ++value) {
        values[value] = littleEndianDouble(std::span(bytes).subspan(8 * value, 8));
        // A matching byte sum does not prove that the bytes form usable numbers, so infinities and
        // NaN are refused separately.
        if (!std::isfinite(values[value])) return std::nullopt;
    }
    CorrectionRecord record;
    // The order in the EEPROM is fixed: values 0 to 8 are the matrix, 9 to 11 the input offset and
    // 12 to 14 the output offset.
    std::copy(values.begin(), values.begin() + 9, record.matrix.begin());
    std::copy(values.begin() + 9, values.begin() + 12, record.inputOffset.begin());
    std::copy(values.begin() + 12, values.end(), record.outputOffset.begin());
    return record;
}

std::array<std::uint16_t, 4> sensorCounts(const Report& reply) {
    std::array<std::uint16_t, 4> counts{};
    for (std::size_t count = 0; count < counts.size(); ++count) {
        const std::size_t low = 1 + 2 * count;  // data byte 2k is report byte 2k + 1
        // The low byte comes first: 0x34 followed by 0x12 gives 0x1234, which is 4660.
        counts[count] = static_cast<std::uint16_t>(reply[low] | (reply[low + 1] << 8));
    }
    return counts;
}

std::optional<Xyz> correctedXyz(const Xyz& raw, const CorrectionRecord& record, const Matrix3& panel) {
    // With identity matrices, a raw X of 10, an input offset of 2 and an output offset of 0.5 give
    // 8.5. A raw X of 1 would give -0.5, which is reported as 0.001.
    const std::array<double, 3> offsetFree{raw.X - record.inputOffset[0], raw.Y - record.inputOffset[1],
                                           raw.Z - record.inputOffset[2]};
    std::array<double, 3> corrected = multiply(record.matrix, offsetFree);
    for (std::size_t channel = 0; channel < 3; ++channel) corrected[channel] += record.outputOffset[channel];
    const std::array<double, 3> xyz = multiply(panel, corrected);
    // This must come before the floor: NaN compares false with 0 and would pass through it
    // unchanged.
    if (!std::all_of(xyz.begin(), xyz.end(), [](double value) { return std::isfinite(value); })) return std::nullopt;
    // Only 0 and negative values are replaced; a small positive value such as 0.0004 stays as it
    // is.
    const auto floored = [](double value) { return value <= 0.0 ? kSmallestReported : value; };
    return Xyz{floored(xyz[0]), floored(xyz[1]), floored(xyz[2])};
}

std::string firmwareVersionText(std::optional<std::uint8_t> versionTimesHundred) {
    if (!versionTimesHundred) return "FW Read Error";
    // Dividing by 100.0 keeps the fraction: a byte of 120 gives "FW Version 1.2".
    return formatted("FW Version %2.1f", *versionTimesHundred / 100.0);
}

std::string interfaceVersionText() {
    return formatted("API Version %2.1f", kInterfaceVersion);
}

}  // namespace metrova::devices::kest_hid
