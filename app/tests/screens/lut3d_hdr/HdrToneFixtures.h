#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"

namespace lut3d_hdr_tests {

// A full HDR model with a knee table for the normal and the high level (panel
// peaks 600 and 1000 cd/m², knee values that differ on every row but the first).
inline T_S_MONITOR_MODEL_INFORMATION kneeModel() {
    T_S_MONITOR_MODEL_INFORMATION model = fullModel();
    model.vectorKneeClipInfoHigh = {
        app::models::HDRKneePointClipInfo{{600, 1000, 2000, 4000, 10000}, {100, 75, 65, 55, 45}},
        app::models::HDRKneePointClipInfo{{1000, 1000, 2000, 4000, 10000}, {100, 85, 70, 60, 50}},
    };
    return model;
}

// A monitor that keeps one peak-brightness level word, reached at once (no
// worker thread) and timed on the test's clock.
struct PeakMonitor {
    std::shared_ptr<ManualTimer> timer = std::make_shared<ManualTimer>();
    std::uint16_t level = 0;

    app::lut3d_hdr::PeakBrightnessPorts ports() {
        app::lut3d_hdr::PeakBrightnessPorts peak;
        peak.timer = timer;
        peak.runOnWorker = [](std::function<void()> task) { task(); };
        peak.postToMain = [](std::function<void()> task) { task(); };
        peak.readPeak = [this](std::int32_t) { return level; };
        peak.writePeak = [this](std::int32_t, std::uint16_t code) {
            level = code;
            return true;
        };
        return peak;
    }
    void at(double seconds) {
        timer->advanceTo(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
    }
};

}  // namespace lut3d_hdr_tests
