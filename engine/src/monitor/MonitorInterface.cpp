/*
 * Identifies the monitor through register reads and holds the gain and lightness limits the engine
 * shares. Detection stores the scaler type in m_stMonitorInterface, and that type decides whether
 * the id reads and the connection check wait a second first. Until a Realtek scaler has been
 * detected, they run without this wait.
 */
#include "monitor/MonitorInterface.h"

#include "frame/RunStop.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/Registers.h"

namespace tintor {

MonitorInterfaceRecord m_stMonitorInterface;

std::int32_t g_nMaxRGain = 60;
std::int32_t g_nMaxGGain = 50;
std::int32_t g_nMaxBGain = 60;
std::int32_t g_nMinRGain = 0;
std::int32_t g_nMinGGain = 0;
std::int32_t g_nMinBGain = 0;
double g_nMaxLightness = 400.0;
double g_nMinLightness = 0.0;
bool g_bLightnessRangeMeasured = false;

bool isKnownScalerType(std::int32_t scalerType) {
    switch (scalerType) {
        case kScalerMStar:
        case kScalerQuarnet:
        case kScalerRealtek:
        case kScalerSTM:
        case kScalerNovatek:
        case kScalerNovatekUSB:
        case kScalerMStar20:
        case kScalerMStar21:
            return true;
        default:
            return false;
    }
}

namespace {

void waitBeforeRealtekRead() {
    if (m_stMonitorInterface.nScalerType == kScalerRealtek) {
        frame::waitMilliseconds(1000);
    }
}

// Reads the monitor-id register: id in bits 8 to 13, extended-id flag in bit 15.
std::int32_t readMonitorId(std::uint32_t* id, bool* hasExtendedId) {
    waitBeforeRealtekRead();
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(vcp::kMonitorId, &current, &maximum);
    // A value of 0x8500 gives id 5 with the flag set. Both outputs are written even when the read
    // fails, so the result has to be checked separately.
    if (id != nullptr) *id = (current & 0x3F00U) >> 8;
    if (hasExtendedId != nullptr) *hasExtendedId = (current & 0x8000U) != 0;
    frame::waitMilliseconds(50);
    return result;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_GetMonitorScalerModel() {
    // 0 is not a known scaler type, so if the read leaves this start value in place, the function
    // reports no detection.
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    Kest_VEDU_GetOpcodeVal(vcp::kScalerType, &current, &maximum);
    frame::waitMilliseconds(600);
    const auto scalerType = static_cast<std::int32_t>(current);
    if (!isKnownScalerType(scalerType)) {
        return 0;
    }
    // Reached only for a known type, so an unknown answer cannot overwrite an earlier detection.
    m_stMonitorInterface = S_MONITOR_INTERFACE{scalerType,    vcp::kBrightness, vcp::kRedGain,   vcp::kGreenGain,
                                               vcp::kBlueGain, vcp::kGammaLut,   vcp::kColorMatrix};
    return scalerType;
}

extern "C" std::int32_t Kest_VEDU_GetMonitorID(std::uint32_t* id) {
    return readMonitorId(id, nullptr);
}

extern "C" std::int32_t Kest_VEDU_GetMonitorIDWithCheckExtendedID(std::uint32_t* id, bool* hasExtendedId) {
    return readMonitorId(id, hasExtendedId);
}

extern "C" std::int32_t Kest_VEDU_GetExtendedMonitorID(std::uint32_t* id) {
    waitBeforeRealtekRead();
    std::uint16_t current = 0;
    std::uint16_t maximum = 0;
    const std::int32_t result = Kest_VEDU_GetOpcodeVal(vcp::kExtendedMonitorId, &current, &maximum);
    // Keeps the low 11 bits, so the id ranges from 0 to 2047.
    if (id != nullptr) *id = current & 0x7FFU;
    frame::waitMilliseconds(50);
    return result;
}

// The brightness level is discarded; only the result of the read counts.
extern "C" std::int32_t Kest_VEDU_CHECK_DDCCI() {
    waitBeforeRealtekRead();
    std::uint32_t level = 0;
    return Kest_VEDU_GetBrightness(&level);
}

// The limits are reset before any gain is written, so they hold their start values even if a write
// fails. The gains go out as red, green, blue, and the first failure leaves the later ones unsent.
extern "C" std::int32_t Kest_VEDU_Initialize() {
    g_nMaxRGain = 60;
    g_nMaxGGain = 50;
    g_nMaxBGain = 60;
    g_nMinRGain = 0;
    g_nMinGGain = 0;
    g_nMinBGain = 0;
    g_nMaxLightness = 400.0;
    g_nMinLightness = 0.0;
    g_bLightnessRangeMeasured = false;
    if (const std::int32_t result = Kest_VEDU_SetRedGain(50); result != 0) return result;
    if (const std::int32_t result = Kest_VEDU_SetGreenGain(50); result != 0) return result;
    return Kest_VEDU_SetBlueGain(50);
}

// Does nothing and reports success, as does Kest_VEDU_Uniformity.
extern "C" std::int32_t Kest_VEDU_UpdateLUT(void* /*unused*/) {
    return 0;
}

extern "C" std::int32_t Kest_VEDU_Uniformity(std::int32_t /*unused*/) {
    return 0;
}

}  // namespace tintor
