#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform::testing {

// A pseudo-terminal standing in for a serial port: the code under test opens
// devicePath() as it would open /dev/ttyACM0; the test (or a protocol
// simulator) reads and writes the other side. The terminal side is kept open
// and raw, so the controller side sees no hang-up while the device is closed
// and reopened. Not thread-safe: one thread drives the controller side.
class PseudoTerminalPair {
public:
    PseudoTerminalPair();  // throws std::runtime_error when no pseudo-terminal can be made
    ~PseudoTerminalPair();
    PseudoTerminalPair(const PseudoTerminalPair&) = delete;
    PseudoTerminalPair& operator=(const PseudoTerminalPair&) = delete;

    const std::string& devicePath() const { return m_devicePath; }

    // Bytes the device side wrote, waiting at most `limit` (real time) for the
    // first of them. Empty when nothing came; nullopt once the line is dropped.
    std::optional<std::string> readFromDevice(std::chrono::milliseconds limit);

    // Sends bytes to the device side; false once the line is dropped.
    bool writeToDevice(std::string_view bytes);

    // Drops the line: both sides of the pair close, the device side sees a
    // hang-up and its path disappears.
    void hangUp();
    bool isHungUp() const { return m_controller < 0; }

private:
    int m_controller = -1;
    int m_terminal = -1;
    std::string m_devicePath;
};

}  // namespace platform::testing
