/*
 * Drives one monitor over DDC/CI and reports outcomes as Panelink codes. connect() detects the
 * monitors, picks one, opens it, reads its capability string and probes it; the state this leaves
 * decides what later calls may do. Standard registers need just a connection, while block
 * transfers and table reads also need one of the maker's monitors. Reads go through retryRead(),
 * writes are sent once. disconnect() clears the state, and connect() calls it first.
 */
#include "platform/panelink/DdcBackend.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Logger.h"
#include "platform/panelink/CapabilityCodes.h"
#include "platform/panelink/PanelinkCodes.h"

namespace platform::panelink {

namespace {

using maker::MakerRead;

// The scaler types the calibration engine drives, as the scaler-type register reports them.
constexpr std::uint16_t kKnownScalerTypes[] = {5, 6, 9, 13, 18, 19, 20, 21};

// Standard continuous controls: a reading above its maximum is malformed.
constexpr std::uint8_t kContinuousControls[] = {eOpcodeBrightness, eOpcodeContrast, eOpcodeRedGain,
                                                eOpcodeGreenGain,  eOpcodeBlueGain, eOpcodeSharpness};

bool isContinuousControl(std::uint8_t code) {
    return std::find(std::begin(kContinuousControls), std::end(kContinuousControls), code) !=
           std::end(kContinuousControls);
}

bool isKnownScalerType(std::uint16_t value) {
    return std::find(std::begin(kKnownScalerTypes), std::end(kKnownScalerTypes), value) !=
           std::end(kKnownScalerTypes);
}

void logLine(log::Level level, const std::string& text) { log::write(level, "DDC/CI: " + text); }

std::string hex(std::uint8_t code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[code >> 4] + kDigits[code & 0xF];
}

}  // namespace

// m_link takes its limits from m_options, because the options parameter has already been moved
// from. Members are initialized in declaration order, so m_options must stay declared before
// m_link in the class.
DdcBackend::DdcBackend(std::shared_ptr<IDdcLibrary> library, DdcBackendOptions options)
    : m_options(std::move(options)), m_link(std::move(library), m_options.limits) {
    // chooseDisplay() dereferences this pointer without a check, so it must be filled in here when
    // the caller gives none.
    if (!m_options.i2c) m_options.i2c = std::make_shared<SystemI2cEnvironment>();
}

DdcBackend::~DdcBackend() { disconnect(); }

// Logs the cause with the bus number and hands back the matching Panelink code, so a caller can
// log and return in one statement.
int DdcBackend::failure(const std::string& what, DdcResult result) const {
    logLine(log::Level::Warning, what + " on /dev/i2c-" + std::to_string(m_bus) + ": " +
                                     std::string(describe(result)));
    return panelinkCodeOf(result);
}

// Narrows the detected displays to those that answer DDC/CI, then matches by EDID if the display's
// EDID can be had, and otherwise accepts a sole candidate. When nothing is chosen, the result is
// empty and code says why; when a display is returned, code is left as it was.
std::optional<DdcDisplay> DdcBackend::chooseDisplay(const std::vector<DdcDisplay>& displays,
                                                    std::uint32_t displayId, int& code) const {
    std::vector<DdcDisplay> answering;
    std::copy_if(displays.begin(), displays.end(), std::back_inserter(answering),
                 [](const DdcDisplay& display) { return display.answersDdc; });
    if (answering.empty()) {
        const I2cAccessReport access = examineI2cAccess(*m_options.i2c);
        logLine(log::Level::Warning, "no monitor found: " + access.explanation);
        // A permission problem gets its own code, so the caller can tell it from a monitor that is
        // absent or silent.
        code = access.access == I2cAccess::NoPermission ? kPanelinkPortAccessDenied : kPanelinkCommunicationError;
        return std::nullopt;
    }
    if (m_options.edidOfDisplay) {
        if (const auto edid = m_options.edidOfDisplay(displayId)) {
            const auto match = std::find_if(answering.begin(), answering.end(),
                                            [&](const DdcDisplay& display) { return display.edid == *edid; });
            if (match != answering.end()) return *match;
            // A known EDID without a match ends the search, even if exactly one other monitor
            // answers. Falling through to the single-candidate rule below would connect to a
            // different monitor than the one asked for.
            logLine(log::Level::Warning,
                    "the monitor of display " + std::to_string(displayId) + " does not answer DDC/CI");
            code = kPanelinkCommunicationError;
            return std::nullopt;
        }
    }
    if (answering.size() == 1) return answering.front();
    // Two or more candidates and no EDID to tell them apart: refuse rather than guess, since later
    // writes would go to whichever monitor was picked.
    logLine(log::Level::Warning, std::to_string(answering.size()) + " monitors answer DDC/CI and display " +
                                     std::to_string(displayId) + " is not known to be any of them");
    code = kPanelinkRefused;
    return std::nullopt;
}

// Starts from a clean state, so a failed attempt leaves the previous connection closed too. The
// order matters: detection supplies the bus number, opening needs it, and the probes need the open
// display. Failing to get a capability string does not fail the connection, but a scaler-type read
// that gets no valid answer does.
int DdcBackend::connect(std::uint32_t displayId) {
    disconnect();
    std::vector<DdcDisplay> displays;
    if (const DdcResult detected = m_link.detect(displays); detected != DdcResult::Ok) {
        return failure("display detection failed", detected);
    }
    int code = kPanelinkCommunicationError;
    const std::optional<DdcDisplay> display = chooseDisplay(displays, displayId, code);
    if (!display) return code;
    m_bus = display->busNumber;
    if (const DdcResult opened = m_link.open(m_bus); opened != DdcResult::Ok) {
        return failure("the monitor could not be opened", opened);
    }
    // Set as soon as the link is open, because disconnect() closes the link only when this is
    // true; the failure path below relies on that.
    m_connected = true;

    std::string capabilities;
    const DdcResult read = retryRead(m_options.readAttempts, m_options.retryPause,
                                     [&] { return m_link.capabilities(capabilities); });
    // The set stays empty if the read failed, since disconnect() reset it, and also if the string
    // was read but could not be parsed. Either way implementsRegister() falls back to probing.
    if (read == DdcResult::Ok) m_capabilityCodes = capabilityCodes(capabilities);
    if (!m_capabilityCodes) {
        logLine(log::Level::Info, "no usable capability string; registers are verified by asking the monitor");
    }

    // A monitor that stopped answering since detection is not connected. The
    // maker's monitors report a scaler type the engine drives and their monitor id.
    VcpReading scaler;
    const DdcResult scalerRead = readVcp(eOpcodeScalerType, scaler, m_options.readAttempts);
    // "Unsupported" is still an answer, so the monitor is alive and stays connected; it just
    // cannot count as one of the maker's.
    if (scalerRead != DdcResult::Ok && scalerRead != DdcResult::Unsupported) {
        const int failed = failure("the monitor does not answer", scalerRead);
        disconnect();
        return failed;
    }
    VcpReading monitorId;
    // The monitor id is asked for only after a known scaler type was read. Its value is not
    // examined: that the register can be read is the test.
    m_isMakerMonitor = scalerRead == DdcResult::Ok && isKnownScalerType(scaler.current) &&
                       readVcp(eOpcodeMonitorId, monitorId, m_options.readAttempts) == DdcResult::Ok;
    logLine(log::Level::Info, "connected to the monitor on /dev/i2c-" + std::to_string(m_bus) +
                                  (m_isMakerMonitor ? " (scaler type " + std::to_string(scaler.current) + ")"
                                                    : " (not one of the maker's monitors)"));
    return kPanelinkSuccess;
}

// Can be called repeatedly, as the link is closed only if it was open. The capability set and the
// probe results describe one monitor and must not carry over to the next connection.
void DdcBackend::disconnect() {
    if (m_connected) m_link.close();
    m_connected = false;
    m_isMakerMonitor = false;
    m_capabilityCodes.reset();
    m_probedRegisters.clear();
}

bool DdcBackend::isSupportedMonitor() { return m_connected && m_isMakerMonitor; }

bool DdcBackend::isControlLinkAlive(std::uint32_t /*displayId*/) {
    // While an overdue call still occupies the link, a new one would be turned away with TimedOut,
    // so the answer is given without trying. The check below makes a single attempt, which keeps
    // it free of retry pauses.
    if (!m_connected || m_link.isHeld()) return false;
    VcpReading reading;
    return readVcp(eOpcodeScalerType, reading, 1) == DdcResult::Ok;
}

// Consults three sources in order: the capability set if there is one, then the remembered probe
// result, then the monitor itself. With a capability set, a code it does not list is reported as
// missing without asking the monitor.
bool DdcBackend::implementsRegister(std::uint8_t opcode) {
    if (!m_connected) return false;
    if (m_capabilityCodes) return m_capabilityCodes->test(opcode);
    if (const auto known = m_probedRegisters.find(opcode); known != m_probedRegisters.end()) return known->second;
    VcpReading reading;
    const DdcResult result = readVcp(opcode, reading, m_options.readAttempts);
    // Only the monitor's own "unsupported" decides; a monitor that does not
    // answer fails the access itself with the right code.
    if (result == DdcResult::Ok || result == DdcResult::Unsupported) {
        m_probedRegisters[opcode] = result == DdcResult::Ok;
    }
    // A timeout or silence therefore returns true and is not remembered, so the next call probes
    // again.
    return result != DdcResult::Unsupported;
}

// Reads one register with retries and leaves reading untouched unless a valid answer arrives. The
// limit check sits inside the retried function, so an implausible value, such as brightness 120
// with maximum 100, becomes Garbage and is read again.
DdcResult DdcBackend::readVcp(std::uint8_t code, VcpReading& reading, int attempts) {
    return retryRead(attempts, m_options.retryPause, [&] {
        VcpReading answer;
        DdcResult result = m_link.readRegister(code, answer);
        if (result == DdcResult::Ok && isContinuousControl(code) && answer.current > answer.maximum) {
            result = DdcResult::Garbage;
        }
        if (result == DdcResult::Ok) reading = answer;
        return result;
    });
}

int DdcBackend::readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) {
    if (!m_connected) return kPanelinkCommunicationError;
    VcpReading reading;
    const DdcResult result = readVcp(opcode, reading, m_options.readAttempts);
    if (result != DdcResult::Ok) return failure("reading register " + hex(opcode) + " failed", result);
    current = reading.current;
    maximum = reading.maximum;
    return kPanelinkSuccess;
}

