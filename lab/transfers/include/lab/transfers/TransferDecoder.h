#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lab/transfers/DecodedTables.h"

// A monitor's side of the LUT, 3D LUT and HDR transfers for one scaler type.
// Feed it the register writes and data blocks in the order they arrive; it
// answers the status reads as the monitor would and keeps what it decoded.
namespace lab::transfers {

constexpr std::int32_t kGammaLutRegister = 0xE6;
constexpr std::int32_t k3DLutRegister = 0xEC;

// Which block callback carried a 1D LUT block: the normal one or the
// Realtek/Quarnet one (scalers 9, 6, 20 and 21 use the latter).
enum class GammaBlockRoute { Normal, RealtekQuarnet };
enum class HdrRoute { Pq, Hlg };

class TransferDecoder {
public:
    explicit TransferDecoder(std::int32_t scalerType);
    ~TransferDecoder();
    TransferDecoder(const TransferDecoder&) = delete;
    TransferDecoder& operator=(const TransferDecoder&) = delete;

    // False when the write is not part of a transfer (another command on 0xEC,
    // any other register); the monitor then handles it itself.
    bool writeRegister(std::int32_t opcode, std::uint16_t value);
    // The transfer status of 0xE6 or 0xEC: 0 go on, 1 error (the STM
    // acknowledgement: busy), 2 taken and applied. Empty for other registers and
    // for 0xEC before any 3D LUT transfer began.
    std::optional<std::uint16_t> readRegister(std::int32_t opcode) const;

    // Each answers false when the block does not fit the transfer in progress;
    // the status then reads as an error.
    bool receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint8_t> bytes);
    bool receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint16_t> words);
    bool receive3DLutBlock(std::span<const std::uint16_t> values);
    bool receiveHdrBlock(HdrRoute route, std::span<const std::uint8_t> bytes);

    const GammaTableSet& gammaTables() const;
    // The last full 3D LUT: 14,739 values in the order they arrived (the node
    // order is not defined yet).
    const std::optional<std::vector<std::uint16_t>>& lut3D() const;
    const std::vector<HdrBlock>& hdrBlocks() const;
    // Why transfers were refused, oldest first.
    const std::vector<std::string>& faults() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace lab::transfers
