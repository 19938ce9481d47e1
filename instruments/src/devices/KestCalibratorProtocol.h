#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The maker's HID colorimeter, without I/O: 43-byte reports (a command or
// reply code, then 42 data bytes), the factory correction record kept in its
// EEPROM, and the conversion of raw counts to XYZ.
namespace metrova::devices::kest_hid {

inline constexpr std::size_t kReportSize = 43;
inline constexpr std::size_t kDataSize = kReportSize - 1;
using Report = std::array<std::uint8_t, kReportSize>;

enum Code : std::uint8_t {
    kSensorInit = 0x01,
    kAcknowledge = 0x03,
    kStartButtonWatch = 0x05,
    kStopButtonWatch = 0x06,
    kSensorDataRead = 0x31,
    kSensorData = 0x32,
    kEepromData = 0x53,
    kFirmwareVersion = 0x80,
    kFirmwareVersionReply = 0x88,
};

// The command code, then zero data bytes.
Report commandReport(std::uint8_t command);

// The correction record: fifteen little-endian binary64 values, 120 bytes.
inline constexpr std::size_t kCorrectionRecordSize = 120;
struct CorrectionRecord {
    std::array<double, 9> matrix{};       // M, row by row
    std::array<double, 3> inputOffset{};  // D, taken from the raw X, Y, Z
    std::array<double, 3> outputOffset{};  // O, added after M
};

// One of the four EEPROM reads: its command and where its data bytes go in the record.
struct EepromPart {
    std::uint8_t command;
    std::size_t dataBytes;
    std::size_t recordOffset;
};
inline constexpr std::array<EepromPart, 4> kEepromParts{
    {{0x51, 40, 0}, {0x52, 32, 40}, {0x54, 40, 72}, {0x55, 8, 112}}};
// The checksum's place among the last part's data bytes.
inline constexpr std::size_t kChecksumDataIndex = 8;

// The sum of the record's bytes modulo 256.
std::uint8_t recordChecksum(std::span<const std::uint8_t, kCorrectionRecordSize> bytes);

// The record from its bytes; empty when the checksum does not match or a value is not a finite number.
std::optional<CorrectionRecord> decodeCorrectionRecord(std::span<const std::uint8_t, kCorrectionRecordSize> bytes,
                                                        std::uint8_t checksum);

// The four little-endian 16-bit counts of a sensor-data reply (data bytes 0 to 7).
std::array<std::uint16_t, 4> sensorCounts(const Report& reply);

using Matrix3 = std::array<double, 9>;

// The panel-technology matrix applied after the correction, by index (0 to 14;
// any higher index selects index 2's).
const Matrix3& panelMatrix(std::size_t index);
inline constexpr std::size_t kIdentityPanelMatrix = 1;

// The panel-matrix index for a backlight panel type.
std::size_t panelMatrixIndex(int backLightPanelType);

struct Xyz {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// P · (M · (raw − D) + O); a component of 0 or below becomes 0.001. Empty
// when a component is no finite number (a record of huge values overflows).
std::optional<Xyz> correctedXyz(const Xyz& raw, const CorrectionRecord& record, const Matrix3& panel);

// "FW Version 1.2" from the version byte (version × 100), or "FW Read Error".
std::string firmwareVersionText(std::optional<std::uint8_t> versionTimesHundred);
std::string interfaceVersionText();

}  // namespace metrova::devices::kest_hid
