#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace lab {

struct LabDescription;

struct RegisterValue {
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
};

// The monitor's VCP registers: current and maximum value of each, which ones
// can be written, and which values a write may carry.
class RegisterFile {
public:
    explicit RegisterFile(const LabDescription& description);

    bool has(std::uint8_t opcode) const;
    std::optional<RegisterValue> read(std::uint8_t opcode) const;
    // False, leaving the register as it was, for an unknown or read-only
    // register and for a value outside the register's range.
    bool write(std::uint8_t opcode, std::uint16_t value);
    std::uint16_t current(std::uint8_t opcode) const;

private:
    struct Register {
        std::uint16_t current = 0;
        std::uint16_t maximum = 0;
        bool isWritable = true;
        std::function<bool(std::uint16_t)> accepts;
    };
    void add(std::uint8_t opcode, Register entry);

    std::map<std::uint8_t, Register> m_registers;
};

}  // namespace lab
