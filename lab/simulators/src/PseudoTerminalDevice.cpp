/*
 * Serves the device end of a pseudo-terminal on its own thread, handing each non-empty read to the
 * receive callback until a stop request, a read without a result or a requested line drop ends the
 * loop.
 */
#include "lab/simulators/PseudoTerminalDevice.h"

namespace lab::simulators {
namespace {

using namespace std::chrono_literals;

constexpr auto kDevicePollPeriod = 5ms;

}  // namespace

PseudoTerminalDevice::PseudoTerminalDevice(Receive receive)
    : m_receive(std::move(receive)), m_devicePath(m_pair.devicePath()) {
    // Started in the constructor body, when the members that serve uses are already initialised.
    m_thread = std::jthread([this](std::stop_token stop) { serve(stop); });
}

PseudoTerminalDevice::~PseudoTerminalDevice() {
    m_thread.request_stop();
    if (m_thread.joinable()) m_thread.join();
}

void PseudoTerminalDevice::dropLine() {
    m_dropRequested = true;
    // Gives up after 400 waits of 5 ms, about two seconds, because a serve loop that has already
    // returned never sets m_dropped.
    for (int wait = 0; wait < 400 && !m_dropped; ++wait) std::this_thread::sleep_for(kDevicePollPeriod);
}

void PseudoTerminalDevice::serve(std::stop_token stop) {
    while (!stop.stop_requested()) {
        if (m_dropRequested) {
            m_pair.hangUp();
            m_dropped = true;
            return;
        }
        const auto bytes = m_pair.readFromDevice(kDevicePollPeriod);
        if (!bytes) return;
        if (!bytes->empty()) m_receive(*bytes);
    }
}

}  // namespace lab::simulators
