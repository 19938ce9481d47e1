#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/testing/PseudoTerminalPair.h"

namespace lab::simulators {

// A simulated serial device on a pseudo-terminal: one thread hands what the
// host writes to `receive`, which answers through write() on that thread.
// An owner declares it after everything `receive` uses, so that the thread
// stops first.
class PseudoTerminalDevice {
public:
    using Receive = std::function<void(std::string_view bytes)>;

    explicit PseudoTerminalDevice(Receive receive);
    ~PseudoTerminalDevice();
    PseudoTerminalDevice(const PseudoTerminalDevice&) = delete;
    PseudoTerminalDevice& operator=(const PseudoTerminalDevice&) = delete;

    // The device the instrument code opens.
    const std::string& devicePath() const { return m_devicePath; }

    // From `receive` only.
    bool write(std::string_view bytes) { return m_pair.writeToDevice(bytes); }

    // Unplugs the device: the line hangs up and the device disappears.
    void dropLine();

private:
    void serve(std::stop_token stop);

    Receive m_receive;
    platform::testing::PseudoTerminalPair m_pair;
    std::string m_devicePath;
    std::atomic<bool> m_dropRequested{false};
    std::atomic<bool> m_dropped{false};
    std::jthread m_thread;
};

}  // namespace lab::simulators
