#pragma once

#include <atomic>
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

// The detected record. The run thread reads it while an application thread's
// operation may detect the scaler again and rewrite it, so every field is
// read and written atomically (the register codes never change, only the
// scaler type does).
struct MonitorInterfaceRecord {
    MonitorInterfaceRecord& operator=(const S_MONITOR_INTERFACE& detected) {
        nScalerType = detected.nScalerType;
        wBrightnessCode = detected.wBrightnessCode;
        wRedGainCode = detected.wRedGainCode;
        wGreenGainCode = detected.wGreenGainCode;
        wBlueGainCode = detected.wBlueGainCode;
        wGammaLUTCode = detected.wGammaLUTCode;
        wColorMatrixCode = detected.wColorMatrixCode;
        return *this;
    }

    std::atomic<std::int32_t> nScalerType{0};
    std::atomic<std::uint16_t> wBrightnessCode{0};
    std::atomic<std::uint16_t> wRedGainCode{0};
    std::atomic<std::uint16_t> wGreenGainCode{0};
    std::atomic<std::uint16_t> wBlueGainCode{0};
    std::atomic<std::uint16_t> wGammaLUTCode{0};
    std::atomic<std::uint16_t> wColorMatrixCode{0};
};

extern MonitorInterfaceRecord m_stMonitorInterface;

extern std::int32_t g_nMaxRGain;
extern std::int32_t g_nMaxGGain;
extern std::int32_t g_nMaxBGain;
extern std::int32_t g_nMinRGain;
extern std::int32_t g_nMinGGain;
extern std::int32_t g_nMinBGain;
extern double g_nMaxLightness;
extern double g_nMinLightness;
// Whether this run has measured the brightness range: until then the upper
// bound is only the start value, which says nothing of the monitor, and a
// bright monitor's readings are not held to it.
extern bool g_bLightnessRangeMeasured;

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