int DdcBackend::writeRegister(std::uint8_t opcode, std::uint16_t value) {
    if (!m_connected) return kPanelinkCommunicationError;
    // Sent once, without the retries that reads get.
    const DdcResult result = m_link.writeRegister(opcode, value);
    if (result != DdcResult::Ok) return failure("writing register " + hex(opcode) + " failed", result);
    return kPanelinkSuccess;
}

// Encodes the data as a table and writes it to the maker's block code. If the encoder yields no
// table, the call is refused before anything reaches the monitor.
int DdcBackend::sendBlock(BlockTransfer transfer, std::span<const std::uint8_t> data, std::uint16_t selector,
                          int variant) {
    if (const int access = makerAccess(); access != kPanelinkSuccess) return access;
    const auto table = maker::encodeBlock(transfer, data, selector, variant);
    if (!table) return kPanelinkRefused;
    const DdcResult result = m_link.writeTable(maker::kBlockTableCode, *table);
    if (result != DdcResult::Ok) return failure("a block transfer failed", result);
    return kPanelinkSuccess;
}

// Common gate for the maker-specific calls: no connection is a communication error, while a
// connected monitor of another kind is a refusal.
int DdcBackend::makerAccess() const {
    if (!m_connected) return kPanelinkCommunicationError;
    return m_isMakerMonitor ? kPanelinkSuccess : kPanelinkRefused;
}

