/*
 * Exchanges text commands and reply lines with a colorimeter on a serial port. openPort hands the
 * opened line to a LineStream, whose receive thread collects replies; requestLine sends one
 * command and waits for its answer, and measure builds a reading from such exchanges. Methods that
 * use the stream hold m_operationMutex, while m_bConnected is atomic because the receive thread
 * clears it when the port disappears. A lost port leaves m_stream in place until InitCalibrator,
 * UnInitCalibrator or the destructor releases it.
 */
#include "devices/CCR100Calibrator.h"

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/devices/SerialLine.h"
#include "devices/IdentificationPattern.h"
#include "transport/SerialPortOpening.h"

using namespace metrova;
namespace cr100 = metrova::devices::cr100;
using namespace std::chrono_literals;

namespace {
constexpr auto kPauseAfterReply = 5ms;
}  // namespace

CCR100Calibrator::CCR100Calibrator() = default;

// Stops the receive thread before anything it may touch goes away.
CCR100Calibrator::~CCR100Calibrator() {
    std::lock_guard lock(m_operationMutex);
    releaseStream();
}

int CCR100Calibrator::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                     sCalibratorExtraInitValues extraValues) {
    std::lock_guard lock(m_operationMutex);
    if (m_bConnected) return kAlreadyConnected;
    releaseStream();  // a line lost earlier leaves its finished thread to join
    const int opened = openPort(extraValues);
    if (opened != kStepDone) return opened;
    m_bConnected = true;
    return kSuccess;
}

// Finds the port the user chose, opens it and starts the receive thread; nothing stays open on failure.
int CCR100Calibrator::openPort(const sCalibratorExtraInitValues& extraValues) {
    const std::string requestedPath = extraValues.strPortPath;
    transport::OpenedPort port = transport::findAndOpenComPort(kSerialPort, requestedPath);
    // In this profile foundCode is kStepDone, the value InitCalibrator tests for. Other codes,
    // such as kPortNotFound, go back to the caller unchanged.
    if (port.code != kSerialPort.foundCode) return port.code;
    m_strPortPath = port.path;
    transport::LineChannelOptions options;
    options.terminator = '\n';
    // Unless recovery is turned off, the stream gets a way to ask whether the port is still there.
    // The path is captured by copy because the function outlives this call.
    if (!extraValues.bNoReadRecovery) {
        options.isPortStillPresent = [requestedPath] {
            return transport::findComPort(kSerialPort, requestedPath).code == kSerialPort.foundCode;
        };
    }
    // The callback holds a plain this pointer, so the stream must be destroyed before the object;
    // the destructor sees to that.
    options.onPortGone = [this] { onPortGone(); };
    m_stream = std::make_unique<transport::LineStream>(std::move(port.line), std::move(options));
    std::string error;
    if (!m_stream->start(&error)) {
        platform::log::plain("\nFailed to create Receive Thread for CR100\n");
        m_stream.reset();
        return kNoValidReply;
    }
    return kStepDone;
}

int CCR100Calibrator::UnInitCalibrator() {
    std::lock_guard lock(m_operationMutex);
    // After a lost port the flag is already false but the stream may remain. It is released here,
    // and the answer is still kNotConnected.
    if (!m_bConnected) {
        releaseStream();
        return kNotConnected;
    }
    closePort();
    return kSuccess;
}

void CCR100Calibrator::closePort() {
    releaseStream();
    platform::log::plain("Serial port closed");
    m_bConnected = false;
    platform::Clock::sleepFor(transport::kPauseAfterClose);
}

void CCR100Calibrator::releaseStream() {
    m_stream.reset();
}

// On the receive thread, once the port has disappeared: the line is already
// closed; the owner joins the thread on its next call or at destruction.
void CCR100Calibrator::onPortGone() {
    platform::log::plain("Serial port closed");
    // No lock is taken here: the owner holds m_operationMutex while it joins this thread, so
    // waiting for that mutex would deadlock.
    m_bConnected = false;
}

int CCR100Calibrator::connectedOr(int code) const {
    return m_bConnected ? code : kNotConnected;
}

