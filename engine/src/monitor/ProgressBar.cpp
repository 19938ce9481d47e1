/*
 * Drives the monitor's progress bar through one register, where 0 hides it and kBarShown plus a
 * percentage shows it. The atomic hidden flag, shared between threads, stops progress updates from
 * bringing a hidden bar back.
 */
#include "monitor/ProgressBar.h"

#include "monitor/CommandSequence.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

namespace tintor {

std::atomic<bool> g_bHideProgressBar{false};

namespace {

constexpr std::uint16_t kBarShown = 0x100;

std::int32_t writeBar(std::uint16_t value) { return writeThenWait(vcp::kProgressBar, value, 100); }

}  // namespace

extern "C" std::int32_t Kest_VEDU_SetCurrentValueOfProgressBar(unsigned int percent) {
    platform::log::plain("ProgressBar: hidden [%d], blocked [%d]", g_bHideProgressBar ? 1 : 0,
                         g_bBlockToChangeProgressBar ? 1 : 0);
    if (g_bHideProgressBar || g_bBlockToChangeProgressBar) return kMonitorOk;
    platform::log::plain("ProgressBar: [%u] percent", percent);
    // 50 percent goes out as 0x132.
    return writeBar(static_cast<std::uint16_t>((percent | kBarShown) & 0xFFFFU));
}

extern "C" std::int32_t Kest_VEDU_GetCurrentValueOfProgressBar(unsigned int* percent) {
    std::uint32_t value = 0;
    const std::int32_t result = readThenWait(vcp::kProgressBar, &value, 100);
    // The register value is stored as read, without removing kBarShown, and even when the read
    // failed.
    if (percent != nullptr) *percent = value;
    return result;
}

extern "C" std::int32_t Kest_VEDU_HideProgressBar() {
    // Set before the write, so later progress updates are held back even if the write fails.
    g_bHideProgressBar = true;
    return writeBar(0);
}

extern "C" std::int32_t Kest_VEDU_ShowProgressBar() {
    g_bHideProgressBar = false;
    // The low bits are 0, so the bar reappears at 0 percent until the next update.
    return writeBar(kBarShown);
}

extern "C" void Kest_VEDU_UpdateHideProgressBar(bool hide) { g_bHideProgressBar = hide; }

}  // namespace tintor