// Checks a reply's byte count against the expected number of 16-bit words. For wordCount 2 exactly
// 4 bytes pass; for kAnyWords 6 bytes pass and 7 do not; kAnyBytes accepts any size, including
// zero.
bool DdcBackend::hasShape(std::size_t bytes, std::size_t wordCount) {
    if (wordCount == kAnyBytes) return true;
    if (wordCount == kAnyWords) return bytes % 2 == 0;
    return bytes == wordCount * 2;
}

// Performs a two-step exchange: the question is written to the read-table code and the reply is
// then read from the same code. Both steps form one attempt, so a retry asks the question again
// instead of rereading an old reply. payload changes only on success.
DdcResult DdcBackend::readMaker(MakerRead read, const TableRequest& request, std::vector<std::uint8_t>& payload,
                                std::size_t wordCount) {
    const std::vector<std::uint8_t> question = maker::encodeRequest(read, request);
    return retryRead(m_options.readAttempts, m_options.retryPause, [&] {
        if (const DdcResult asked = m_link.writeTable(maker::kReadTableCode, question); asked != DdcResult::Ok) {
            return asked;
        }
        std::vector<std::uint8_t> reply;
        if (const DdcResult answered = m_link.readTable(maker::kReadTableCode, reply); answered != DdcResult::Ok) {
            return answered;
        }
        const auto body = maker::replyPayload(read, reply);
        // A reply that does not fit the question, or has the wrong size, counts as Garbage so that
        // retryRead() tries the exchange again.
        if (!body || !hasShape(body->size(), wordCount)) return DdcResult::Garbage;
        payload.assign(body->begin(), body->end());
        return DdcResult::Ok;
    });
}

