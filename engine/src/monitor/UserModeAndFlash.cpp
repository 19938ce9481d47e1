/*
 * Uses one register, vcp::kUserMode, in two roles: it selects the user mode on recognised scaler
 * families, and on Novatek USB it also takes the flash block to erase. Each entry point asks for
 * the scaler family first and answers -3 without register access when it is unrecognised.
 */
#include "monitor/UserModeAndFlash.h"

#include "frame/RunStop.h"
#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"

namespace tintor {
namespace {

// Values written into the register, unlike vcp::kUserMode, which is the register's number 0xFC.
constexpr std::uint16_t kUserMode = 4;
constexpr std::uint16_t kUserCalibrationMode = 5;

std::int32_t setMode(std::uint16_t mode) {
    if (currentScalerFamily() == ScalerFamily::Unrecognised) return kScalerNotHandled;
    return writeThenWait(vcp::kUserMode, mode, 50);
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_SetUserCalibrationMode() { return setMode(kUserCalibrationMode); }
extern "C" std::int32_t Kest_VEDU_SetUserMode() { return setMode(kUserMode); }

extern "C" std::int32_t Kest_VEDU_ConfirmCalibration(std::int32_t kind) {
    const std::int32_t result = (kind == 1) ? Kest_VEDU_SetUserCalibrationMode() : Kest_VEDU_SetUserMode();
    // Every failure is folded into -5, including the -3 of an unrecognised scaler.
    return result == 0 ? kMonitorOk : kMonitorSequenceFailed;
}

extern "C" std::int32_t Kest_VEDU_SetEraseFlashblock(std::int32_t block) {
    std::int32_t result = kMonitorOk;
    const ScalerFamily family = currentScalerFamily();
    if (family == ScalerFamily::NovatekUSB) {
        // Only the low 16 bits are sent, so block 65536 would go out as 0.
        result = Kest_VEDU_SetOpcodeVal(vcp::kUserMode, static_cast<std::uint16_t>(block & 0xFFFF));
    } else if (family == ScalerFamily::Unrecognised) {
        result = kScalerNotHandled;
    }
    frame::waitMilliseconds(100);
    return result;
}

extern "C" std::int32_t Kest_VEDU_GetEraseFlashblock(std::uint32_t* value) {
    std::int32_t result = kMonitorOk;
    // Stays 0 when no register is read, so on other families the caller receives 0 in *value.
    std::uint32_t current = 0;
    const ScalerFamily family = currentScalerFamily();
    if (family == ScalerFamily::NovatekUSB) {
        result = readRegister(vcp::kUserMode, &current);
    } else if (family == ScalerFamily::Unrecognised) {
        result = kScalerNotHandled;
    }
    if (value != nullptr) *value = current;
    frame::waitMilliseconds(100);
    return result;
}

}  // namespace tintor
