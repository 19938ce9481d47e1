#pragma once

// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/harness/LabApplication.h"
#include "lab/monitor/VirtualMonitor.h"

#include <cstdint>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "facade/PeakBrightness.h"
#include "lab/description/LabDescription.h"
#include "tintor/DIRIEngWrapper.h"

namespace lut3d_hdr_e2e {

// The PQ lab monitor with a white of its own per peak-brightness level
// (normal, high, very high), its level read and written through the engine
// and the facade, as the HDR tab and the automatic calibration reach it.
class LabPeakMonitor {
public:
    static constexpr double kNormalWhite = 600.0;
    static constexpr double kHighWhite = 1000.0;
    static constexpr double kVeryHighWhite = 1400.0;

    LabPeakMonitor() = default;
    LabPeakMonitor(const LabPeakMonitor&) = delete;
    LabPeakMonitor& operator=(const LabPeakMonitor&) = delete;

    // Starts the monitor at `startLevel` (a level code).
    void start(std::uint16_t startLevel) {
        auto loaded = lab::loadLabDescription(lab::labDataFolder() / "hdr-pq-1000.json");
        ASSERT_TRUE(loaded.description.has_value());
        lab::LabDescription description = *loaded.description;
        description.panel.startPeakLevel = startLevel;
        description.panel.peakLevelLuminances = {kNormalWhite, kHighWhite, kVeryHighWhite};
        m_lab = std::make_unique<lab::LabApplication>(description);
        m_lab->fillCallbacks(m_wrapper);
        ASSERT_EQ(m_wrapper.InitializeEngWrapper(m_lab.get()), 0);
        m_lab->setSdkInitialized(true);
        m_facade = std::make_unique<app::facade::PeakBrightness>(app::facade::PeakBrightness::Ports{
            [this] { return displayChange; },
            [this](unsigned int* level, _T_E_PICTUREMODE mode) {
                ++reads;
                return m_wrapper.GetPeakBrightnessWithPictureMode(level, mode);
            },
            [this](unsigned int level, _T_E_PICTUREMODE mode) {
                return m_wrapper.SetPeakBrightnessWithPictureMode(level, mode);
            }});
    }

    app::facade::PeakBrightness& facade() { return *m_facade; }
    lab::LabApplication& lab() { return *m_lab; }

    // The level the monitor keeps for a picture mode; nothing until one is written.
    std::optional<std::uint16_t> level() {
        for (std::uint16_t value = 0; value < 256; ++value) {
            const auto record = m_lab->monitor().pictureMode(value);
            if (record && record->peakBrightness) return *record->peakBrightness;
        }
        return std::nullopt;
    }

    bool displayChange = false;
    int reads = 0;

private:
    std::unique_ptr<lab::LabApplication> m_lab;
    DIRIEngWrapper m_wrapper;
    std::unique_ptr<app::facade::PeakBrightness> m_facade;
};

}  // namespace lut3d_hdr_e2e