int DdcBackend::readTable(const TableRequest& request, std::span<std::uint16_t> values, std::size_t& valueCount) {
    if (const int access = makerAccess(); access != kPanelinkSuccess) return access;
    std::vector<std::uint8_t> payload;
    const DdcResult result = readMaker(maker::readOf(request.table), request, payload, kAnyWords);
    if (result != DdcResult::Ok) return failure("a table read failed", result);
    const auto words = maker::wordsOf(payload);
    if (!words) return failure("a table read failed", DdcResult::Garbage);
    // Nothing is copied when the table is empty or does not fit; a truncated table is never passed
    // off as complete.
    if (words->empty() || words->size() > values.size()) return kPanelinkRefused;
    std::copy(words->begin(), words->end(), values.begin());
    valueCount = words->size();
    return kPanelinkSuccess;
}

namespace {

// Copies a byte payload into the caller's room: refused when empty or larger than the room.
int copyBytes(const std::vector<std::uint8_t>& payload, std::span<std::uint8_t> room, std::size_t& length) {
    if (payload.empty() || payload.size() > room.size()) return kPanelinkRefused;
    std::copy(payload.begin(), payload.end(), room.begin());
    length = payload.size();
    return kPanelinkSuccess;
}

}  // namespace

int DdcBackend::readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                                    std::size_t& length) {
    if (const int access = makerAccess(); access != kPanelinkSuccess) return access;
    TableRequest request;
    request.start = start;
    request.count = count;
    std::vector<std::uint8_t> payload;
    const DdcResult result = readMaker(MakerRead::ReferenceSensor, request, payload, kAnyBytes);
    if (result != DdcResult::Ok) return failure("a reference-sensor read failed", result);
    return copyBytes(payload, reply, length);
}

int DdcBackend::readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) {
    if (const int access = makerAccess(); access != kPanelinkSuccess) return access;
    std::vector<std::uint8_t> payload;
    const DdcResult result = readMaker(MakerRead::SerialNumber, TableRequest{}, payload, kAnyBytes);
    if (result != DdcResult::Ok) return failure("the serial-number read failed", result);
    return copyBytes(payload, buffer, length);
}

int DdcBackend::readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) {
    if (const int access = makerAccess(); access != kPanelinkSuccess) return access;
    TableRequest request;
    request.pictureModeValue = pictureModeValue;
    std::vector<std::uint8_t> payload;
    // Asking for 2 words accepts only a 4-byte payload, which the indexing of words 0 and 1 below
    // depends on.
    const DdcResult result = readMaker(MakerRead::PeakBrightness, request, payload, 2);
    if (result != DdcResult::Ok) return failure("the peak-brightness read failed", result);
    const auto words = maker::wordsOf(payload);
    if (!words) return failure("the peak-brightness read failed", DdcResult::Garbage);
    peak = (*words)[0];
    second = (*words)[1];
    return kPanelinkSuccess;
}

}  // namespace platform::panelink
