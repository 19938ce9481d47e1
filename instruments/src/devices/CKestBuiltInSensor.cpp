/*
 * Talks to the built-in sensor over a serial line by request and reply. Public operations that use
 * the line take the operation mutex, check the connection, build a packet request and pass it with
 * a decoder to the private transaction steps, which write, wait, read and check, and repeat on
 * failure. InitCalibrator must succeed first, since it opens the port and sets the connected flag.
 * Failed writes and reads are counted by a shared recovery object; when it gives up, the port is
 * closed and later operations answer that the sensor is not connected.
 */
#include "devices/CKestBuiltInSensor.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/devices/SerialLine.h"
#include "devices/IdentificationPattern.h"
#include "transport/SerialPortOpening.h"

using namespace metrova;
namespace packets = metrova::devices::sensor_packets;
using namespace std::chrono_literals;

namespace {

// A reply is read in short slices until it is complete, one second in all.
constexpr auto kReadSlice = 100ms;
constexpr int kReadSlices = 10;
constexpr auto kPauseAfterFailedRead = 500ms;
constexpr std::size_t kLongestReply = 4096;
constexpr int kFailedReadsBeforeLookup = 5;

// The four-byte buffer holds two digits, a space and the terminator; bytes 0A and FF become "0A FF
// " with the space kept at the end.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    char byte[4];
    for (std::uint8_t value : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", value);
        text += byte;
    }
    return text;
}

// Error indication of a write reply: 1 and 3 are the sensor's refusals.
int writeReplyStatus(std::uint8_t errorIndication) {
    if (errorIndication == 1) return CKestBuiltInSensor::kUnexpectedReply;
    if (errorIndication == 3) return CKestBuiltInSensor::kSensorError;
    // Every indication other than 1 and 3 counts as success, not just 0.
    return CKestBuiltInSensor::kSuccess;
}

}  // namespace

// The callback answers whether the sensor's port can still be found; it captures nothing, so it
// does not depend on this object's address.
CKestBuiltInSensor::CKestBuiltInSensor()
    : m_readRecovery(kFailedReadsBeforeLookup,
                     [] { return transport::findComPort(kSerialPort).code == kSerialPort.foundCode; }) {}

CKestBuiltInSensor::~CKestBuiltInSensor() {
    // Waits for an operation still running on another thread before its line is closed.
    std::lock_guard lock(m_operationMutex);
    if (m_line) m_line->close();
}

int CKestBuiltInSensor::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                       sCalibratorExtraInitValues) {
    std::lock_guard lock(m_operationMutex);
    if (m_bConnected) return kAlreadyConnected;
    // The port is opened before the sensor is asked anything; only an answered initialisation
    // request makes the connection count.
    if (const int opened = openPort(); opened != kSerialPort.foundCode) {
        platform::log::plain("Built-in sensor: no port (%d)\n", opened);
        return kFailed;
    }
    const packets::Request request = packets::initSensorRequest();
    const int initialised = transact(request, [&](std::span<const std::uint8_t> reply) {
        const auto error = packets::decodeWriteError(reply, request);
        return error ? writeReplyStatus(*error) : kUnexpectedReply;
    });
    if (initialised != kSuccess) {
        platform::log::plain("Built-in sensor: initialisation failed (%d)\n", initialised);
        // Releases the line so that a later InitCalibrator starts from a fresh port. The
        // transaction may have closed it already, which closePort tolerates.
        closePort();
        return kFailed;
    }
    m_bConnected = true;
    return kSuccess;
}

// Runs under the caller's mutex. The path and line are replaced only when a port was opened, so a
// failed search changes neither.
int CKestBuiltInSensor::openPort() {
    transport::OpenedPort port = transport::findAndOpenComPort(kSerialPort);
    if (port.code != kSerialPort.foundCode) return port.code;
    m_strPortPath = port.path;
    m_line = std::move(port.line);
    m_readRecovery.recordSuccess();
    return kSerialPort.foundCode;
}

void CKestBuiltInSensor::closePort() {
    // Makes repeated closing harmless and spares the pause when there is no line.
    if (!m_line) return;
    m_line.reset();
    platform::log::plain("Serial port closed");
    // Cleared here rather than by the callers, because a failed write or read can also close the
    // port in the middle of an operation.
    m_bConnected = false;
    platform::Clock::sleepFor(transport::kPauseAfterClose);
}

int CKestBuiltInSensor::UnInitCalibrator() {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    closePort();
    return kDone;
}

