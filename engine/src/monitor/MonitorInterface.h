#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The monitor's scaler family, its register codes and identity, and the
// engine's gain and lightness limits.
namespace tintor {

constexpr std::int32_t kScalerMStar = 5;
constexpr std::int32_t kScalerQuarnet = 6;
constexpr std::int32_t kScalerRealtek = 9;
constexpr std::int32_t kScalerSTM = 13;
constexpr std::int32_t kScalerNovatek = 18;
constexpr std::int32_t kScalerNovatekUSB = 19;
constexpr std::int32_t kScalerMStar20 = 20;
constexpr std::int32_t kScalerMStar21 = 21;

bool isKnownScalerType(std::int32_t scalerType);

struct S_MONITOR_INTERFACE {
    std::int32_t nScalerType = 0;
    std::uint16_t wBrightnessCode = 0;
    std::uint16_t wRedGainCode = 0;
    std::uint16_t wGreenGainCode = 0;
    std::uint16_t wBlueGainCode = 0;
    std::uint16_t wGammaLUTCode = 0;
    std::uint16_t wColorMatrixCode = 0;
};

extern S_MONITOR_INTERFACE m_stMonitorInterface;

extern std::int32_t g_nMaxRGain;
extern std::int32_t g_nMaxGGain;
extern std::int32_t g_nMaxBGain;
extern std::int32_t g_nMinRGain;
extern std::int32_t g_nMinGGain;
extern std::int32_t g_nMinBGain;
extern double g_nMaxLightness;
extern double g_nMinLightness;

extern "C" {
// The detected scaler type, or 0 (an earlier detection then stays in force).
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMonitorScalerModel();
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMonitorID(std::uint32_t* id);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetMonitorIDWithCheckExtendedID(std::uint32_t* id, bool* hasExtendedId);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetExtendedMonitorID(std::uint32_t* id);
// 0 when the monitor answers a brightness read.
TINTOR_EXPORT std::int32_t Kest_VEDU_CHECK_DDCCI();
// Sets the gain and lightness limits and the three gains to 50.
TINTOR_EXPORT std::int32_t Kest_VEDU_Initialize();
TINTOR_EXPORT std::int32_t Kest_VEDU_UpdateLUT(void* unused);
TINTOR_EXPORT std::int32_t Kest_VEDU_Uniformity(std::int32_t unused);
}

}  // namespace tintor
