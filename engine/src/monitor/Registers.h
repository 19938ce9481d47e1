#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Monitor register (VCP code) access through the application's callbacks, and
// the register vocabulary every monitor command uses.
namespace tintor {

namespace vcp {
constexpr std::int32_t kBrightness = 0x10;
constexpr std::int32_t kContrast = 0x12;
constexpr std::int32_t kColorTemperaturePreset = 0x14;
constexpr std::int32_t kPictureMode = 0x15;
constexpr std::int32_t kRedGain = 0x16;
constexpr std::int32_t kGreenGain = 0x18;
constexpr std::int32_t kBlueGain = 0x1A;
constexpr std::int32_t kSharpness = 0x87;
constexpr std::int32_t kExtendedMonitorId = 0xA1;
constexpr std::int32_t kScalerType = 0xC8;
constexpr std::int32_t kPeakBrightness = 0xE1;
constexpr std::int32_t kProgressBar = 0xE3;
constexpr std::int32_t kCalibrationControl = 0xE4;
constexpr std::int32_t kGammaInfo = 0xE5;
constexpr std::int32_t kGammaLut = 0xE6;
constexpr std::int32_t kColorMatrix = 0xE7;
constexpr std::int32_t kColorEngine = 0xE8;
constexpr std::int32_t kPanelInformation = 0xE9;
constexpr std::int32_t kOsdAndValidation = 0xEB;
constexpr std::int32_t k3DLut = 0xEC;
constexpr std::int32_t kMonitorId = 0xEF;
constexpr std::int32_t kUserMode = 0xFC;
constexpr std::int32_t kGamma = 0xFE;
}  // namespace vcp

// Result codes of the monitor commands.
constexpr std::int32_t kMonitorOk = 0;
constexpr std::int32_t kMeasurementRejected = -1;
constexpr std::int32_t kRegisterCommandFailed = -2;
constexpr std::int32_t kScalerNotHandled = -3;
constexpr std::int32_t kMonitorSequenceFailed = -5;
constexpr std::int32_t kLutTransferFailed = -12;
constexpr std::int32_t kLutTransferError = -13;

extern "C" {
// Reads a register: up to 3 tries. On failure both outputs are 0 and the answer is -2.
TINTOR_EXPORT std::int32_t Kest_VEDU_GetOpcodeVal(std::int32_t opcode, std::uint16_t* current,
                                                  std::uint16_t* maximum);
// Writes a register: up to 5 tries. -2 when every try failed or there is no callback table.
TINTOR_EXPORT std::int32_t Kest_VEDU_SetOpcodeVal(std::int32_t opcode, std::uint16_t value);
}

}  // namespace tintor
