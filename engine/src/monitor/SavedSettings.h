#pragma once

#include <cstdint>

#include "tintor/TintorExport.h"

// The monitor's gains and brightness saved before and after a calibration.
namespace tintor {

struct SavedMonitorSetting {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t brightness = 0;
};

extern SavedMonitorSetting m_stBeforeSetting;
extern SavedMonitorSetting m_stAfterSetting;

extern "C" {
// Read brightness, red, green and blue gain; the first failing read ends it with -2.
TINTOR_EXPORT std::int32_t Kest_VEDU_SaveBeforeSetting();
// As above; on Realtek (9) 0 without reading.
TINTOR_EXPORT std::int32_t Kest_VEDU_SaveAfterSetting();
}

}  // namespace tintor