// Needs m_operationMutex held and m_stream set. Callers test m_bConnected first; if the port
// vanishes just after that test, m_stream still exists, because it is released only under the
// mutex.
transport::Reply CCR100Calibrator::requestLine(std::string_view command) {
    // A late line from an earlier command would otherwise be taken as the reply to this one.
    m_stream->discardReceived();
    if (!m_stream->write(command)) {
        platform::log::plain("\nFailed to Write in MTK Port\n");
        return {transport::ReplyOutcome::WriteFailed, {}};
    }
    platform::log::plain("\nDATA SENT : %.*s\n", static_cast<int>(command.size()), command.data());
    transport::Reply reply = m_stream->nextLine(transport::LineStream::deadlineAfter(kReplyLimit));
    platform::Clock::sleepFor(kPauseAfterReply);
    return reply;
}

// One loop serves two commands: an OK reply to M leads on to the command that reads the XYZ
// values, and an Invalid reply to either starts again from M. Both share one repeat count. With
// kMeasurementRepeats at 4, the first four Invalid replies each cause a new M, and the fifth finds
// the count at 0 and gives kNoValidReply. The reading is written only on success.
int CCR100Calibrator::measure(cr100::XyzReading& reading) {
    std::string_view command = cr100::kMeasure;
    int repeatsLeft = kMeasurementRepeats;
    while (true) {
        const transport::Reply reply = requestLine(command);
        if (!reply.received()) return kNoValidReply;
        const cr100::ReplyKind kind = cr100::classifyReply(reply.text);
        if (kind == cr100::ReplyKind::Invalid) {
            if (repeatsLeft-- == 0) {
                platform::log::plain("\nCR-100 measurement stayed Invalid\n");
                return kNoValidReply;
            }
            command = cr100::kMeasure;
            continue;
        }
        // Compares the text of the command, which tells whether this reply belongs to M or to the
        // reading of the values.
        if (command == cr100::kMeasure) {
            platform::log::plain("\nDATA RECEIVED M : %s\n", reply.text.c_str());
            if (kind != cr100::ReplyKind::Ok) return kNoValidReply;  // an error reply such as ER:-305
            command = cr100::kReadMeasuredXyz;
            continue;
        }
        const std::optional<cr100::XyzReading> parsed = cr100::parseMeasuredXyz(reply.text);
        if (!parsed) return kNoValidReply;
        reading = *parsed;
        return kSuccess;
    }
}

int CCR100Calibrator::GetValue(CalibratorOutputInformation& output) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kNotConnected;
    cr100::XyzReading reading;
    if (const int measured = measure(reading); measured != kSuccess) return measured;
    output.X = reading.X;
    output.Y = reading.Y;
    output.Z = reading.Z;
    platform::log::plain("\nXYZ from CR-100 => [X = %f, Y = %f, Z = %f]\n", output.X, output.Y, output.Z);
    return kSuccess;
}

int CCR100Calibrator::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bConnected) return kNotConnected;
    devices::copyIdentification(m_information, information);
    return kSuccess;
}

// Reads the atomic flag without the mutex, so it answers at once even while a measurement waits
// for its reply.
int CCR100Calibrator::IsActive() {
    return m_bConnected ? kSuccess : kNotActive;
}

// These operations send nothing to the instrument; the answer depends only on the connection flag.
int CCR100Calibrator::CalibrateCalibrator() { return connectedOr(kSuccess); }
int CCR100Calibrator::ReservedOperation() { return connectedOr(kSuccess); }
int CCR100Calibrator::SetLEDControl(int) { return connectedOr(kSuccess); }
int CCR100Calibrator::SetAmbientLightControlReg(int) { return connectedOr(kSuccess); }
int CCR100Calibrator::ReadAmbientLightLevel(std::string&) { return connectedOr(kSuccess); }
int CCR100Calibrator::ReadDiffuserPosition(int, std::uint16_t*) { return connectedOr(kNoDiffuser); }
int CCR100Calibrator::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return connectedOr(kSuccess); }
int CCR100Calibrator::DisableButtonEvents(eCalibratorType) { return kSuccess; }

int CCR100Calibrator::SetMeasurementTime(float seconds) {
    if (!m_bConnected) return kNotConnected;
    // If the conversion yields no value, the earlier measurement time stays and the call still
    // succeeds.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return kSuccess;
}
