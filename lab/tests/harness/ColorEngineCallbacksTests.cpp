/*
 * Drives the lab through the engine's callback table and judges by measured light whether a matrix
 * and a 3D LUT sent that way take effect. Both swap red and green, so readings taken before
 * anything is sent serve as the expected values afterwards.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "../monitor/ColorEngineTransfers.h"
#include "lab/harness/LabApplication.h"
#include "metrova/CalibratorOutputInformation.h"

namespace lab {
namespace {

// The road the engine takes: register writes and the 3D LUT block through the
// callback table, readings through the measurement callback.
class ColorEngineCallbacks : public ::testing::Test {
protected:
    ColorEngineCallbacks() { lab.fillCallbacks(wrapper); }

    void* context() { return &lab; }
    void set(std::int32_t opcode, std::uint16_t value) {
        // A fatal failure leaves only this helper, so the test itself goes on after a refused
        // write.
        ASSERT_EQ(wrapper.pfnSetOpcodeVal(context(), opcode, value), 0) << opcode << " = " << value;
    }
    std::uint16_t status(std::int32_t opcode) {
        unsigned short current = 0, maximum = 0;
        EXPECT_EQ(wrapper.pfnGetOpcodeVal(context(), opcode, current, maximum), 0);
        return current;
    }
    std::array<double, 3> measure(int red, int green, int blue) {
        EXPECT_EQ(wrapper.pfnDisplayPatch(context(), red, green, blue, false), 0);
        CalibratorOutputInformation reading{};
        EXPECT_EQ(wrapper.pfnMeasureDisplayPatch(context(), &reading), 0);
        return {reading.X, reading.Y, reading.Z};
    }

    // Free of noise, so that readings taken before and after a change can be compared within a
    // millionth of white.
    LabApplication lab{testing::MeasuredMonitor::noiseFree(testing::labFile("distorted-panel-6.json"))};
    DIRIEngWrapper wrapper;
};

TEST_F(ColorEngineCallbacks, AMatrixAndA3DLutSentThroughTheCallbacksChangeTheMeasuredLight) {
    const auto plain = measure(200, 40, 90);
    const auto swapped = measure(40, 200, 90);
    const auto red = measure(255, 0, 0);
    const auto green = measure(0, 255, 0);
    // One absolute margin for X, Y and Z alike, scaled to the Y of full white.
    const double tolerance = 1e-6 * measure(255, 255, 255)[1];
    const auto expectLight = [&](const std::array<double, 3>& seen, const std::array<double, 3>& expected) {
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], tolerance) << i;
    };

    // Red and green swapped by the matrix, in signed Q10 words.
    const std::vector<std::uint16_t> swap{0, 1024, 0, 1024, 0, 0, 0, 0, 1024};
    set(0xE7, 0);
    set(0xE7, 9);
    // Nine words follow the announced count of 9; in Q10 the word 1024 stands for 1.0.
    for (const std::uint16_t word : swap) set(0xE7, word);
    set(0xE7, testing::xorOf(swap));
    EXPECT_EQ(status(0xE7), 2);
    expectLight(measure(255, 0, 0), green);
    set(0xE8, 7);
    expectLight(measure(255, 0, 0), red);

    // The same swap by the 3D LUT, as one block of 14,739 words.
    auto lut = testing::deltaLut([](const std::array<int, 3>& in) {
        // The factor 1.0 turns each int into a double, as braces would reject the narrowing
        // conversion otherwise.
        return std::array<double, 3>{1.0 * in[1], 1.0 * in[0], 1.0 * in[2]};
    });
    set(0xEC, 0xC001);
    set(0xEC, 14739);
    ASSERT_EQ(wrapper.pfnWrite3DLUTData(context(), lut.data(), static_cast<int>(lut.size()), 2), 0);
    set(0xEC, testing::xorOf(lut));
    EXPECT_EQ(status(0xEC), 2);
    // The table has arrived, but the light stays as it was until 8 is written to 0xE8.
    expectLight(measure(200, 40, 90), plain);
    set(0xE8, 8);
    expectLight(measure(200, 40, 90), swapped);
    set(0xE8, 10);
    expectLight(measure(200, 40, 90), plain);
}

}  // namespace
}  // namespace lab
