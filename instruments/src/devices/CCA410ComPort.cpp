/*
 * Runs a CA-410 colour analyser over a serial line, from finding the port to reading XYZ values
 * and managing its memory channels. InitCalibrator opens the port, starts a receive thread inside
 * the line channel and sends the set-up; only then do the other operations reach the instrument.
 * Operations that exchange lines hold m_operationMutex throughout, so one command and its reply
 * finish before the next begins. m_bConnected tells them whether m_channel may be used, and the
 * receive thread clears it when the port disappears. The channel object then remains until the
 * next InitCalibrator, UnInitCalibrator or destruction joins its thread.
 */
#include "devices/CCA410ComPort.h"

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/NumericConversion.h"
#include "platform/devices/SerialLine.h"
#include "devices/CA410Protocol.h"
#include "devices/IdentificationPattern.h"

using namespace metrova;
namespace ca410 = metrova::devices::ca410;
using namespace std::chrono_literals;

namespace {
constexpr auto kPauseAfterLine = 5ms;
}  // namespace

CCA410ComPort::CCA410ComPort() = default;

// Stops the receive thread before anything it may touch goes away.
CCA410ComPort::~CCA410ComPort() {
    std::lock_guard lock(m_operationMutex);
    // After a lost port the flag is already false, so no command is sent to a closed line. Testing
    // the pointer as well protects the dereference in turnOff.
    if (m_bConnected && m_channel) turnOff();
    releaseChannel();
}

int CCA410ComPort::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                                  sCalibratorExtraInitValues extraValues) {
    std::lock_guard lock(m_operationMutex);
    // A second call leaves the running session untouched and ignores the new values;
    // UnInitCalibrator has to come first.
    if (m_bConnected) return kCa410AlreadyConnected;
    releaseChannel();  // a line lost earlier leaves its finished thread to join
    if (const int opened = openPort(); opened != kCa410StepDone) return opened;
    if (const int setUp = sendSetUp(extraValues); setUp != kCa410Success) {
        // Dropping the channel lets a later attempt begin again with the port lookup.
        releaseChannel();
        return setUp;
    }
    // Set only after the set-up has succeeded, because the other operations take it as permission
    // to use m_channel.
    m_bConnected = true;
    return kCa410Success;
}

// Finds and opens the port and starts the receive thread; nothing stays open on failure.
int CCA410ComPort::openPort() {
    const transport::PortLookup port = transport::findComPort(kSerialPort);
    if (port.code != kSerialPort.foundCode) return port.code;
    auto line = std::make_unique<platform::devices::SerialLine>();
    if (const int opened = transport::openComPort(kSerialPort, port.path, *line); opened != kSerialPort.foundCode) {
        return opened;
    }
    m_strPortPath = port.path;
    transport::LineChannelOptions options;
    options.isPortStillPresent = [] { return transport::findComPort(kSerialPort).code == kSerialPort.foundCode; };
    // The callback holds a bare pointer to this object, so the channel must be gone before the
    // object is. The destructor sees to that by releasing it explicitly.
    options.onPortGone = [this] { onPortGone(); };
    m_channel = std::make_unique<transport::LineChannel>(std::move(line), std::move(options));
    std::string error;
    if (!m_channel->start(&error)) {
        platform::log::plain("\nFailed to create Receive Thread for CA410\n");
        m_channel.reset();
        return kCa410NoValidReply;
    }
    return kCa410StepDone;
}

