#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// Small in-place table operations of the tone calibration: straight-line
// filling between two entries, a runner that fills in equal segments, and a
// banding repair that redraws flat runs of the three channel LUTs as lines.
namespace tintor {

// The unsigned form of -1 that marks a span end not found.
inline constexpr std::uint32_t kNoBandingIndex = 0xFFFFFFFFU;

extern "C" {
// Entries a+1 .. b-1 on the line through entries a and b, each taken to the
// nearest integer (halves up). Nothing changes when b <= a + 1. Always 0.
TINTOR_EXPORT std::int32_t fillBlank_Linear_Interpolation(std::uint16_t* table, std::int32_t first,
                                                          std::int32_t last);
// As above on a double table, storing the exact line values.
TINTOR_EXPORT std::int32_t fillBlank_Linear_Interpolation_double(double* table, std::int32_t first,
                                                                 std::int32_t last);
// Fills 0..step, step..2·step, ... while the segment start is below `end`.
TINTOR_EXPORT std::int32_t run_Linear_Interpolation(std::uint16_t* table, std::int32_t end, std::int32_t step);
// Redraws every flat run (three equal entries or more) of each channel, with a
// margin of four entries, as a straight line. Always 0.
TINTOR_EXPORT std::int32_t Kest_VEDU_CleanUp_Gamma_LUT(std::uint16_t* red, std::uint16_t* green,
                                                       std::uint16_t* blue, std::uint32_t count,
                                                       std::uint32_t highestIndex);
// The next flat span from `firstIndex` on in a table of differences; a bound
// not found is kNoBandingIndex. Always 0.
TINTOR_EXPORT std::int32_t Kest_VEDU_FindStartEndIndexOfBandingProblem(const double* differences,
                                                                       std::uint32_t firstIndex,
                                                                       std::uint32_t count,
                                                                       std::int32_t highestIndex,
                                                                       std::uint32_t* spanStart,
                                                                       std::uint32_t* spanEnd);
}

}  // namespace tintor
