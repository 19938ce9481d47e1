#pragma once

#include <cstdint>

// Result codes of the monitor-control SDK. Every operation answers 0 for success.
inline constexpr int kPanelinkSuccess = 0;
// The monitor did not answer, or no monitor link is open.
inline constexpr int kPanelinkCommunicationError = 1;
inline constexpr int kPanelinkCommunicationErrorAlternate = 4194304;
// The monitor (or the SDK) refused the request: unknown or read-only register,
// value out of range, malformed or short block, buffer too small.
inline constexpr int kPanelinkRefused = 35;
inline constexpr int kPanelinkPortAccessDenied = 1048592;

// The monitor registers (MCCS VCP codes) the system reads and writes.
enum T_E_OPCODE : std::uint8_t {
    eOpcodeBrightness = 0x10,
    eOpcodeContrast = 0x12,
    eOpcodeColorTemperaturePreset = 0x14,
    eOpcodePictureMode = 0x15,
    eOpcodeRedGain = 0x16,
    eOpcodeGreenGain = 0x18,
    eOpcodeBlueGain = 0x1A,
    eOpcodeSharpness = 0x87,
    eOpcodeExtendedMonitorId = 0xA1,
    eOpcodeScalerType = 0xC8,
    eOpcodePeakBrightness = 0xE1,
    eOpcodeProgressBar = 0xE3,
    eOpcodeCalibrationControl = 0xE4,
    eOpcodeGammaInformation = 0xE5,
    eOpcodeGammaLutWord = 0xE6,
    eOpcodeColorMatrixWord = 0xE7,
    eOpcodeColorEngineSwitch = 0xE8,
    eOpcodePanelInformation = 0xE9,
    eOpcodeOsdState = 0xEB,
    eOpcode3DLutWord = 0xEC,
    eOpcodeMonitorId = 0xEF,
    eOpcodeUserMode = 0xFC,
    eOpcodeGammaPreset = 0xFE,
};
