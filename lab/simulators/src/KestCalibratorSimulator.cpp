/*
 * Plays the device side of a colorimeter's report protocol in memory. The first byte of an output
 * report is logged and then, depending on the behaviour set, left unanswered, refused or answered
 * as a command. Replies are built from the measurement source and the two stored corrections, and
 * wait in a queue until nextInputReport takes them. One mutex guards this shared state; the
 * helpers that build and queue reports take no lock themselves and rely on their caller holding
 * it.
 */
#include "lab/simulators/KestCalibratorSimulator.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Matrix3.h"

namespace lab::simulators {
namespace {

constexpr std::uint8_t kAcknowledge = 0x03;
constexpr std::uint8_t kUnexpected = 0x7F;

struct EepromPart {
    std::uint8_t command;
    std::size_t dataBytes;
    std::size_t recordOffset;
};
// The parts tile the 120-byte record without a gap: 0 + 40 = 40, 40 + 32 = 72, 72 + 40 = 112 and
// 112 + 8 = 120.
constexpr EepromPart kEepromParts[] = {{0x51, 40, 0}, {0x52, 32, 40}, {0x54, 40, 72}, {0x55, 8, 112}};

// Clamps before the cast, so -3.2 becomes 0 and 70000.0 becomes 65535 instead of wrapping round in
// 16 bits.
std::uint16_t count(double raw) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(raw), 0L, 65535L));
}

}  // namespace

KestCalibratorSimulator::Correction KestCalibratorSimulator::factoryCorrection() {
    Correction correction;
    correction.matrix = {0.0102, 0.0003, -0.0001, 0.0002, 0.0099, 0.0001, -0.0001, 0.0002, 0.0105};
    correction.inputOffset = {12.0, 10.0, 15.0};
    correction.outputOffset = {0.010, 0.012, 0.008};
    return correction;
}

KestCalibratorSimulator::KestCalibratorSimulator(MeasurementSource source) : m_source(std::move(source)) {}

// Lays the correction out as 15 doubles, least significant byte first whatever the host's byte
// order. The matrix takes values 0 to 8, so the first input offset, value 9, begins at byte 72.
std::array<std::uint8_t, 120> KestCalibratorSimulator::recordBytes(const Correction& correction) {
    std::array<double, 15> values{};
    std::copy(correction.matrix.begin(), correction.matrix.end(), values.begin());
    std::copy(correction.inputOffset.begin(), correction.inputOffset.end(), values.begin() + 9);
    std::copy(correction.outputOffset.begin(), correction.outputOffset.end(), values.begin() + 12);
    std::array<std::uint8_t, 120> bytes{};
    for (std::size_t value = 0; value < values.size(); ++value) {
        const auto bits = std::bit_cast<std::uint64_t>(values[value]);
        for (std::size_t byte = 0; byte < 8; ++byte) {
            bytes[8 * value + byte] = static_cast<std::uint8_t>(bits >> (8 * byte));
        }
    }
    return bytes;
}

void KestCalibratorSimulator::receiveOutputReport(std::span<const std::uint8_t> report) {
    if (report.empty()) return;
    std::lock_guard lock(m_mutex);
    // Logged before the behaviour is looked at, so receivedCommands also shows commands that got
    // no reply.
    m_commands.push_back(report[0]);
    if (m_behaviour == Behaviour::Silent) return;
    if (m_behaviour == Behaviour::WrongReplyCode) {
        queue(kUnexpected);
        return;
    }
    answer(report[0]);
}

void KestCalibratorSimulator::answer(std::uint8_t command) {
    // The acknowledgement of a stop command (0x06) is held back until the next command and goes
    // out ahead of that command's own reply: 0x06 followed by 0x01 queues two acknowledgements,
    // both after the 0x01.
    if (m_owesStopAcknowledgement) {
        m_owesStopAcknowledgement = false;
        queue(kAcknowledge);
    }
    switch (command) {
    case 0x01:
        queue(kAcknowledge);
        return;
    case 0x05:
        m_isWatchingButton = true;
        queue(kAcknowledge);
        return;
    case 0x06:
        m_isWatchingButton = false;
        m_owesStopAcknowledgement = m_answersStopCommand;
        return;
    case 0x31:
        queueSensorData();
        return;
    case 0x51:
    case 0x52:
    case 0x54:
    case 0x55:
        queueEepromPart(command);
        return;
    case 0x80: {
        const std::uint8_t version[] = {m_firmwareVersion};
        queue(0x88, version);
        return;
    }
    default:
        queue(kUnexpected);
    }
}

