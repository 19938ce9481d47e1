#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The monitor's built-in colour sensor: ten-byte request packets and the
// replies to them, without I/O. A reply starts with "R", the request's
// command byte and its access byte; its length depends on the command.
namespace metrova::devices::sensor_packets {

enum class Command : std::uint8_t {
    InitOrStatus = 0x10,  // write: initialise the sensor; read: its position, move state and mode
    Matrix = 0x20,
    RaiseLower = 0x30,
    UniqueSerial = 0x40,
    Measure = 0x80,
};

enum class Access : std::uint8_t { Read = 1, Write = 2 };

// What the measure request asks for (its second parameter).
enum class MeasureKind : std::uint8_t { Xyz = 1, Adc = 2 };

struct Request {
    Command command = Command::InitOrStatus;
    Access access = Access::Read;
    std::uint8_t parameter1 = 0;
    std::uint8_t parameter2 = 0;
};

Request initSensorRequest();
Request statusRequest();
Request matrixRequest();
Request raiseLowerRequest(std::uint8_t targetPosition);
Request uniqueSerialRequest();
Request measureRequest(MeasureKind kind);

inline constexpr std::size_t kRequestSize = 10;

// "S" "C" command access 0x02 parameter1 parameter2, the XOR of those seven bytes, "E" "D".
std::array<std::uint8_t, kRequestSize> encodeRequest(const Request& request);

// The bytes a complete reply to `request` has at least.
std::size_t replyLength(const Request& request);

// Eight bytes: the sign in the top bit of byte 0, a big-endian 24-bit integer
// part in bytes 1 to 3, byte 4 unused, big-endian 24-bit millionths in bytes 5
// to 7. Empty when the millionths reach a whole unit (1,000,000 or more).
std::optional<double> decodeFixedPoint(std::span<const std::uint8_t, 8> bytes);

// Each decoder answers nothing when the reply is shorter than replyLength(),
// does not start with the request's header or holds a malformed value.

// Byte 9 of a write reply: 0 or another value for done, 1 and 3 for the sensor's errors.
std::optional<std::uint8_t> decodeWriteError(std::span<const std::uint8_t> reply, const Request& request);

struct SensorStatus {
    std::uint8_t position = 0;
    std::uint8_t moveState = 0;
    std::uint8_t mode = 0;
};
std::optional<SensorStatus> decodeStatus(std::span<const std::uint8_t> reply, const Request& request);

// X, Y and Z (or the three raw values); an XYZ reading with a negative Y
// (luminance) is refused, and so is a raw reading with a value below 0.
std::optional<std::array<double, 3>> decodeMeasure(std::span<const std::uint8_t> reply, const Request& request);

// The 3x3 correction matrix row by row, then two vectors of three.
std::optional<std::array<double, 15>> decodeCorrectionMatrix(std::span<const std::uint8_t> reply,
                                                             const Request& request);

// Six big-endian 16-bit values and one 32-bit value, each limited to 31 bits.
// Only the length is checked: the header bytes are not compared.
std::optional<std::array<double, 7>> decodeUniqueSerial(std::span<const std::uint8_t> reply, const Request& request);

}  // namespace metrova::devices::sensor_packets
