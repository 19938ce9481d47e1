#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// What stands behind CPanelink: the virtual lab's monitor, or DDC/CI on real
// hardware. Every call answers a Panelink result code (PanelinkCodes.h).
// Buffers arrive as spans whose size is the room the caller really has.
namespace platform::panelink {

// The block transfers to the monitor, one per SDK send operation.
enum class BlockTransfer {
    LutTable,
    ThreeDLutData,
    ThreeDLutSingleChannelData,
    RgbPattern,
    EightBitPattern,
    TenBitPattern,
    PqPanelInformation,
    HlgPanelInformation,
    PictureModePeakBrightness,
    OneDLutRegister,
    PictureMode,
    PictureModeWithoutTarget,
};

// The table reads, with the selectors each one uses.
enum class TableRead { OneDLut, ThreeDLut, ToneMapping, Matrix, TargetPixel };

struct TableRequest {
    TableRead table = TableRead::OneDLut;
    std::uint16_t start = 0;
    std::uint16_t count = 0;
    std::uint16_t pictureModeValue = 0;
    std::uint16_t kind = 0;
    std::uint8_t channel = 0;
    std::uint16_t clipPoint = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

class IPanelinkBackend {
public:
    virtual ~IPanelinkBackend() = default;

    virtual int connect(std::uint32_t displayId) = 0;
    virtual void disconnect() = 0;
    virtual bool isSupportedMonitor() = 0;
    virtual bool isControlLinkAlive(std::uint32_t displayId) = 0;
    // True when the monitor implements the register (opcode verification).
    virtual bool implementsRegister(std::uint8_t opcode) = 0;

    virtual int readRegister(std::uint8_t opcode, std::uint16_t& current, std::uint16_t& maximum) = 0;
    virtual int writeRegister(std::uint8_t opcode, std::uint16_t value) = 0;

    virtual int sendBlock(BlockTransfer transfer, std::span<const std::uint8_t> data, std::uint16_t selector,
                          int variant) = 0;
    // Fills `values` from its start; `valueCount` tells how many were written.
    virtual int readTable(const TableRequest& request, std::span<std::uint16_t> values, std::size_t& valueCount) = 0;
    // Fills `reply` from its start; `length` tells how many bytes were written.
    virtual int readReferenceSensor(std::uint16_t start, std::uint16_t count, std::span<std::uint8_t> reply,
                                    std::size_t& length) = 0;
    virtual int readSerialNumber(std::span<std::uint8_t> buffer, std::size_t& length) = 0;
    virtual int readPeakBrightness(std::uint16_t pictureModeValue, std::uint16_t& peak, std::uint16_t& second) = 0;
};

// The back end a CPanelink made without one uses; each program's entry point
// (or test fixture) installs it at start-up. An empty pointer removes it.
void installBackend(std::shared_ptr<IPanelinkBackend> backend);
std::shared_ptr<IPanelinkBackend> installedBackend();

}  // namespace platform::panelink