// The counts that the sensor's correction turns into the source's reading:
// raw = M⁻¹ · (XYZ − O) + D, in the order S0 (unused), S1 = z, S2 = y, S3 = x.
void KestCalibratorSimulator::queueSensorData() {
    const std::optional<Xyz> reading = m_source();
    const std::optional<Matrix3> inverted = inverse(m_response.matrix);
    // A missing reading or a matrix too close to singular is answered with the unexpected code,
    // never with made-up counts.
    if (!reading || !inverted) {
        queue(kUnexpected);
        return;
    }
    const Xyz shifted{reading->X - m_response.outputOffset[0], reading->Y - m_response.outputOffset[1],
                      reading->Z - m_response.outputOffset[2]};
    const Xyz raw = multiply(*inverted, shifted);
    // With factoryCorrection as the response, a reading equal to its output offsets leaves raw at
    // zero, and the counts are the input offsets in reverse: 0, 15, 10, 12.
    const std::uint16_t counts[4] = {0, count(raw.Z + m_response.inputOffset[2]),
                                     count(raw.Y + m_response.inputOffset[1]),
                                     count(raw.X + m_response.inputOffset[0])};
    std::array<std::uint8_t, 8> data{};
    for (std::size_t value = 0; value < 4; ++value) {
        data[2 * value] = static_cast<std::uint8_t>(counts[value] & 0xFF);
        data[2 * value + 1] = static_cast<std::uint8_t>(counts[value] >> 8);
    }
    queue(0x32, data);
}

void KestCalibratorSimulator::queueEepromPart(std::uint8_t command) {
    const std::array<std::uint8_t, 120> record = recordBytes(m_eepromRecord);
    for (const EepromPart& part : kEepromParts) {
        if (part.command != command) continue;
        const auto first = record.begin() + static_cast<std::ptrdiff_t>(part.recordOffset);
        std::vector<std::uint8_t> data(first, first + static_cast<std::ptrdiff_t>(part.dataBytes));
        // The last part carries a ninth data byte, the sum of all 120 record bytes modulo 256. The
        // corrupt flag adds one, and since 255 wraps to 0 the result is wrong for every record.
        if (command == 0x55) {
            unsigned sum = 0;
            for (std::uint8_t byte : record) sum += byte;
            data.push_back(static_cast<std::uint8_t>(sum % 256 + (m_isChecksumCorrupt ? 1 : 0)));
        }
        queue(0x53, data);
    }
}

void KestCalibratorSimulator::queue(std::uint8_t code, std::span<const std::uint8_t> data) {
    Report report{};
    report[0] = code;
    // Data longer than the room after the code byte is cut off; shorter data leaves zeros behind
    // it.
    std::copy_n(data.begin(), std::min(data.size(), kReportSize - 1), report.begin() + 1);
    m_inputReports.push_back(report);
    m_queued.notify_all();
}

std::optional<KestCalibratorSimulator::Report> KestCalibratorSimulator::nextInputReport(
    std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // The wait releases the mutex, so other threads can queue a report meanwhile. A report already
    // queued is returned at once, even with a limit of zero.
    if (!m_queued.wait_for(lock, limit, [&] { return !m_inputReports.empty(); })) return std::nullopt;
    Report report = m_inputReports.front();
    m_inputReports.pop_front();
    return report;
}

void KestCalibratorSimulator::pressButton() {
    std::lock_guard lock(m_mutex);
    // A press while the button is not watched is dropped, not kept for a later 0x05.
    if (m_isWatchingButton) queue(kButtonReport);
}

void KestCalibratorSimulator::setBehaviour(Behaviour behaviour) {
    std::lock_guard lock(m_mutex);
    m_behaviour = behaviour;
}

// Sets how the sensor counts and what its memory reports together. To make the two disagree, call
// setEepromRecord after this, as this call overwrites the record.
void KestCalibratorSimulator::setCorrection(const Correction& correction) {
    std::lock_guard lock(m_mutex);
    m_response = correction;
    m_eepromRecord = correction;
}

void KestCalibratorSimulator::setEepromRecord(const Correction& record) {
    std::lock_guard lock(m_mutex);
    m_eepromRecord = record;
}

void KestCalibratorSimulator::corruptChecksum(bool isCorrupt) {
    std::lock_guard lock(m_mutex);
    m_isChecksumCorrupt = isCorrupt;
}

void KestCalibratorSimulator::setFirmwareVersion(std::uint8_t versionTimesHundred) {
    std::lock_guard lock(m_mutex);
    m_firmwareVersion = versionTimesHundred;
}

void KestCalibratorSimulator::answerStopCommand(bool answers) {
    std::lock_guard lock(m_mutex);
    m_answersStopCommand = answers;
}

std::vector<std::uint8_t> KestCalibratorSimulator::receivedCommands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

bool KestCalibratorSimulator::isWatchingButton() const {
    std::lock_guard lock(m_mutex);
    return m_isWatchingButton;
}

}  // namespace lab::simulators
