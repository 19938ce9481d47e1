/*
 * Keeps a monitor's registers as a table from opcode to current value, maximum, writable flag and
 * acceptance test. The constructor fills the table from the lab description, and afterwards write
 * is the only method here that changes a current value. A write must pass the opcode, writable and
 * acceptance checks in turn, and a refused one leaves the register as it was. Nothing here locks,
 * so callers that share the object between threads must serialise access themselves.
 */
#include "lab/monitor/RegisterFile.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "lab/description/LabDescription.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lab {

namespace {

std::function<bool(std::uint16_t)> upTo(std::uint16_t maximum) {
    return [maximum](std::uint16_t value) { return value <= maximum; };
}

// The list is copied into a vector the lambda owns, because an initializer_list's backing array is
// gone once the call that passed it ends.
std::function<bool(std::uint16_t)> oneOf(std::initializer_list<std::uint16_t> values) {
    return [allowed = std::vector<std::uint16_t>(values)](std::uint16_t value) {
        return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
    };
}

std::function<bool(std::uint16_t)> anyValue() {
    return [](std::uint16_t) { return true; };
}

// 0 hides the bar; 0x100 + percent shows it.
bool isProgressBarValue(std::uint16_t value) { return value == 0 || (value >= 0x100 && value <= 0x164); }

}  // namespace

RegisterFile::RegisterFile(const LabDescription& description) {
    const std::uint16_t brightnessMaximum = description.panel.brightnessCurve.maximumLevel;
    // The maximum equals the value and the acceptance test is left empty. That is harmless only
    // because write checks isWritable first: calling an empty std::function would throw.
    const auto readOnly = [](std::uint16_t value) { return Register{value, value, false, {}}; };

    // Brightness starts at four fifths of the panel's top level, in integer arithmetic: a maximum
    // of 255 gives 1020 / 5 = 204.
    add(eOpcodeBrightness, {static_cast<std::uint16_t>(brightnessMaximum * 4 / 5), brightnessMaximum, true,
                            upTo(brightnessMaximum)});
    add(eOpcodeContrast, {50, 100, true, upTo(100)});
    add(eOpcodeColorTemperaturePreset, {5, 0xFF, true, upTo(0xFF)});
    add(eOpcodePictureMode, {0, 0xFF, true, upTo(0xFF)});
    add(eOpcodeRedGain, {50, 100, true, upTo(100)});
    add(eOpcodeGreenGain, {50, 100, true, upTo(100)});
    add(eOpcodeBlueGain, {50, 100, true, upTo(100)});
    add(eOpcodeSharpness, {50, 0xFF, true, upTo(0xFF)});
    add(eOpcodeGammaPreset, {0, 0xFF, true, upTo(0xFF)});
    add(eOpcodeExtendedMonitorId, readOnly(description.extendedMonitorIdRegister()));
    add(eOpcodeScalerType, readOnly(static_cast<std::uint16_t>(description.scalerType)));
    add(eOpcodeMonitorId, readOnly(description.monitorIdRegister()));
    add(eOpcodePanelInformation, readOnly(description.panelInformation));
    add(eOpcodeGammaInformation, readOnly(0));
    add(eOpcodePeakBrightness,
        {static_cast<std::uint16_t>(description.panel.peakLuminance), 0xFFFF, true, anyValue()});
    // The maximum is 0x100 + 100, but the range below it has a gap: 0x32 is refused and 0x132
    // shows 50 percent.
    add(eOpcodeProgressBar, {0, 0x164, true, isProgressBarValue});
    // 12, 13 and 14 are refused although they lie below the reported maximum of 15.
    add(eOpcodeCalibrationControl, {3, 15, true, oneOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15})});
    add(eOpcodeColorEngineSwitch, {0, 12, true, upTo(12)});
    add(eOpcodeOsdState, {0, 9, true, upTo(9)});
    // Transfer and matrix words carry any 16-bit value.
    add(eOpcodeGammaLutWord, {0, 0xFFFF, true, anyValue()});
    add(eOpcodeColorMatrixWord, {0, 0xFFFF, true, anyValue()});
    add(eOpcode3DLutWord, {0, 0xFFFF, true, anyValue()});
    // User modes 4 and 5; scaler 19 also takes flash block numbers here.
    add(eOpcodeUserMode, {4, 0xFFFF, true, description.scalerType == 19 ? anyValue() : oneOf({4, 5})});
}

// Adding an opcode a second time replaces its earlier entry.
void RegisterFile::add(std::uint8_t opcode, Register entry) { m_registers[opcode] = std::move(entry); }

bool RegisterFile::has(std::uint8_t opcode) const { return m_registers.count(opcode) != 0; }

std::optional<RegisterValue> RegisterFile::read(std::uint8_t opcode) const {
    const auto found = m_registers.find(opcode);
    if (found == m_registers.end()) return std::nullopt;
    return RegisterValue{found->second.current, found->second.maximum};
}

bool RegisterFile::write(std::uint8_t opcode, std::uint16_t value) {
    const auto found = m_registers.find(opcode);
    if (found == m_registers.end() || !found->second.isWritable || !found->second.accepts(value)) return false;
    found->second.current = value;
    return true;
}

// An absent opcode gives 0, the same as a register that holds 0; has or read tells the two apart.
std::uint16_t RegisterFile::current(std::uint8_t opcode) const {
    const auto found = m_registers.find(opcode);
    return found == m_registers.end() ? 0 : found->second.current;
}

}  // namespace lab
