#pragma once

#include <atomic>
#include <cstdint>

#include "monitor/MonitorInterface.h"

// Helpers shared by the monitor state commands: scaler families as the
// command tables group them, and the result of a fixed sequence of steps.
namespace tintor {

enum class ScalerFamily { MStar, Realtek, STM, Novatek, NovatekUSB, Unrecognised };

// 5, 6, 20 and 21 share the MStar branches.
ScalerFamily scalerFamily(std::int32_t scalerType);
inline ScalerFamily currentScalerFamily() { return scalerFamily(m_stMonitorInterface.nScalerType); }

// A fixed sequence runs every step in order; its result is its first failure,
// so a failed early write is never hidden by a later success.
class SequenceResult {
public:
    std::int32_t operator<<(std::int32_t stepResult) {
        if (result_ == 0 && stepResult != 0) result_ = stepResult;
        return stepResult;
    }
    std::int32_t result() const { return result_; }
    bool failed() const { return result_ != 0; }

private:
    std::int32_t result_ = 0;
};

// Reads a register's current value into `value` (0 after a failed read).
std::int32_t readRegister(std::int32_t opcode, std::uint32_t* value);

// One register write or read followed by a settling wait; the register's result.
std::int32_t writeThenWait(std::int32_t opcode, std::uint16_t value, long milliseconds);
std::int32_t readThenWait(std::int32_t opcode, std::uint32_t* value, long milliseconds);

// Sets a flag for the life of the scope; cleared again when a stop unwinds it.
class ScopedFlag {
public:
    explicit ScopedFlag(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    std::atomic<bool>& flag_;
};

}  // namespace tintor
