#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ReceiverStatus.h"
#include "StmStreamDecoding.h"
#include "lab/transfers/DecodedTables.h"
#include "lab/transfers/TransferDecoder.h"

// The STM gamma-LUT register: header, byte count, compressed stream, checksum;
// with the extra-stream flag (32) a second phase (header + 128, count, five
// parameters, extra values, checksum). A refused step leaves the monitor busy.
namespace lab::transfers {

class StmLutReceiver {
public:
    StmLutReceiver(GammaTableSet& tables, FaultLog& faults);

    void writeWord(std::uint16_t word);
    std::uint16_t status() const { return m_status; }
    bool receiveBytes(GammaBlockRoute route, std::span<const std::uint8_t> bytes);
    bool receiveWords(GammaBlockRoute route, std::span<const std::uint16_t> words);

private:
    enum class Stage { Idle, Length, Stream, Checksum, ExtraHeader, ExtraLength, Parameters, Extra, ExtraChecksum };

    void startChannel(std::uint16_t header);
    void finishChannel();
    void fail(const std::string& reason);

    GammaTableSet& m_tables;
    FaultLog& m_faults;
    Stage m_stage = Stage::Idle;
    std::uint16_t m_status = kStatusGoOn;
    std::uint16_t m_header = 0;
    std::vector<std::uint8_t> m_stream;
    std::uint16_t m_extraCount = 0;
    std::optional<StmExtraStream> m_extra;
};

}  // namespace lab::transfers
