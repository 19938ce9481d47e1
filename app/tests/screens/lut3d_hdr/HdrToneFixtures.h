#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QWidget>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"
#include "screens/lut3d_hdr/RadioTitle.h"

namespace lut3d_hdr_tests {

// A full HDR model with a knee table for the normal and the high level (panel
// classes 500 and 600, knee values that differ on every row but the first),
// whose level targets differ from the panel classes: the preview takes the
// classes' level targets, 700 and 1000 cd/m².
inline T_S_MONITOR_MODEL_INFORMATION kneeModel() {
    T_S_MONITOR_MODEL_INFORMATION model = fullModel();
    model.vectorKneeClipInfoHigh = {
        app::models::HDRKneePointClipInfo{{500, 1000, 2000, 4000, 10000}, {100, 75, 65, 55, 45}},
        app::models::HDRKneePointClipInfo{{600, 1000, 2000, 4000, 10000}, {100, 85, 70, 60, 50}},
    };
    model.stPeakBrightnessInfo.dTargetPeakBrightness = {{app::models::PEAK_BRIGHTNESS_EXTENDED_NORMAL, 550},
                                                        {app::models::PEAK_BRIGHTNESS_EXTENDED_HIGH, 700},
                                                        {app::models::PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH, 1000}};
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

// Whether the HDR tab's radio `name` shows the chosen image.
inline bool radioChosen(QWidget& view, const char* name) {
    auto* radio = dynamic_cast<app::lut3d_hdr::RadioTitle*>(view.findChild<QWidget*>(QString::fromLatin1(name)));
    return radio != nullptr && radio->imageName() == QStringLiteral("Radio_on");
}

}  // namespace lut3d_hdr_tests
