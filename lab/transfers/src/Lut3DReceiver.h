#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ReceiverStatus.h"
#include "lab/transfers/Lut3DDeltaWords.h"

// The 3D LUT register: header 0xC001, length 14,739, the values as one block,
// then their XOR as the checksum.
namespace lab::transfers {

constexpr std::uint16_t k3DLutHeader = 0xC001;

class Lut3DReceiver {
public:
    // With `checksDeltaWords` a table whose values are no delta LUT is refused;
    // without, any values are taken as they arrive.
    Lut3DReceiver(FaultLog& faults, bool checksDeltaWords);

    // False when the word is no part of a 3D LUT transfer.
    bool writeWord(std::uint16_t word);
    std::optional<std::uint16_t> status() const;
    bool receiveBlock(std::span<const std::uint16_t> values);
    const std::optional<std::vector<std::uint16_t>>& table() const { return m_table; }
    std::uint32_t tablesTaken() const { return m_tablesTaken; }

private:
    enum class Stage { Idle, Length, Data, Checksum };
    void fail(const std::string& reason);

    FaultLog& m_faults;
    bool m_bChecksDeltaWords;
    Stage m_stage = Stage::Idle;
    std::optional<std::uint16_t> m_status;
    std::vector<std::uint16_t> m_values;
    std::optional<std::vector<std::uint16_t>> m_table;
    std::uint32_t m_tablesTaken = 0;
};

}  // namespace lab::transfers
