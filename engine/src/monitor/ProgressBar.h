#pragma once

#include <atomic>
#include <cstdint>

#include "tintor/TintorExport.h"

// The monitor's on-screen progress bar. None of its commands depends on the scaler.
namespace tintor {

// The bar is hidden: progress values are not sent. False at load. Set from the
// application's threads and read by the progress queue and the run thread.
extern std::atomic<bool> g_bHideProgressBar;

extern "C" {
// Writes 0x100 + percent, unless the bar is hidden or progress is blocked (then 0 without writing).
TINTOR_EXPORT std::int32_t Kest_VEDU_SetCurrentValueOfProgressBar(unsigned int percent);
TINTOR_EXPORT std::int32_t Kest_VEDU_GetCurrentValueOfProgressBar(unsigned int* percent);
TINTOR_EXPORT std::int32_t Kest_VEDU_HideProgressBar();
TINTOR_EXPORT std::int32_t Kest_VEDU_ShowProgressBar();
// Only sets the hidden flag.
TINTOR_EXPORT void Kest_VEDU_UpdateHideProgressBar(bool hide);
}

}  // namespace tintor
