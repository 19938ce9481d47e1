#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "../monitor/ScriptedMonitor.h"
#include "frame/CallbackTable.h"
#include "monitor/Measurement.h"
#include "platform/Paths.h"

// A scripted monitor whose instrument reads what a display emits for the patch
// on the screen: a pure 2.2 power response, no flare, and by default an
// sRGB-like panel (BT.709 primaries, D65 white of 250 cd/m²). A test may give
// the panel other primaries.
class SrgbLikeDisplayTest : public MonitorTest {
public:
    // X, Y, Z of full red, green and blue relative to the white's luminance.
    using Primaries = std::array<std::array<double, 3>, 3>;
    static constexpr Primaries kSrgbPrimaries = {
        {{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}}};
    // Published sRGB colorants adapted to D50 (IEC 61966-2-1 profile, Bradford).
    static constexpr Primaries kSrgbD50Colorants = {
        {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};

protected:
    static constexpr double kWhiteLuminance = 250.0;

    void SetUp() override {
        MonitorTest::SetUp();
        tintor::m_bFineMeasure = false;
        tintor::g_bCheckMaxBrightness = tintor::g_bCheckMinBrightness = tintor::g_bSteadyBrightness = false;
        measurementsLeftBeforeFailure() = -1;
        panelPrimaries() = kSrgbPrimaries;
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

    static Primaries& panelPrimaries() {
        static Primaries primaries = kSrgbPrimaries;
        return primaries;
    }

    static std::array<double, 3> emitted(int red, int green, int blue) {
        const auto linear = [](int code) { return std::pow(code / 255.0, 2.2); };
        const double drive[3] = {linear(red), linear(green), linear(blue)};
        std::array<double, 3> xyz{};
        for (int channel = 0; channel < 3; ++channel) {
            for (int k = 0; k < 3; ++k) xyz[k] += kWhiteLuminance * panelPrimaries()[channel][k] * drive[channel];
        }
        return xyz;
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
