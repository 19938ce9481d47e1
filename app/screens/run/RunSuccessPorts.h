#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace app::run {

// What the end of a successful calibration asks beyond the run ports: the stop
// of the finished run without blocking the GUI thread, and the forced
// picture-mode change of a monitor with several EDIDs. An empty port answers
// false or does nothing; without `finishRunStop` the run ports' blocking stop is used.
struct RunSuccessPorts {
    // The stop of a run that ended by itself: announced at once, finished once
    // kFinishedRunStopPause has passed (the application manager's pause).
    std::function<void()> announceRunStop;
    std::function<void()> finishRunStop;
    // The monitor's firmware takes a forced picture-mode change with multi-EDID.
    std::function<bool()> isForceChangePictureModeSupported;
    // Forces the monitor into the picture mode of this id (1 to 13).
    std::function<void(std::int32_t pictureModeId)> forceChangePictureMode;
    // Keeps the run's result for the screens after the engine restart.
    std::function<void()> saveCalibrationResultForMultiEDID;
    std::function<bool()> isEngineResetInProgress;
    // The main window's busy animation.
    std::function<void()> showBusyAnimation;

    // Every member by name, for the completeness check (shell/Ports.h).
    template <class Visit>
    void visitPorts(Visit&& visit) const {
        visit("announceRunStop", announceRunStop);
        visit("finishRunStop", finishRunStop);
        visit("isForceChangePictureModeSupported", isForceChangePictureModeSupported);
        visit("forceChangePictureMode", forceChangePictureMode);
        visit("saveCalibrationResultForMultiEDID", saveCalibrationResultForMultiEDID);
        visit("isEngineResetInProgress", isEngineResetInProgress);
        visit("showBusyAnimation", showBusyAnimation);
    }
};

inline constexpr std::chrono::seconds kFinishedRunStopPause{2};
// The multi-EDID success: the busy animation's delay, the guard for the
// engine restart, and how long a guard that finds the restart under way
// waits for its end at most, looking every second.
inline constexpr std::chrono::seconds kBusyAnimationDelay{2};
inline constexpr std::chrono::seconds kPictureModeGuard{30};
inline constexpr std::chrono::seconds kRestartWaitLimit{60};
inline constexpr std::chrono::seconds kRestartPoll{1};

}  // namespace app::run
