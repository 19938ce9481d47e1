#pragma once

#include <array>
#include <cstdint>

#include "tintor/TintorExport.h"

// One entry of the monitor's 1D LUT, written through the 1D-LUT register block.
// Phase 0 opens an update, 1 writes one entry, 2 completes the update.
namespace tintor {

// The phase that writes one entry.
inline constexpr std::uint8_t kLutRegisterEntryPhase = 1;

// [3][phase][index][red][green][blue], 16-bit fields big-endian.
std::array<std::uint8_t, 10> build1DLutRegisterBlock(std::uint16_t index, std::uint16_t red, std::uint16_t green,
                                                     std::uint16_t blue, std::uint8_t phase);

extern "C" {
TINTOR_EXPORT std::int32_t Kest_VEDU_SET_1DLUT_REGISTER(unsigned char* block, std::uint32_t length,
                                                       std::uint16_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_Set1DLUTRegister(std::uint16_t index, std::uint16_t red, std::uint16_t green,
                                                     std::uint16_t blue, std::uint8_t phase);
}

}  // namespace tintor