// Callers already hold the mutex. Any status but success causes another try, including a refusal
// by the sensor, and the last status wins. If the first write fails and closes the port, the
// second try finds no line and the answer becomes kNoReply instead of kWriteFailed. The decoder
// may run several times, so it should store results only when it succeeds.
int CKestBuiltInSensor::transact(const Request& request, const Decoder& decode) {
    int status = kNoReply;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        status = tryOnce(request, decode);
        if (status == kSuccess) break;
    }
    return status;
}

// One try: a write, the sensor's answer time, a read, the check.
int CKestBuiltInSensor::tryOnce(const Request& request, const Decoder& decode) {
    if (const int written = writeRequest(request); written != kSuccess) return written;
    // Runs with the mutex held, so other operations wait through the sensor's answer time as well.
    platform::Clock::sleepFor(kAnswerTime);
    std::vector<std::uint8_t> reply;
    if (const int read = readReply(request, reply); read != kSuccess) return read;
    return decode(reply);
}

int CKestBuiltInSensor::writeRequest(const Request& request) {
    if (!m_line || !m_line->isOpen()) return kNoReply;
    m_line->discardInput();  // nothing left over may pass for this request's reply
    const auto packet = packets::encodeRequest(request);
    if (!m_line->write(std::string_view(reinterpret_cast<const char*>(packet.data()), packet.size()))) {
        platform::log::plain("\nFailed to Write in MTK Port\n");
        // A false answer means the recovery has given up on this line; otherwise the port stays
        // open for the next try.
        if (!m_readRecovery.recordFailure()) closePort();
        return kWriteFailed;
    }
    platform::log::plain("DATA Length : %zu", packet.size());
    platform::log::plain("\nDATA SENT : %s\n", hexBytes(packet).c_str());
    return kSuccess;
}

// Reads until the reply has the length its request calls for. Nothing at all,
// or a failed read, is no reply; a reply that stops short is an unexpected one.
int CKestBuiltInSensor::readReply(const Request& request, std::vector<std::uint8_t>& reply) {
    // Checked again because the line is a member that failure handling can remove.
    if (!m_line || !m_line->isOpen()) return kNoReply;
    const std::size_t length = packets::replyLength(request);
    std::array<char, kLongestReply> buffer{};
    // Bytes are appended, so the caller passes an empty vector. With a length of 20, slices of 8
    // and 12 bytes end the loop after two reads; 8 bytes followed by silence use up all ten slices
    // and give kUnexpectedReply.
    for (int slice = 0; slice < kReadSlices && reply.size() < length; ++slice) {
        const platform::devices::SerialReadResult result = m_line->read(buffer, kReadSlice);
        if (result.status == platform::devices::SerialReadResult::Status::Data) {
            m_readRecovery.recordSuccess();
            // Whole slices are kept, so the reply can be longer than requested; only a short one
            // is rejected below, and the decoder judges the rest.
            reply.insert(reply.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.byteCount));
        } else if (result.status != platform::devices::SerialReadResult::Status::Nothing) {
            platform::log::plain("\nFailed to read Data From Serial Port\n");
            if (!m_readRecovery.recordFailure()) closePort();
            platform::Clock::sleepFor(kPauseAfterFailedRead);
            return kNoReply;
        }
    }
    platform::log::plain("received length:%zu", reply.size());
    if (reply.empty()) return kNoReply;
    return reply.size() < length ? kUnexpectedReply : kSuccess;
}

// Shared by the XYZ and ADC readings, which differ only in the kind put in the request. Values
// pass through a local array, so the output stays untouched on failure, and every transaction
// error is reduced to kFailed.
int CKestBuiltInSensor::measure(packets::MeasureKind kind, CalibratorOutputInformation& output) {
    const packets::Request request = packets::measureRequest(kind);
    std::array<double, 3> values{};
    const int measured = transact(request, [&](std::span<const std::uint8_t> reply) {
        const auto decoded = packets::decodeMeasure(reply, request);
        if (!decoded) return kUnexpectedReply;
        values = *decoded;
        return kSuccess;
    });
    if (measured != kSuccess) return kFailed;
    output.X = values[0];
    output.Y = values[1];
    output.Z = values[2];
    platform::log::plain("Get ADC-> X = %f, Y = %f Z = %f", output.X, output.Y, output.Z);
    return kSuccess;
}

int CKestBuiltInSensor::GetValue(CalibratorOutputInformation& output) {
    std::lock_guard lock(m_operationMutex);
    // Tested under the lock, since an operation that held it before may have closed the port.
    if (!m_bConnected) return kNotConnected;
    return measure(packets::MeasureKind::Xyz, output);
}

int CKestBuiltInSensor::GetBuiltInSensorADCValue(CalibratorOutputInformation& output) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    return measure(packets::MeasureKind::Adc, output);
}

