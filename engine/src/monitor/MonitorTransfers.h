/*
 * Declares transfers that are tried up to ten times and answer 0 as soon as one try succeeds.
 */
#pragma once

#include <cstdint>

#include "tintor/RunRecords.h"

// Single transfers between the application and the monitor outside runs.
namespace tintor {

// Answers 6 when all tries fail; the three functions below answer 7.
std::int32_t SetPeakBrightnessForPictureMode(unsigned int nits, _T_E_PICTUREMODE mode);
std::int32_t GetPeakBrightnessForPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode);
std::int32_t Set1DLUTRegister(unsigned short index, unsigned short red, unsigned short green, unsigned short blue,
                              unsigned char flag);
// The value pointers may be null individually.
std::int32_t GetPixelChecker(unsigned short x, unsigned short y, unsigned short* value1, unsigned short* value2,
                             unsigned short* value3, unsigned short* value4, unsigned short* value5,
                             unsigned short* value6);

}  // namespace tintor
