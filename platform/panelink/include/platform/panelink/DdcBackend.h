#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/panelink/DdcLibrary.h"
#include "platform/panelink/DdcLink.h"
#include "platform/panelink/I2cAccess.h"
#include "platform/panelink/MakerTables.h"
#include "platform/panelink/PanelinkBackend.h"

namespace platform::panelink {

struct DdcBackendOptions {
    DdcTimeLimits limits;
    // Reads (registers, capabilities, the maker's tables) are tried this many
    // times while the monitor does not answer or answers malformed.
    int readAttempts = 3;
    Clock::Duration retryPause = std::chrono::milliseconds(50);
    // The EDID base block of the display with an id, when the program knows
    // it: connect() picks the monitor that reports the same block. Without it,
    // connect() takes the only monitor that answers DDC/CI.
    std::function<std::optional<std::array<std::uint8_t, kEdidBaseBlockSize>>(std::uint32_t displayId)>
        edidOfDisplay;
    // Where connect() looks when no monitor answers, to tell a missing
    // permission from a missing monitor; the system's when empty.
    std::shared_ptr<const II2cEnvironment> i2c;
};

// The monitor-control SDK's back end for real monitors over DDC/CI.
//
// Registers are VCP features. The verified register check uses the register
// list of the monitor's capability string, or asks the monitor when it gave
// none. Block transfers and table reads use the maker's table protocol
// (MakerTables.h); they reach only a monitor that answered the scaler-type and
// monitor-id registers at connection (the maker's monitors), and are refused
// without a byte sent to any other.
//
// Every call has a time limit and bounded retries (DdcLink); no answer, a
// malformed answer and a call out of time give the SDK's failure codes.
// CPanelink serialises the calls; the back end keeps no lock of its own.
class DdcBackend final : public IPanelinkBackend {
public:
    explicit DdcBackend(std::shared_ptr<IDdcLibrary> library, DdcBackendOptions options = {});
    ~DdcBackend() override;

    int connect(std::uint32_t displayId) override;
    void disconnect() override;
    bool isSupportedMonitor() override;
    bool isControlLinkAlive(std::uint32_t displayId) override;
    bool implementsRegister(std::uint8_t opcode) override;

    int readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) override;
    int writeRegister(std::uint8_t opcode, std::uint16_t value) override;

    int sendBlock(BlockTransfer transfer, std::span<const std::uint8_t> data, std::uint16_t selector,
                  int variant) override;
    int readTable(const TableRequest& request, std::span<std::uint16_t> values, std::size_t& valueCount) override;
    int readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                            std::size_t& length) override;
    int readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) override;
    int readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) override;

    // The I2C bus of the connected monitor; -1 when none is connected.
    int connectedBus() const { return m_connected ? m_bus : -1; }

private:
    DdcResult readVcp(std::uint8_t code, VcpReading& reading, int attempts);
    // The payload of one of the maker's table reads: any number of bytes, an
    // even number, or exactly `wordCount` 16-bit values; another is malformed.
    static constexpr std::size_t kAnyBytes = static_cast<std::size_t>(-1);
    static constexpr std::size_t kAnyWords = static_cast<std::size_t>(-2);
    DdcResult readMaker(maker::MakerRead read, const TableRequest& request, std::vector<std::uint8_t>& payload,
                        std::size_t wordCount);
    // Whether the maker's blocks and tables may go to the monitor: 0, or the SDK code why not.
    int makerAccess() const;
    static bool hasShape(std::size_t bytes, std::size_t wordCount);
    int failure(const std::string& what, DdcResult result) const;
    std::optional<DdcDisplay> chooseDisplay(const std::vector<DdcDisplay>& displays, std::uint32_t displayId,
                                            int& code) const;

    DdcBackendOptions m_options;
    DdcLink m_link;
    bool m_connected = false;
    int m_bus = -1;
    bool m_isMakerMonitor = false;
    std::optional<std::bitset<256>> m_capabilityCodes;
    std::map<std::uint8_t, bool> m_probedRegisters;
};

}  // namespace platform::panelink
