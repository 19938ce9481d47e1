/*
 * Declares the receiver that takes command words and data blocks for one gamma register and keeps
 * a single stage across both. The sender alternates between writing and reading status, while
 * finished results go to containers owned elsewhere.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "GammaFrameFormats.h"
#include "ReceiverStatus.h"
#include "lab/transfers/DecodedTables.h"
#include "lab/transfers/TransferDecoder.h"

// The gamma-LUT register of every scaler except STM: header, length, data
// (register words or one block), checksum; and the HDR header with its block.
namespace lab::transfers {

class GammaLutReceiver {
public:
    GammaLutReceiver(std::int32_t scalerType, GammaTableSet& tables, std::vector<HdrBlock>& hdrBlocks,
                     FaultLog& faults);

    void writeWord(std::uint16_t word);
    std::uint16_t status() const { return m_status; }
    // Blocks return false when refused; the refusal also abandons the frame in progress and sets
    // the error status.
    bool receiveBlock(GammaBlockRoute route, std::span<const std::uint16_t> words, DataTransport transport);
    bool receiveHdrBlock(HdrRoute route, std::span<const std::uint8_t> bytes);

private:
    enum class Stage { Idle, Length, Data, Checksum, HdrBlock };

    void startFrame(std::uint16_t header);
    void takeLength(std::uint16_t lengthWord);
    void takeDataWord(std::uint16_t word);
    void takeChecksum(std::uint16_t checksum);
    std::size_t expectedDataWords() const;
    void fail(const std::string& reason);

    std::int32_t m_scalerType;
    // The tables, HDR blocks and fault log are held by reference, so they must outlive the
    // receiver.
    GammaTableSet& m_tables;
    std::vector<HdrBlock>& m_hdrBlocks;
    FaultLog& m_faults;
    Stage m_stage = Stage::Idle;
    std::uint16_t m_status = kStatusGoOn;
    std::uint16_t m_header = 0;
    // Empty until a length word has been accepted for the current header.
    std::optional<GammaFrameFormat> m_format;
    std::vector<std::uint16_t> m_data;
};

}  // namespace lab::transfers
