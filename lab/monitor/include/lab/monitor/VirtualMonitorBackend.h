/*
 * Puts a simulated monitor where the SDK expects its back end. The state declared here is one
 * pointer to a VirtualMonitor, whose register, block and table methods take matching arguments.
 * They answer with a MonitorAnswer, while the calls here report int codes.
 */
#pragma once

#include <memory>

#include "platform/panelink/PanelinkBackend.h"

namespace lab {

// A forward declaration is enough, as this header holds no more than a shared_ptr to it.
class VirtualMonitor;

// The monitor-control SDK's back end that talks to a virtual monitor.
class VirtualMonitorBackend : public platform::panelink::IPanelinkBackend {
public:
    explicit VirtualMonitorBackend(std::shared_ptr<VirtualMonitor> monitor);

    int connect(std::uint32_t displayId) override;
    void disconnect() override;
    bool isSupportedMonitor() override;
    bool isControlLinkAlive(std::uint32_t displayId) override;
    bool implementsRegister(std::uint8_t opcode) override;
    int readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) override;
    int writeRegister(std::uint8_t opcode, std::uint16_t value) override;
    int sendBlock(platform::panelink::BlockTransfer transfer, std::span<const std::uint8_t> data,
                  std::uint16_t selector, int variant) override;
    int readTable(const platform::panelink::TableRequest& request, std::span<std::uint16_t> values,
                  std::size_t& valueCount) override;
    int readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                            std::size_t& length) override;
    int readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) override;
    int readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) override;

private:
    // Shared ownership keeps the monitor alive as long as this back end; a test with the same
    // pointer can still inject faults.
    std::shared_ptr<VirtualMonitor> m_monitor;
};

}  // namespace lab
