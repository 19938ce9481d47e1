/*
 * Takes snapshots of the monitor's brightness and colour gains into two globals, one for each save
 * function, through a shared reader.
 */
#include "monitor/SavedSettings.h"

#include "monitor/BrightnessAndGains.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"

namespace tintor {

SavedMonitorSetting m_stBeforeSetting;
SavedMonitorSetting m_stAfterSetting;

namespace {

// Reads straight into the global record: when green fails, brightness and red are already replaced
// while blue keeps its earlier value.
std::int32_t saveSetting(SavedMonitorSetting& setting) {
    if (Kest_VEDU_GetBrightness(&setting.brightness) != 0) return kRegisterCommandFailed;
    if (Kest_VEDU_GetRedGain(&setting.red) != 0) return kRegisterCommandFailed;
    if (Kest_VEDU_GetGreenGain(&setting.green) != 0) return kRegisterCommandFailed;
    if (Kest_VEDU_GetBlueGain(&setting.blue) != 0) return kRegisterCommandFailed;
    return kMonitorOk;
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_SaveBeforeSetting() { return saveSetting(m_stBeforeSetting); }

extern "C" std::int32_t Kest_VEDU_SaveAfterSetting() {
    // On Realtek the success code does not mean fresh values, as m_stAfterSetting stays untouched.
    if (m_stMonitorInterface.nScalerType == kScalerRealtek) return kMonitorOk;
    return saveSetting(m_stAfterSetting);
}

}  // namespace tintor
