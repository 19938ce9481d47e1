/*
 * Presents a virtual monitor as a Panelink backend: calls are forwarded to the shared monitor, and
 * its answers become Panelink result codes. Connection and support questions are settled by the
 * monitor's fault settings alone. The backend keeps no state besides the shared pointer, so
 * backends given the same monitor see the same registers and logs.
 */
#include "lab/monitor/VirtualMonitorBackend.h"

#include <utility>

#include "lab/monitor/VirtualMonitor.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {

namespace {

// The switch has no default, so a compiler with that warning enabled can point out an unhandled
// enumerator. The final return covers values outside the enumeration.
int codeOf(MonitorAnswer answer) {
    switch (answer) {
        case MonitorAnswer::Ok: return kPanelinkSuccess;
        case MonitorAnswer::Refused: return kPanelinkRefused;
        case MonitorAnswer::NoAnswer: return kPanelinkCommunicationError;
    }
    return kPanelinkCommunicationError;
}

}  // namespace

// The pointer must not be null, since the methods dereference it unchecked.
VirtualMonitorBackend::VirtualMonitorBackend(std::shared_ptr<VirtualMonitor> monitor)
    : m_monitor(std::move(monitor)) {}

int VirtualMonitorBackend::connect(std::uint32_t /*displayId*/) {
    // A scripted code wins over the answering state, so a connection can report success while the
    // monitor is silent, or fail while it answers.
    if (const auto scripted = m_monitor->faults().takeConnectionCode()) return *scripted;
    return m_monitor->faults().isAnswering() ? kPanelinkSuccess : kPanelinkCommunicationError;
}

// There is nothing to release; the monitor's registers, pattern and logs survive a disconnect and
// are still there on the next connect.
void VirtualMonitorBackend::disconnect() {}

bool VirtualMonitorBackend::isSupportedMonitor() { return m_monitor->faults().isSupported(); }

bool VirtualMonitorBackend::isControlLinkAlive(std::uint32_t /*displayId*/) {
    return m_monitor->faults().isAnswering();
}

bool VirtualMonitorBackend::implementsRegister(std::uint8_t opcode) { return m_monitor->implementsRegister(opcode); }

int VirtualMonitorBackend::readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) {
    // On a refusal or no answer the monitor returns before setting current and maximum, so the
    // caller's values stay as they were.
    return codeOf(m_monitor->readRegister(opcode, current, maximum));
}

int VirtualMonitorBackend::writeRegister(std::uint8_t opcode, std::uint16_t value) {
    return codeOf(m_monitor->writeRegister(opcode, value));
}

int VirtualMonitorBackend::sendBlock(platform::panelink::BlockTransfer transfer, std::span<const std::uint8_t> data,
                                     std::uint16_t selector, int variant) {
    return codeOf(m_monitor->receiveBlock(transfer, data, selector, variant));
}

int VirtualMonitorBackend::readTable(const platform::panelink::TableRequest& request,
                                     std::span<std::uint16_t> values, std::size_t& valueCount) {
    return codeOf(m_monitor->readTable(request, values, valueCount));
}

int VirtualMonitorBackend::readReferenceSensor(std::uint16_t start, std::uint16_t count,
                                               std::span<std::uint8_t> reply, std::size_t& length) {
    return codeOf(m_monitor->readReferenceSensor(start, count, reply, length));
}

int VirtualMonitorBackend::readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) {
    return codeOf(m_monitor->readSerialNumber(buffer, length));
}

int VirtualMonitorBackend::readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak,
                                              std::uint16_t& second) {
    return codeOf(m_monitor->readPeakBrightness(pictureModeValue, peak, second));
}

}  // namespace lab
