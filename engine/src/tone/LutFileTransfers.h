#pragma once

#include <cstdint>

// Ready-made 1D LUTs and full 3D LUTs sent to the monitor outside runs.
namespace tintor {

// 0, or 7 when the transfer failed.
std::int32_t Send1DLUTFileData(int gammaCode, int count, unsigned short* red, unsigned short* green,
                               unsigned short* blue);
// `valueCount` is the number of values `lut` holds; a full 3D LUT needs 14,739. 0, or 413.
std::int32_t Send3DLUTFullData(unsigned short* lut, int valueCount);

}  // namespace tintor
