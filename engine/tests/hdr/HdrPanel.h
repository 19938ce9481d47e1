#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"
#include "monitor/Registers.h"

// A scripted HDR monitor: the panel's light follows the patch on the screen
// (host-drawn or internal pattern) and the brightness register, and the HDR
// data blocks it receives are kept for the test.
class HdrPanelTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        detectScaler(tintor::kScalerQuarnet);
        setMonitorId(36);
        monitor.registers[tintor::vcp::kBrightness] = 255;
        monitor.panel = [this](const std::map<std::int32_t, std::uint16_t>& registers) { return light(registers); };
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
    }

    void setMonitorId(std::uint16_t id) {
        monitor.registers[tintor::vcp::kMonitorId] = static_cast<std::uint16_t>(id << 8);
    }
    void setExtendedId(std::uint16_t id) {
        monitor.registers[tintor::vcp::kMonitorId] |= 0x8000;
        monitor.registers[tintor::vcp::kExtendedMonitorId] = id;
    }
    void setPanelType(std::uint16_t type) { monitor.registers[tintor::vcp::kPanelInformation] = type; }

    // The last patch shown, as 8-bit codes (a test uses either internal or host-drawn patches).
    std::array<int, 3> shownPatch() const {
        if (!monitor.patternBlocks.empty()) {
            const auto& block = monitor.patternBlocks.back();
            if (block.size() == 7) return {block[0], block[1], block[2]};
            return {block[0] << 8 | block[1], block[2] << 8 | block[3], block[4] << 8 | block[5]};
        }
        return monitor.hostPatches.empty() ? std::array<int, 3>{0, 0, 0} : monitor.hostPatches.back();
    }

    // White at the top brightness level, cd/m²; the backlight keeps 10 % at level 0.
    double topLuminance = 873.0;
    double blackLuminance = 0.05;
    bool redDark = false;  // the red channel gives no light at all

    std::array<double, 3> light(const std::map<std::int32_t, std::uint16_t>& registers) const {
        const auto level = registers.count(tintor::vcp::kBrightness) ? registers.at(tintor::vcp::kBrightness) : 0;
        return lightOf(level, shownPatch());
    }

    std::array<double, 3> lightOf(int level, const std::array<int, 3>& patch) const {
        const double white = topLuminance * (0.1 + 0.9 * level / 255.0);
        struct Primary {
            double x, y, share;
        };
        const Primary primaries[3] = {{0.68, 0.32, redDark ? 0.0 : 0.23}, {0.265, 0.69, 0.69}, {0.15, 0.06, 0.08}};
        std::array<double, 3> xyz{blackLuminance * 0.9505, blackLuminance, blackLuminance * 1.089};
        for (int c = 0; c < 3; ++c) {
            const double luminance = white * primaries[c].share * std::pow(patch[c] / 255.0, 2.2);
            xyz[0] += luminance * primaries[c].x / primaries[c].y;
            xyz[1] += luminance;
            xyz[2] += luminance * (1.0 - primaries[c].x - primaries[c].y) / primaries[c].y;
        }
        return xyz;
    }

    // A 16-bit field of HDR block `index`.
    int word(std::size_t index, std::size_t offset) const {
        const auto& block = monitor.hdrBlocks.at(index);
        return block.at(offset) << 8 | block.at(offset + 1);
    }
    // The header words written to the gamma-LUT register (6, 14, 22 name the HDR curve).
    std::vector<int> hdrHeaders() const {
        std::vector<int> headers;
        for (const auto& [opcode, value] : monitor.writes) {
            const bool header = value == 6 || value == 14 || value == 22;
            if (opcode == tintor::vcp::kGammaLut && header) headers.push_back(value);
        }
        return headers;
    }
};
