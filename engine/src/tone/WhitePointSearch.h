#pragma once

#include <cstdint>

#include "monitor/PatchTypes.h"
#include "tintor/TintorExport.h"

// Brings full white to a target colour temperature with the R/G/B gains.
namespace tintor {

constexpr std::int32_t kWhitePointMeasurementFailed = -31;
constexpr std::int32_t kWhitePointCommandFailed = -32;
// A gain moves the light too little, or the target has no white. Gains pinned
// at their limits or cycles run out short of the target are no failure: the
// search ends at 0 where it stands.
constexpr std::int32_t kWhitePointNotReached = -33;

// Distances (K) of the colour temperature from the target: below the first the
// white point is reached, below the second the search hands over to the fine search.
inline constexpr double kWhitePointCloseEnough = 70.0;
inline constexpr double kWhitePointHandOverDistance = 101.0;

// Search state kept between calls.
extern std::int32_t nRGain_step;
extern std::int32_t nGGain_step;
extern std::int32_t nBGain_step;
extern double dx_r_move;
extern double dy_g_move;
extern double dz_b_move;
extern double dx_r_move_init;
extern double dy_g_move_init;
extern double dz_b_move_init;
extern double dx_m_prev;
extern double dy_m_prev;
extern double dz_m_prev;

// 0 with the colour temperature the monitor is left at in `resultCct`, or a failure code.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_AdjustWhitePoint(std::uint32_t targetCct, double* resultCct,
                                                                 stAPIColorPatchType patch, double targetLuminance);

// The highest gain at which the channel still responds.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_FindRangeRedGain(std::uint32_t* usableMaximum, double targetLuminance);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_FindRangeGreenGain(std::uint32_t* usableMaximum,
                                                                   double targetLuminance);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_FindRangeBlueGain(std::uint32_t* usableMaximum, double targetLuminance);

// Coarse step procedures: multi-unit gain steps toward the target chromaticity.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_AdjustWhitePoint_Blue(std::uint32_t targetCct, double* resultCct,
                                                                      std::uint32_t* limitFlag);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_AdjustWhitePoint_Red(std::uint32_t targetCct, double* resultCct,
                                                                     std::uint32_t* limitFlag);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_AdjustWhitePoint_Green(std::uint32_t targetCct, double* resultCct,
                                                                       std::uint32_t* limitFlag);

// The nearest whole step of at most five gain units for an error and a change per unit.
extern "C" TINTOR_EXPORT std::int32_t WP_MakeStep(double error, double changePerUnit);
extern "C" TINTOR_EXPORT std::int32_t WP_ClipStep(std::int32_t step);

extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_FindMinMaxCCT(double* cctGreenBlue, double* cctRed,
                                                              stAPIColorPatchType patch);

// Whether the monitor's scaler (Quarnet, MStar 20 and 21) takes the Quarnet fine search.
bool usesQuarnetFineSearch();

// Single-unit fine search that finishes a white point.
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_WhitePoint_FineSearch(std::uint32_t targetCct, double* resultCct,
                                                                      stAPIColorPatchType patch,
                                                                      double targetLuminance);
extern "C" TINTOR_EXPORT std::int32_t Kest_VEDU_WhitePoint_FineSearch_Quarnet(
    std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t targetCct, double* resultCct,
    stAPIColorPatchType patch, double targetLuminance);

}  // namespace tintor