// Sends the set-up lines 5 ms apart, then makes sure the instrument confirmed
// the memory channel and the zero calibration, so that neither reply can
// arrive later in place of a measurement's.
int CCA410ComPort::sendSetUp(const sCalibratorExtraInitValues& extraValues) {
    // With the set-up skipped, only "communication on" is sent. Its reply is not waited for, so
    // success means merely that the line was written.
    if (extraValues.bSkipInstrumentSetup) {
        const bool sent = m_channel->send(ca410::kCommunicationOn);
        platform::Clock::sleepFor(kPauseAfterLine);
        return sent ? kCa410Success : kCa410WriteFailed;
    }
    std::vector<transport::LineChannel::Ticket> confirmations;
    for (const std::string& line : ca410::setUpLines(extraValues.nMeasurementChannel)) {
        bool sent = false;
        // Of the ten set-up lines, two qualify: the memory channel choice and the zero
        // calibration. Their tickets are kept and waited for after the last line has gone out, so
        // a slow reply does not hold up the sending.
        if (ca410::isAwaitedCommand(line)) {
            const auto ticket = m_channel->sendForReply(line);
            if (ticket) confirmations.push_back(*ticket);
            sent = ticket.has_value();
        } else {
            sent = m_channel->send(line);
        }
        if (!sent) {
            platform::log::plain("CA410::Upload failed at %s\n", line.c_str());
            return kCa410WriteFailed;
        }
        platform::Clock::sleepFor(kPauseAfterLine);
    }
    // Each ticket gets the full reply limit, so the two waits can add up to twice that time. One
    // missing or invalid confirmation fails the whole set-up.
    for (const auto ticket : confirmations) {
        const transport::Reply reply = m_channel->waitForReply(ticket, kReplyLimit);
        if (!reply.received() || !ca410::isValidReply(reply.text)) {
            platform::log::plain("CA410::Upload not confirmed by the instrument\n");
            return kCa410NoValidReply;
        }
    }
    platform::log::plain("CA410::Upload successful\n");
    return kCa410Success;
}

int CCA410ComPort::UnInitCalibrator() {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) {
        // A vanished port clears the flag but leaves the channel object behind, so it is released
        // here although the answer is "not connected".
        releaseChannel();
        return kCa410NotConnected;
    }
    // Must precede closePort, since the command needs the open line.
    turnOff();
    closePort();
    return kCa410Success;
}

// Waits (bounded) for the reply to "communication off" before the line closes:
// a reply left unread would wait on the line, and the next session would take
// it for the reply to its own first line and match every later one a line late.
void CCA410ComPort::turnOff() {
    const transport::Reply reply = m_channel->request(ca410::kCommunicationOff, kTurnOffReplyLimit);
    // Only a failed write or a closed line is logged. A reply that does not come in time is
    // accepted, and either way the closing goes on.
    if (reply.outcome == transport::ReplyOutcome::WriteFailed || reply.outcome == transport::ReplyOutcome::LineClosed) {
        platform::log::plain("\n***************Failed to turn off the sensor CA410\n");
    }
}

void CCA410ComPort::closePort() {
    releaseChannel();
    platform::log::plain("Serial port closed");
    m_bConnected = false;
    // The caller still holds m_operationMutex, so an InitCalibrator from another thread cannot
    // reopen the port before this pause is over.
    platform::Clock::sleepFor(transport::kPauseAfterClose);
}

// Joins the receive thread and closes the line.
void CCA410ComPort::releaseChannel() {
    m_channel.reset();
}

// On the receive thread, once the port has disappeared: the line is already
// closed; the owner joins the thread on its next call or at destruction.
void CCA410ComPort::onPortGone() {
    platform::log::plain("Serial port closed");
    // Must not take m_operationMutex: an operation may hold it while joining this very thread, and
    // both would then wait for each other.
    m_bConnected = false;
}

// The caller must hold m_operationMutex and have checked m_bConnected. A missing reply and one
// without "OK" both come back empty, so callers cannot tell them apart.
std::optional<std::string> CCA410ComPort::request(std::string_view command) {
    transport::Reply reply = m_channel->request(command, kReplyLimit);
    platform::Clock::sleepFor(kPauseAfterLine);
    if (!reply.received() || !ca410::isValidReply(reply.text)) return std::nullopt;
    // The text is a member of a local, which the language does not move by itself; without
    // std::move it would be copied.
    return std::move(reply.text);
}

int CCA410ComPort::connectedOr(int code) const {
    return m_bConnected ? code : kCa410NotConnected;
}

int CCA410ComPort::GetDeviceInformation(CalibratorInformation& information) {
    // Does not take the mutex, so it need not wait for a measurement in progress.
    if (!m_bConnected) return kCa410NotConnected;
    devices::copyIdentification(m_information, information);
    return kCa410Success;
}

