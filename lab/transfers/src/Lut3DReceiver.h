#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ReceiverStatus.h"

// The 3D LUT register: header 0xC001, length 14,739, the values as one block,
// then their XOR as the checksum.
namespace lab::transfers {

constexpr std::uint16_t k3DLutHeader = 0xC001;
constexpr std::size_t k3DLutValues = 17 * 17 * 17 * 3;

class Lut3DReceiver {
public:
    explicit Lut3DReceiver(FaultLog& faults);

    // False when the word is no part of a 3D LUT transfer.
    bool writeWord(std::uint16_t word);
    std::optional<std::uint16_t> status() const;
    bool receiveBlock(std::span<const std::uint16_t> values);
    const std::optional<std::vector<std::uint16_t>>& table() const { return m_table; }

private:
    enum class Stage { Idle, Length, Data, Checksum };
    void fail(const char* reason);

    FaultLog& m_faults;
    Stage m_stage = Stage::Idle;
    std::optional<std::uint16_t> m_status;
    std::vector<std::uint16_t> m_values;
    std::optional<std::vector<std::uint16_t>> m_table;
};

}  // namespace lab::transfers
