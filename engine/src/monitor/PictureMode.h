#pragma once

#include <array>
#include <cstdint>

#include "tintor/RunRecords.h"
#include "tintor/TintorExport.h"

// Picture modes: the application's picture-mode choice as the monitor's value,
// the picture-mode register, and the peak brightness stored per picture mode.
namespace tintor {

// [picture-mode value][peak in cd/m^2][0, 0], big-endian; a peak beyond 16 bits is clamped.
std::array<std::uint8_t, 6> buildPeakBrightnessBlock(std::uint32_t peak, std::uint32_t pictureModeValue);

extern "C" {
// The monitor's value of an application picture mode; 27 for any unknown mode.
TINTOR_EXPORT std::uint32_t Kest_VEDU_GetPictureModeType(_T_E_PICTUREMODE mode);
TINTOR_EXPORT std::int32_t Kest_VEDU_ChangePictureMode(std::uint32_t value);
TINTOR_EXPORT std::int32_t Kest_VEDU_SET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(unsigned char* block,
                                                                               std::uint32_t length,
                                                                               std::uint16_t width);
TINTOR_EXPORT std::int32_t Kest_VEDU_GET_PEAKBRIGHTNESS_FOR_TARGET_PICTUREMODE(std::uint32_t pictureModeValue,
                                                                               std::uint16_t* peak,
                                                                               std::uint16_t* second);
TINTOR_EXPORT std::int32_t Kest_VEDU_SetPeakBrightnessForTargetPictureMode(std::uint32_t peak,
                                                                           std::uint32_t pictureModeValue);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetPeakBrightnessForTargetPictureMode(std::uint32_t* peak,
                                                                           std::uint32_t pictureModeValue);
}

}  // namespace tintor
