#pragma once

#include <array>
#include <cstdint>
#include "tintor/TintorExport.h"

// The MaxCLL choices of the HDR monitors and their pattern bit format.
namespace tintor {

inline constexpr int kHdrMaxCllChoiceCount = 5;
// The first value is the panel peak the curves use, the others content MaxCLLs.
using HdrMaxCllRow = std::array<std::int32_t, kHdrMaxCllChoiceCount>;

// The row of MaxCLL choices for the monitor and HDR curve option: answers the
// number of records (5) and points `row` at the row, or 0 when the monitor has
// no HDR table (then `row` is left untouched). The target peak is not used.
extern "C" TINTOR_EXPORT std::int32_t getTotalNumberOfSupportedMaxCLL(std::uint32_t monitorId, std::uint32_t extendedId,
                                                                      bool hasExtendedId, const HdrMaxCllRow** row,
                                                                      std::int32_t targetPeak,
                                                                      std::int32_t hdrCurveOption);

// Bit format of the monitor's 10-bit patterns: 0 for every monitor.
extern "C" TINTOR_EXPORT std::int32_t getSupportedBitFormat(std::uint32_t monitorId, std::uint32_t extendedId,
                                                            bool hasExtendedId);

}  // namespace tintor
