/*
 * Packs one LUT entry into a ten-byte block, hands it to the application's callback and then waits
 * 100 ms. The wait follows a failed write too.
 */
#include "monitor/LutRegister.h"

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/Registers.h"

namespace tintor {

std::array<std::uint8_t, 10> build1DLutRegisterBlock(std::uint16_t index, std::uint16_t red, std::uint16_t green,
                                                     std::uint16_t blue, std::uint8_t phase) {
    const auto high = [](std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); };
    const auto low = [](std::uint16_t value) { return static_cast<std::uint8_t>(value & 0xFFU); };
    // Index 258 with red 0x1234 in phase 1 starts 3, 1, 1, 2, 0x12, 0x34. Shifting by hand keeps
    // the byte order the same on every host.
    return {3, phase, high(index), low(index), high(red), low(red), high(green), low(green), high(blue), low(blue)};
}

extern "C" std::int32_t Kest_VEDU_SET_1DLUT_REGISTER(unsigned char* block, std::uint32_t length,
                                                    std::uint16_t width) {
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnSet1DLUTRegister, static_cast<void*>(block),
                                               static_cast<int>(length), static_cast<int>(width));
    // An empty result does not compare equal to 0, so a callback that gave no answer counts as a
    // failure, as does any non-zero answer.
    return result == 0 ? kMonitorOk : kRegisterCommandFailed;
}

extern "C" std::int32_t Kest_VEDU_Set1DLUTRegister(std::uint16_t index, std::uint16_t red, std::uint16_t green,
                                                  std::uint16_t blue, std::uint8_t phase) {
    auto block = build1DLutRegisterBlock(index, red, green, blue, phase);
    const std::int32_t result = Kest_VEDU_SET_1DLUT_REGISTER(block.data(), block.size(), 1);
    frame::waitMilliseconds(100);
    return result;
}

}  // namespace tintor
