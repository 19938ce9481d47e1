#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "../monitor/ScriptedMonitor.h"
#include "frame/CallbackTable.h"
#include "monitor/Measurement.h"
#include "platform/Paths.h"

// A scripted monitor whose instrument reads what an sRGB-like display emits for
// the patch on the screen: BT.709 primaries, D65 white of 250 cd/m², a pure
// 2.2 power response and no flare.
class SrgbLikeDisplayTest : public MonitorTest {
protected:
    static constexpr double kWhiteLuminance = 250.0;

    void SetUp() override {
        MonitorTest::SetUp();
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        measurementsLeftBeforeFailure() = -1;
        tintor::frame::sharedCallbackTable()->pfnMeasureDisplayPatch = &readDisplay;
        dataHome = std::filesystem::temp_directory_path() /
                   ("lumivane-icc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataHome);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(dataHome);
        MonitorTest::TearDown();
    }

    // The n-th reading from now (0 the next) fails; -1 none.
    static int& measurementsLeftBeforeFailure() {
        static int left = -1;
        return left;
    }

    static std::array<double, 3> emitted(int red, int green, int blue) {
        const auto linear = [](int code) { return std::pow(code / 255.0, 2.2); };
        const double r = linear(red), g = linear(green), b = linear(blue);
        return {kWhiteLuminance * (0.4124 * r + 0.3576 * g + 0.1805 * b),
                kWhiteLuminance * (0.2126 * r + 0.7152 * g + 0.0722 * b),
                kWhiteLuminance * (0.0193 * r + 0.1192 * g + 0.9505 * b)};
    }

    std::filesystem::path dataHome;

private:
    static int readDisplay(void* context, CalibratorOutputInformation* record) {
        auto& self = *static_cast<ScriptedMonitor*>(context);
        int& left = measurementsLeftBeforeFailure();
        if (left == 0) return 1;
        if (left > 0) --left;
        const auto& patch = self.hostPatches.back();
        const auto xyz = emitted(patch[0], patch[1], patch[2]);
        record->X = xyz[0];
        record->Y = xyz[1];
        record->Z = xyz[2];
        return 0;
    }
};
