#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lab/transfers/DecodedTables.h"

// A monitor's side of the LUT, 3D LUT, colour-matrix and HDR transfers for one
// scaler type. Feed it the register writes and data blocks in the order they
// arrive; it answers the status reads as the monitor would and keeps what it
// decoded.
namespace lab::transfers {

constexpr std::int32_t kGammaLutRegister = 0xE6;
constexpr std::int32_t k3DLutRegister = 0xEC;
constexpr std::int32_t kColorMatrixRegister = 0xE7;

// Which block callback carried a 1D LUT block: the normal one or the
// Realtek/Quarnet one (scalers 9, 6, 20 and 21 use the latter).
enum class GammaBlockRoute { Normal, RealtekQuarnet };
enum class HdrRoute { Pq, Hlg };

// What the monitor makes of the words beyond the scaler type.
struct MonitorFormats {
    // The matrix type (bit 12 of the panel information): MStar matrix words
    // carry negative coefficients in 13-bit two's complement.
    bool hasSignedMatrixWords = false;
    // Refuse a 3D LUT whose values are no delta LUT (bits 15..10 set, an
    // output outside the codes); without it the values are kept as they arrive.
    bool checks3DLutDeltaWords = false;
};

class TransferDecoder {
public:
    explicit TransferDecoder(std::int32_t scalerType, MonitorFormats formats = {});
    ~TransferDecoder();
    TransferDecoder(const TransferDecoder&) = delete;
    TransferDecoder& operator=(const TransferDecoder&) = delete;

    // False when the write is not part of a transfer (another command on 0xEC,
    // any other register); the monitor then handles it itself. Every word on
    // 0xE7 belongs to the colour-matrix transfer. On the Novatek scalers (18,
    // 19) a 0 on 0xEC outside a 3D LUT transfer starts a flash-matrix transfer.
    bool writeRegister(std::int32_t opcode, std::uint16_t value);
    // The transfer status of 0xE6, 0xEC or 0xE7: 0 go on, 1 error (the STM
    // acknowledgement: busy), 2 taken and applied. 0xEC answers for the
    // transfer begun on it last. A matrix transfer has no step to go on from:
    // a read before its checksum refuses it (1). Empty for other registers and
    // for 0xEC and 0xE7 before any transfer began on them.
    std::optional<std::uint16_t> readRegister(std::int32_t opcode);

    // Each answers false when the block does not fit the transfer in progress;
    // the status then reads as an error.
    bool receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint8_t> bytes);
    bool receiveGammaBlock(GammaBlockRoute route, std::span<const std::uint16_t> words);
    bool receive3DLutBlock(std::span<const std::uint16_t> values);
    bool receiveHdrBlock(HdrRoute route, std::span<const std::uint8_t> bytes);

    const GammaTableSet& gammaTables() const;
    // The last full 3D LUT: 14,739 values in the order they arrived, nodes in
    // transfer order (see Lut3DDeltaWords.h).
    const std::optional<std::vector<std::uint16_t>>& lut3D() const;
    std::uint32_t lut3DsTaken() const;
    // The last colour matrix taken through 0xE7 or the Novatek flash matrix.
    const std::optional<ColorMatrix>& colorMatrix() const;
    std::uint32_t colorMatricesTaken() const;
    const std::vector<HdrBlock>& hdrBlocks() const;
    // Why transfers were refused, oldest first.
    const std::vector<std::string>& faults() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace lab::transfers