int CCA410ComPort::GetValue(CalibratorOutputInformation& output) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kCa410NotConnected;
    const std::optional<std::string> reply = request(ca410::kMeasureXyz);
    if (!reply) {
        // Without a valid reply the output is zeroed, whereas a reply that cannot be parsed leaves
        // the caller's values as they were. Both cases answer 491, so the status decides whether
        // X, Y and Z count.
        output.X = output.Y = output.Z = 0.0;
        return kCa410NoValidReply;
    }
    const std::optional<ca410::XyzReading> reading = ca410::parseXyzReply(*reply);
    if (!reading) return kCa410NoValidReply;
    output.X = reading->X;
    output.Y = reading->Y;
    output.Z = reading->Z;
    platform::log::plain("\nXYZ from CA410 => [X = %f, Y = %f, Z = %f]\n", output.X, output.Y, output.Z);
    return kCa410Success;
}

int CCA410ComPort::IsActive() {
    // A closed line is reported as 475 here, not as the 478 that the other operations use.
    return m_bConnected ? kCa410Success : kCa410RequestFailed;
}

// These operations send nothing to the instrument and only report whether it is connected. The
// zero calibration is reached through ExecuteZeroCalibration, not through CalibrateCalibrator.
int CCA410ComPort::CalibrateCalibrator() { return connectedOr(kCa410Success); }
int CCA410ComPort::ReservedOperation() { return connectedOr(kCa410Success); }
int CCA410ComPort::SetLEDControl(int) { return connectedOr(kCa410Success); }
int CCA410ComPort::SetAmbientLightControlReg(int) { return connectedOr(kCa410Success); }
int CCA410ComPort::ReadAmbientLightLevel(std::string&) { return connectedOr(kCa410Success); }
int CCA410ComPort::ReadDiffuserPosition(int, std::uint16_t*) { return connectedOr(kCa410Success); }
int CCA410ComPort::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return connectedOr(kCa410Success); }
int CCA410ComPort::DisableButtonEvents(eCalibratorType) { return kCa410Success; }

int CCA410ComPort::SetMeasurementTime(float seconds) {
    if (!m_bConnected) return kCa410NotConnected;
    // When the conversion yields no value, the previous time is kept and success is still
    // answered.
    m_nMeasurementTime = platform::truncateClamped<std::int16_t>(seconds).value_or(m_nMeasurementTime);
    return kCa410Success;
}

int CCA410ComPort::GetAllChannelInfo(std::array<std::string, 100>& channels) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kCa410NotConnected;
    // One request per channel, each followed by a 5 ms pause, so the full list takes at least half
    // a second with the mutex held. The first failure ends the loop: earlier entries stay filled
    // and later ones untouched.
    for (int channel = 0; channel < static_cast<int>(channels.size()); ++channel) {
        const std::optional<std::string> reply = request(ca410::channelDataLine(channel));
        const std::optional<std::string> entry = reply ? ca410::parseChannelDataReply(*reply) : std::nullopt;
        if (!entry) return kCa410NoValidReply;
        channels[static_cast<std::size_t>(channel)] = *entry;
    }
    return kCa410Success;
}

int CCA410ComPort::GetSelectedChannelInfo(std::string& channel) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kCa410NotConnected;
    const std::optional<std::string> reply = request(ca410::kSelectedChannelQuery);
    // The caller's text is left unchanged on failure.
    if (!reply) return kCa410NoValidReply;
    channel = ca410::parseSelectedChannelReply(*reply);
    return kCa410Success;
}

int CCA410ComPort::ExecuteZeroCalibration() {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kCa410NotConnected;
    // Sends the same command that ends the set-up, so it can be repeated without reopening the
    // port.
    if (!request(ca410::kZeroCalibration)) {
        platform::log::plain("Failed to perform ZERO calibration\n");
        return kCa410RequestFailed;
    }
    platform::log::plain("Completed ZERO calibration successfully\n");
    return kCa410Success;
}

int CCA410ComPort::SetCalibrationChannel(std::string channel) {
    std::lock_guard lock(m_operationMutex);
    if (!m_bConnected) return kCa410NotConnected;
    // "CH07" goes out as "MCH,07" and a carriage return. Whether the channel is accepted is judged
    // by the instrument's reply alone.
    return request(ca410::memoryChannelLine(ca410::channelDigits(channel))) ? kCa410Success : kCa410RequestFailed;
}
