/*
 * Reads and writes monitor registers through the application's callback table and repeats a failed
 * call a fixed number of times. Both functions fetch the scaler's retry wait once, check for the
 * table before each try and return at the first zero answer from the callback. A missing table
 * ends the call at once, without a wait.
 */
#include "monitor/Registers.h"

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

// Each failed try is followed by a wait, the last one included. On Realtek a write that fails
// throughout asks for 5 x 1500 ms = 7.5 s of waiting and a read for 3 x 1500 ms = 4.5 s, against
// 250 ms and 150 ms elsewhere.
constexpr int kWriteTries = 5;
constexpr int kReadTries = 3;

// The wait after a failed try; the Realtek channel is the slowest.
long retryWaitMilliseconds() {
    return m_stMonitorInterface.nScalerType == kScalerRealtek ? 1500 : 50;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_SetOpcodeVal(std::int32_t opcode, std::uint16_t value) {
    const long retryWait = retryWaitMilliseconds();
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        // Checked inside the loop because the table can be withdrawn during a wait; the remaining
        // tries are then dropped.
        if (PAlgorithmCallBack.load() == nullptr) {
            platform::log::plain("=========== Kest_VEDU_SetOpcodeVal(): Set VCP Failed [%d] ===========", attempt);
            return kRegisterCommandFailed;
        }
        const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnSetOpcodeVal, opcode, value);
        if (result == 0) {
            platform::log::plain("=========== Kest_VEDU_SetOpcodeVal(): Set VCP succeed, opcode: [%d], value: [%d]",
                                 opcode, value);
            return kMonitorOk;
        }
        frame::waitMilliseconds(retryWait);
    }
    platform::log::plain("=========== Kest_VEDU_SetOpcodeVal(): Set VCP Failed, opcode: [%d]", opcode);
    return kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_GetOpcodeVal(std::int32_t opcode, std::uint16_t* current,
                                               std::uint16_t* maximum) {
    const long retryWait = retryWaitMilliseconds();
    // Either pointer may be null when the caller wants only one of the two values.
    const auto store = [&](std::uint16_t currentValue, std::uint16_t maximumValue) {
        if (current != nullptr) *current = currentValue;
        if (maximum != nullptr) *maximum = maximumValue;
    };
    for (int attempt = 0; attempt < kReadTries; ++attempt) {
        if (PAlgorithmCallBack.load() == nullptr) {
            platform::log::plain("=========== Kest_VEDU_GetOpcodeVal(): Get VCP Failed [%d] ===========", attempt);
            store(0, 0);
            return kRegisterCommandFailed;
        }
        // Fresh locals on each try keep a failed callback's partial output away from the caller.
        unsigned short currentValue = 0;
        unsigned short maximumValue = 0;
        const auto result =
            frame::callApplication(&S_MCC_CALLBACKS::pfnGetOpcodeVal, opcode, currentValue, maximumValue);
        if (result == 0) {
            platform::log::plain("=========== Kest_VEDU_GetOpcodeVal(): Get VCP succeed, opcode: [%d], value: [%d]",
                                 opcode, currentValue);
            store(currentValue, maximumValue);
            return kMonitorOk;
        }
        frame::waitMilliseconds(retryWait);
    }
    platform::log::plain("=========== Kest_VEDU_GetOpcodeVal(): Get VCP Failed, opcode: [%d]", opcode);
    store(0, 0);
    return kRegisterCommandFailed;
}

}  // namespace tintor
