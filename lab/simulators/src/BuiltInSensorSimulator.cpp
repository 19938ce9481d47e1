/*
 * Packets travel from receive(), which cuts the byte stream into ten-byte requests and logs the
 * well-formed ones, to answer(), which sends what replyTo() builds unless the chosen behaviour
 * suppresses or spoils it. An empty reply stands for no answer throughout. This path runs on the
 * device's thread while setters are called from elsewhere, so single values are atomic and m_mutex
 * guards the correction, the serial and the packet log.
 */
#include "lab/simulators/BuiltInSensorSimulator.h"

#include <algorithm>
#include <cmath>

#include "Matrix3.h"

namespace lab::simulators {
namespace {

constexpr std::size_t kPacketSize = 10;

bool isWellFormed(const std::vector<std::uint8_t>& packet) {
    std::uint8_t checksum = 0;
    // The XOR covers bytes 0 to 6, start letters included: 53 43 80 01 02 00 01 (hex) gives 92.
    for (std::size_t byte = 0; byte < 7; ++byte) checksum ^= packet[byte];
    return packet[0] == 'S' && packet[1] == 'C' && packet[4] == 0x02 && packet[7] == checksum && packet[8] == 'E' &&
           packet[9] == 'D';
}

void appendBigEndian(std::vector<std::uint8_t>& reply, std::uint32_t value, int bytes) {
    for (int byte = bytes - 1; byte >= 0; --byte) reply.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

void appendFixedPoint(std::vector<std::uint8_t>& reply, double value) {
    const auto bytes = encodeSensorFixedPoint(value);
    reply.insert(reply.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> header(const std::vector<std::uint8_t>& packet) {
    return {'R', packet[2], packet[3]};
}

}  // namespace

std::array<std::uint8_t, 8> encodeSensorFixedPoint(double value) {
    // The limit is 2^24 − 1, the largest integer part three bytes hold. At the limit the fraction
    // is zero, so the carry below cannot push it over.
    const double magnitude = std::min(std::abs(value), 16777215.0);
    auto integerPart = static_cast<std::uint32_t>(magnitude);
    auto millionths = static_cast<std::uint32_t>(std::lround((magnitude - integerPart) * 1e6));
    // Rounding can reach a full million: 1.9999996 gives 1 and 1,000,000 millionths, which must
    // become 2 and 0.
    if (millionths >= 1'000'000) {
        millionths -= 1'000'000;
        ++integerPart;
    }
    // For example, −2.5 becomes 80 00 00 02 00 07 A1 20 (hex), as 500,000 is 07A120.
    return {static_cast<std::uint8_t>(value < 0.0 ? 0x80 : 0x00), static_cast<std::uint8_t>(integerPart >> 16),
            static_cast<std::uint8_t>(integerPart >> 8), static_cast<std::uint8_t>(integerPart), 0,
            static_cast<std::uint8_t>(millionths >> 16), static_cast<std::uint8_t>(millionths >> 8),
            static_cast<std::uint8_t>(millionths)};
}

BuiltInSensorSimulator::BuiltInSensorSimulator(MeasurementSource source) : m_source(std::move(source)) {}

BuiltInSensorSimulator::~BuiltInSensorSimulator() = default;

void BuiltInSensorSimulator::setCorrection(const Correction& correction) {
    std::lock_guard lock(m_mutex);
    m_correction = correction;
}

void BuiltInSensorSimulator::setUniqueSerial(const std::array<std::uint32_t, 7>& serial) {
    std::lock_guard lock(m_mutex);
    m_serial = serial;
}

std::vector<std::vector<std::uint8_t>> BuiltInSensorSimulator::receivedPackets() const {
    std::lock_guard lock(m_mutex);
    return m_packets;
}

// Packets are found by their "S" "C" start; bytes before one are dropped.
void BuiltInSensorSimulator::receive(std::string_view bytes) {
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    while (m_pending.size() >= kPacketSize) {
        // Only one byte goes at a time, so a start pair right after stray bytes is still found:
        // three stray bytes and a packet take three rounds, then the packet is cut.
        if (m_pending[0] != 'S' || m_pending[1] != 'C') {
            m_pending.erase(m_pending.begin());
            continue;
        }
        std::vector<std::uint8_t> packet(m_pending.begin(), m_pending.begin() + kPacketSize);
        m_pending.erase(m_pending.begin(), m_pending.begin() + kPacketSize);
        // A bad packet is dropped with all its ten bytes and never logged; the search goes on
        // behind it.
        if (!isWellFormed(packet)) continue;
        {
            // The lock must end before answer(), because replyTo() and measureReply() take the
            // same non-recursive mutex.
            std::lock_guard lock(m_mutex);
            m_packets.push_back(packet);
        }
        answer(packet);
    }
}

void BuiltInSensorSimulator::answer(const std::vector<std::uint8_t>& packet) {
    const Behaviour behaviour = m_behaviour;
    if (behaviour == Behaviour::Silent) return;
    std::vector<std::uint8_t> reply = replyTo(packet);
    if (reply.empty()) return;
    // Byte 1 repeats the command, so 0x80 goes out as 0x81. A reply that isn't empty has at least
    // its three header bytes.
    if (behaviour == Behaviour::WrongHeader) reply[1] ^= 0x01;
    if (behaviour == Behaviour::ShortReply) reply.resize(reply.size() / 2);
    m_device.write(std::string(reply.begin(), reply.end()));
}

std::vector<std::uint8_t> BuiltInSensorSimulator::replyTo(const std::vector<std::uint8_t>& packet) {
    const std::uint8_t command = packet[2];
    const bool isWrite = packet[3] == 2;
    std::vector<std::uint8_t> reply = header(packet);
    if (isWrite && (command == 0x10 || command == 0x30)) {
        // The target position is the second parameter. A refused or stuck move leaves m_position
        // alone, which the host can see by reading 0x10.
        if (command == 0x30 && !m_isStuck && m_writeError == 0) m_position = packet[6];
        reply.resize(9, 0);
        reply.push_back(m_writeError);
        return reply;
    }
    // Other writes stay unanswered. Below, any access byte but 2 counts as a read.
    if (isWrite) return {};
    switch (command) {
    case 0x10:
        reply.resize(7, 0);
        reply.push_back(static_cast<std::uint8_t>(m_position.load()));
        reply.push_back(0);  // not moving
        reply.push_back(1);  // mode
        return reply;
    case 0x20: {
        std::lock_guard lock(m_mutex);
        // Fifteen values of eight bytes follow the header and this byte, 124 bytes in all.
        reply.push_back(0);
        for (double value : m_correction.matrix) appendFixedPoint(reply, value);
        for (double value : m_correction.first) appendFixedPoint(reply, value);
        for (double value : m_correction.second) appendFixedPoint(reply, value);
        return reply;
    }
    case 0x40: {
        std::lock_guard lock(m_mutex);
        reply.push_back(0);
        // Two bytes are sent of each of the first six values, so higher bits are lost; the reply
        // has 20 bytes.
        for (std::size_t value = 0; value < 6; ++value) appendBigEndian(reply, m_serial[value], 2);
        appendBigEndian(reply, m_serial[6], 4);
        return reply;
    }
    case 0x80:
        return measureReply(packet[6]);
    default:
        return {};
    }
}

// Kind 1: X, Y, Z as the source reads them; kind 2: the raw values the sensor's
// own correction turns into those.
std::vector<std::uint8_t> BuiltInSensorSimulator::measureReply(std::uint8_t kind) {
    // The source runs without the lock, so a slow one doesn't block the setters. A failed reading
    // gives no reply at all.
    const std::optional<Xyz> reading = m_source();
    if (!reading || (kind != 1 && kind != 2)) return {};
    Xyz values = *reading;
    if (kind == 2) {
        std::lock_guard lock(m_mutex);
        // Undoes the correction: raw = inverse matrix · XYZ + first + second. With 2 on the
        // diagonal and offsets 0.5 and 0.25, X = 10 gives raw 5.75, and 2 · (5.75 − 0.75) is 10
        // again. A matrix without an inverse leaves the request unanswered.
        const std::optional<Matrix3> inverted = inverse(m_correction.matrix);
        if (!inverted) return {};
        values = multiply(*inverted, values);
        values.X += m_correction.first[0] + m_correction.second[0];
        values.Y += m_correction.first[1] + m_correction.second[1];
        values.Z += m_correction.first[2] + m_correction.second[2];
    }
    std::vector<std::uint8_t> reply{'R', 0x80, 0x01, 0};
    appendFixedPoint(reply, values.X);
    appendFixedPoint(reply, values.Y);
    appendFixedPoint(reply, values.Z);
    return reply;
}

}  // namespace lab::simulators