int CKestBuiltInSensor::reportedPosition() {
    const packets::Request request = packets::statusRequest();
    int position = 0;
    // The transaction returns only a status, so the position leaves through the captured variable.
    transact(request, [&](std::span<const std::uint8_t> reply) {
        const auto status = packets::decodeStatus(reply, request);
        if (!status) return kUnexpectedReply;
        platform::log::plain("Position = 0x%0X, Move = 0x%0X Mode = 0x%0X\n", status->position, status->moveState,
                             status->mode);
        position = status->position;
        return kSuccess;
    });
    return position;
}

// Moves the sensor and checks where it went, up to three times. A move whose
// target the sensor never reports is a failure even when its replies said done.
int CKestBuiltInSensor::MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    // The request carries the position as one byte; a larger value would be cut by the cast, 0x101
    // becoming 1.
    if (position < 0 || position > 0xFF) return kFailed;
    const packets::Request request = packets::raiseLowerRequest(static_cast<std::uint8_t>(position));
    int moved = kNoReply;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Uses single tries instead of transact, because the position has to be checked after each
        // move. Every check is a transaction with its own retries, so a failing move can take
        // several times as long as a plain request.
        moved = tryOnce(request, [&](std::span<const std::uint8_t> reply) {
            const auto error = packets::decodeWriteError(reply, request);
            return error ? writeReplyStatus(*error) : kUnexpectedReply;
        });
        // Reaching the target ends the tries, and the answer is the status of the move's own
        // reply.
        if (reportedPosition() == position) return moved;
    }
    // A reply of success with the wrong position becomes kUnexpectedReply, while an error such as
    // kSensorError is passed on unchanged.
    return moved == kSuccess ? kUnexpectedReply : moved;
}

int CKestBuiltInSensor::GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3], double secondVector[3]) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    if (matrix == nullptr || firstVector == nullptr || secondVector == nullptr) return kFailed;
    const packets::Request request = packets::matrixRequest();
    return transact(request, [&](std::span<const std::uint8_t> reply) {
        const auto values = packets::decodeCorrectionMatrix(reply, request);
        if (!values) return kUnexpectedReply;
        // Nine values fill the matrix row by row: index 5 goes to row 1, column 2. Values 9 to 11
        // then form the first vector and 12 to 14 the second. Nothing is written unless the reply
        // decodes.
        for (std::size_t index = 0; index < 9; ++index) matrix[index / 3][index % 3] = (*values)[index];
        for (std::size_t index = 0; index < 3; ++index) {
            firstVector[index] = (*values)[9 + index];
            secondVector[index] = (*values)[12 + index];
        }
        return kSuccess;
    });
}

int CKestBuiltInSensor::GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    if (serialNumber == nullptr) return kFailed;
    const packets::Request request = packets::uniqueSerialRequest();
    return transact(request, [&](std::span<const std::uint8_t> reply) {
        const auto values = packets::decodeUniqueSerial(reply, request);
        if (!values) return kUnexpectedReply;
        // The decoded reply sets the count, so the caller's structure needs room for that many
        // values.
        for (std::size_t index = 0; index < values->size(); ++index) serialNumber->values[index] = (*values)[index];
        return kSuccess;
    });
}

int CKestBuiltInSensor::connectedOr(int code) const {
    return m_bConnected ? code : kNotConnected;
}

int CKestBuiltInSensor::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bConnected) return kNotConnected;
    // Hands out the stored identification without sending a request to the sensor.
    devices::copyIdentification(m_information, information);
    return kDone;
}

int CKestBuiltInSensor::IsActive() {
    // Without a connection this answers kFailed, unlike the other queries, which answer
    // kNotConnected.
    return m_bConnected ? kDone : kFailed;
}

// This and the next two answer kDone even without a connection; the ones after them require it,
// though none sends anything to the sensor.
int CKestBuiltInSensor::CalibrateCalibrator() { return kDone; }
int CKestBuiltInSensor::ReservedOperation() { return kDone; }
int CKestBuiltInSensor::DisableButtonEvents(eCalibratorType) { return kDone; }
int CKestBuiltInSensor::SetLEDControl(int) { return connectedOr(kDone); }
int CKestBuiltInSensor::SetAmbientLightControlReg(int) { return connectedOr(kDone); }
int CKestBuiltInSensor::ReadAmbientLightLevel(std::string&) { return connectedOr(kDone); }
int CKestBuiltInSensor::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return connectedOr(kDone); }
int CKestBuiltInSensor::ReadDiffuserPosition(int, std::uint16_t*) { return connectedOr(kNoDiffuser); }

int CKestBuiltInSensor::SetMeasurementTime(float seconds) {
    if (!m_bConnected) return kNotConnected;
    // A number that cannot be converted leaves the earlier time in place and still answers kDone.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return kDone;
}
