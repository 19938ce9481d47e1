#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "lab/simulators/MeasurementSource.h"
#include "lab/simulators/PseudoTerminalDevice.h"

namespace lab::simulators {

// The monitor's built-in colour sensor behind its USB serial bridge, on a
// pseudo-terminal. Ten-byte request packets ("S" "C" command access 0x02
// parameter1 parameter2 XOR "E" "D") in; replies starting with "R", the
// command and the access byte out. A packet with a wrong frame or checksum
// gets no reply.
class BuiltInSensorSimulator {
public:
    enum class Behaviour {
        Answer,       // answers as the sensor does
        Silent,       // reads every packet and answers none
        WrongHeader,  // answers with another command byte
        ShortReply,   // answers with the first half of the reply only
    };

    // The sensor's own correction: X, Y, Z = matrix · (raw − first − second).
    struct Correction {
        std::array<double, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::array<double, 3> first{};
        std::array<double, 3> second{};
    };

    explicit BuiltInSensorSimulator(MeasurementSource source);
    ~BuiltInSensorSimulator();
    BuiltInSensorSimulator(const BuiltInSensorSimulator&) = delete;
    BuiltInSensorSimulator& operator=(const BuiltInSensorSimulator&) = delete;

    const std::string& devicePath() const { return m_device.devicePath(); }

    void setBehaviour(Behaviour behaviour) { m_behaviour = behaviour; }
    void setCorrection(const Correction& correction);
    // Six 16-bit values and one 32-bit value.
    void setUniqueSerial(const std::array<std::uint32_t, 7>& serial);
    // The error indication (byte 9) of the replies to write requests: 0 done, 1 or 3 refused.
    void setWriteErrorIndication(std::uint8_t indication) { m_writeError = indication; }
    // A stuck sensor acknowledges moves but stays where it is.
    void setStuck(bool isStuck) { m_isStuck = isStuck; }
    int position() const { return m_position; }

    void dropLine() { m_device.dropLine(); }

    // Every well-formed packet received, in order.
    std::vector<std::vector<std::uint8_t>> receivedPackets() const;

private:
    void receive(std::string_view bytes);
    void answer(const std::vector<std::uint8_t>& packet);
    std::vector<std::uint8_t> replyTo(const std::vector<std::uint8_t>& packet);
    std::vector<std::uint8_t> measureReply(std::uint8_t kind);

    MeasurementSource m_source;
    std::atomic<Behaviour> m_behaviour{Behaviour::Answer};
    std::atomic<std::uint8_t> m_writeError{0};
    std::atomic<bool> m_isStuck{false};
    std::atomic<int> m_position{1};
    mutable std::mutex m_mutex;
    Correction m_correction;
    std::array<std::uint32_t, 7> m_serial{};
    std::vector<std::vector<std::uint8_t>> m_packets;
    std::vector<std::uint8_t> m_pending;  // bytes of a packet not complete yet
    PseudoTerminalDevice m_device{[this](std::string_view bytes) { receive(bytes); }};
};

// The sensor's eight-byte fixed-point form: sign bit, 24-bit integer part,
// an unused byte, 24-bit millionths.
std::array<std::uint8_t, 8> encodeSensorFixedPoint(double value);

}  // namespace lab::simulators
