#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "frame/RunGlobals.h"
#include "monitor/Measurement.h"
#include "target/TargetWhitePoint.h"

// A scripted monitor drawing host patches, with the reading checks off and
// the published target white set to a value no routine would publish.
class TargetTest : public MonitorTest {
protected:
    static constexpr double kUnpublished = -7.0;
    static constexpr std::array<double, 3> kFailedReading = {std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0};

    void SetUp() override {
        MonitorTest::SetUp();
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        tintor::g_targetWhite_X = kUnpublished;
        tintor::g_targetWhite_Y = kUnpublished;
    }

    // Readings of full red, green and blue on a BT.709 panel with a D65 white of 100 cd/m².
    static std::vector<std::array<double, 3>> bt709PrimaryReadings() {
        return {{41.24, 21.26, 1.93}, {35.76, 71.52, 11.92}, {18.05, 7.22, 95.05}};
    }

    static double chromaticityX(const std::array<double, 3>& xyz) { return xyz[0] / (xyz[0] + xyz[1] + xyz[2]); }
    static double chromaticityY(const std::array<double, 3>& xyz) { return xyz[1] / (xyz[0] + xyz[1] + xyz[2]); }

    std::vector<std::array<int, 3>> patchesShown() const { return monitor.hostPatches; }

    static constexpr std::array<int, 3> kRed{255, 0, 0};
    static constexpr std::array<int, 3> kGreen{0, 255, 0};
    static constexpr std::array<int, 3> kBlue{0, 0, 255};
};
