/*
 * Checks the response tables of the three panel channels, built either from given gray samples or
 * from readings of the scripted monitor. The synthetic panel departs from a power law by an amount
 * linear in the level, so 21 samples are enough to recover all 256 levels within 1e-12. The
 * fixture first fills the tables with -1, which lets the tests prove that a refused or failed run
 * has written nothing.
 */
#include <cmath>
#include <vector>

#include "TargetTest.h"
#include "color/ToneCurveTables.h"
#include "target/PanelNativeGamma.h"

namespace {

using namespace tintor;

constexpr double kWhite[3] = {95.0, 100.0, 108.0};
constexpr double kBlackShare[3] = {0.02, 0.01, 0.03};
constexpr double kPanelGamma = 2.2;

// Normalised response of a channel whose deviation from the power law falls
// linearly from its black share at level 0 to nothing at 255.
double panelResponse(int channel, int level) {
    const double code = level / 255.0;
    // Level 0 leaves just the black share, 0.02 for red, and level 255 gives exactly 1 in every
    // channel, so kWhite is the reading at the top.
    return std::pow(code, kPanelGamma) + kBlackShare[channel] * (1.0 - code);
}

std::vector<S_COLOR_SAMPLE> grayRamp() {
    std::vector<S_COLOR_SAMPLE> ramp;
    for (int k = 0; k <= 20; ++k) {
        // Steps of 5 % of 255, cut to whole levels: k = 1 gives 242.25 and so level 242, k = 20
        // gives exactly 0. White therefore comes first and black last, which the changes through
        // front() and back() rely on.
        const int level = static_cast<int>(255 - 12.75 * k);
        S_COLOR_SAMPLE sample;
        sample.stRGB = {level, level, level};
        sample.stXYZ.X = kWhite[0] * panelResponse(0, level);
        sample.stXYZ.Y = kWhite[1] * panelResponse(1, level);
        sample.stXYZ.Z = kWhite[2] * panelResponse(2, level);
        ramp.push_back(sample);
    }
    return ramp;
}

class PanelNativeGamma : public TargetTest {
protected:
    void SetUp() override {
        TargetTest::SetUp();
        for (NativeGammaLut* table : {&red, &green, &blue}) table->fill({-1.0, -1.0});
    }
    std::int32_t generate(const std::vector<S_COLOR_SAMPLE>& samples, bool copyGreen, std::int32_t maxCode = 255) {
        return Kest_VEDU_Generate_Panel_Native_Gamma_LUT(red, green, blue, maxCode, samples.data(),
                                                         static_cast<std::int32_t>(samples.size()), copyGreen,
                                                         kPanelGamma);
    }
    void expectUntouched() const {
        for (const NativeGammaLut* table : {&red, &green, &blue}) {
            for (const NativeGammaPoint& point : *table) {
                ASSERT_EQ(point.dCode, -1.0);
                ASSERT_EQ(point.dResponse, -1.0);
            }
        }
    }
    NativeGammaLut red{}, green{}, blue{};
};

TEST_F(PanelNativeGamma, GeneratedTablesFollowThePanelBetweenTheSamples) {
    ASSERT_EQ(generate(grayRamp(), false), 0);
    const NativeGammaLut* tables[3] = {&red, &green, &blue};
    for (int channel = 0; channel < 3; ++channel) {
        for (int level = 0; level < 256; ++level) {
            // The code must be the very same quotient, so it is compared exactly; the response is
            // allowed a rounding error.
            ASSERT_EQ((*tables[channel])[level].dCode, level / 255.0);
            ASSERT_NEAR((*tables[channel])[level].dResponse, panelResponse(channel, level), 1e-12)
                << "channel " << channel << " level " << level;
        }
    }
}

TEST_F(PanelNativeGamma, CopyGreenGivesThreeIdenticalTables) {
    ASSERT_EQ(generate(grayRamp(), true), 0);
    for (int level = 0; level < 256; ++level) {
        // The samples differ between the channels, so red and blue can equal green exactly only if
        // green's table was copied. The values must follow green's own black share of 0.01.
        ASSERT_NEAR(green[level].dResponse, panelResponse(1, level), 1e-12);
        ASSERT_EQ(red[level].dResponse, green[level].dResponse);
        ASSERT_EQ(blue[level].dResponse, green[level].dResponse);
    }
}

TEST_F(PanelNativeGamma, SamplesThatCannotGiveTablesAreRefused) {
    const auto withoutLevel = [](int level) {
        auto ramp = grayRamp();
        // The ramp's samples are gray and hold each level once, so matching red alone removes
        // exactly one sample.
        std::erase_if(ramp, [level](const S_COLOR_SAMPLE& s) { return s.stRGB.iRed == level; });
        return ramp;
    };
    auto darkWhite = grayRamp();
    // The first sample is the white one, and a Z of 0 leaves the blue channel nothing to be
    // normalised by.
    darkWhite.front().stXYZ.Z = 0.0;
    auto outside = grayRamp();
    outside.back().stRGB = {-3, -3, -3};
    struct Case {
        const char* name;
        std::vector<S_COLOR_SAMPLE> samples;
        std::int32_t maxCode;
    };
    // With a top of 204 the ramp's level 255 lies above it, and a top of 256 would lie past the
    // tables' last index, 255. A refusal must leave all three tables as they were, so no row may
    // fail halfway through writing.
    const Case cases[] = {{"no white", withoutLevel(255), 255}, {"no black", withoutLevel(0), 255},
                          {"white without Z", darkWhite, 255},  {"level below 0", outside, 255},
                          {"level above the top", grayRamp(), 204}, {"top beyond the tables", grayRamp(), 256},
                          {"no samples", {}, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generate(c.samples, false, c.maxCode), kToneCurveFailed);
        expectUntouched();
    }
}

TEST_F(PanelNativeGamma, MeasuredTablesCoverTheLevelsUpToTheLimit) {
    // Readings are used in the order of the patches: white, then levels 0 to 3. Each channel is
    // divided by its own white: red at level 0 is 0.19 / 95 = 0.002, green at level 2 is 1.0 / 100
    // = 0.01 and blue at level 3 is 3.24 / 108 = 0.03.
    monitor.readings = {{95.0, 100.0, 108.0}, {0.19, 0.2, 0.54}, {0.38, 0.5, 1.08}, {0.95, 1.0, 2.16}, {1.9, 2.0, 3.24}};
    ASSERT_EQ(Kest_VEDU_Measure_Panel_Native_Gamma_LUT(red, green, blue, 3, {}, kPanelGamma), 0);
    EXPECT_EQ(patchesShown(),
              (std::vector<std::array<int, 3>>{{255, 255, 255}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
    EXPECT_DOUBLE_EQ(red[0].dResponse, 0.002);
    EXPECT_DOUBLE_EQ(green[2].dResponse, 0.01);
    EXPECT_DOUBLE_EQ(blue[3].dResponse, 0.03);
    EXPECT_DOUBLE_EQ(green[3].dCode, 3.0 / 255.0);
    // Levels above the limit of 3 are not measured and take the plain power law. Level 4 is the
    // first of them, so it checks the boundary.
    for (const int level : {4, 128, 255}) {
        for (const NativeGammaLut* table : {&red, &green, &blue}) {
            EXPECT_DOUBLE_EQ((*table)[level].dResponse, std::pow(level / 255.0, kPanelGamma));
            EXPECT_DOUBLE_EQ((*table)[level].dCode, level / 255.0);
        }
    }
}

TEST_F(PanelNativeGamma, AFailedReadingLeavesTheTablesUntouched) {
    // A full run up to level 55 would show 57 patches, white and 56 levels. Stopping at four shows
    // that the first failed reading ends the run without a second attempt.
    monitor.readings = {{95.0, 100.0, 108.0}, {0.19, 0.2, 0.54}, {0.38, 0.5, 1.08}, kFailedReading};
    EXPECT_EQ(Kest_VEDU_Measure_Panel_Native_Gamma_LUT(red, green, blue, 55, {}, kPanelGamma),
              kNativeGammaMeasurementFailed);
    EXPECT_EQ(patchesShown().size(), 4U);  // white, 0, 1 and the failed 2
    expectUntouched();
}

}  // namespace
