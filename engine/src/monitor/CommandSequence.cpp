/*
 * Maps scaler types to the families that command tables branch on, and wraps register access with
 * an optional wait. The wait follows a failed access too, and the access result is what the caller
 * gets.
 */
#include "monitor/CommandSequence.h"

#include "frame/RunStop.h"
#include "monitor/Registers.h"

namespace tintor {

ScalerFamily scalerFamily(std::int32_t scalerType) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerQuarnet:
        case kScalerMStar20:
        case kScalerMStar21:
            return ScalerFamily::MStar;
        case kScalerRealtek:
            return ScalerFamily::Realtek;
        case kScalerSTM:
            return ScalerFamily::STM;
        case kScalerNovatek:
            return ScalerFamily::Novatek;
        case kScalerNovatekUSB:
            return ScalerFamily::NovatekUSB;
        // A new scaler type lands here until it gets a case, and commands that test the family
        // then refuse it.
        default:
            return ScalerFamily::Unrecognised;
    }
}

std::int32_t readRegister(std::int32_t opcode, std::uint32_t* value) {
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(opcode, &current, &maximum);
    // A null `value` is allowed: the register is still read and its result returned. The maximum
    // is dropped.
    if (value != nullptr) *value = current;
    return result;
}

std::int32_t writeThenWait(std::int32_t opcode, std::uint16_t value, long milliseconds) {
    const std::int32_t result = Kest_VEDU_SetOpcodeVal(opcode, value);
    frame::waitMilliseconds(milliseconds);
    return result;
}

std::int32_t readThenWait(std::int32_t opcode, std::uint32_t* value, long milliseconds) {
    const std::int32_t result = readRegister(opcode, value);
    frame::waitMilliseconds(milliseconds);
    return result;
}

}  // namespace tintor
