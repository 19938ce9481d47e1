#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "StageTest.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "monitor/Registers.h"
#include "tone/LowGrayCorrection.h"
#include "tone/LowGrayElement.h"
#include "tone/LowGrayTargets.h"

namespace {

using namespace tintor;

constexpr double kWhite = 100.0;  // cd/m^2
constexpr double kTop = 16383.0;

// A panel behind the scripted monitor. Its 1D LUT is what the correction reads
// and what the register writes change: a host-drawn code c drives each channel
// with entry c x entries / 256 over 16383, the light is that drive to the
// power `panelGamma` through the BT.709 primaries at 100 cd/m^2, times
// `darkScale` of the code below white.
class LowGrayCorrection : public StageTest<LowGrayCorrection> {
protected:
    void SetUp() override {
        StageTest::SetUp();
        monitor.lut1DEntry = [](int channel, int index) {
            return current->lut[static_cast<std::size_t>(channel - 1)][static_cast<std::size_t>(index)];
        };
        monitor.panel = [](const std::map<std::int32_t, std::uint16_t>&) { return current->emission(); };
        recordLutRegister = monitor.wrapper.pfnSet1DLUTRegister;
        monitor.wrapper.pfnSet1DLUTRegister = [](void* c, void* block, int length, int width) {
            const auto& patches = current->monitor.hostPatches;
            current->codeAtWrite.push_back(patches.empty() ? -1 : patches.back()[0]);
            return current->recordLutRegister(c, block, length, width);
        };
        ASSERT_EQ(monitor.wrapper.InitializeEngWrapper(&monitor), 0);
    }

    void useScaler(std::int32_t scaler) {
        detectScaler(scaler);
        monitor.lutRegisterBlocks.clear();
        codeAtWrite.clear();
        appliedBlocks = 0;
        entries = scaler == kScalerMStar21 ? 1024 : 256;
        for (auto& channel : lut) {
            channel.resize(static_cast<std::size_t>(entries));
            for (int i = 0; i < entries; ++i) {
                const double code = std::min(i * 256.0 / entries, 255.0);
                channel[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::lround(code / 255.0 * kTop));
            }
        }
    }

    std::size_t entryOf(int code) const { return static_cast<std::size_t>(code * entries / 256); }

    void applyRegisterWrites() {
        for (; appliedBlocks < monitor.lutRegisterBlocks.size(); ++appliedBlocks) {
            const auto& b = monitor.lutRegisterBlocks[appliedBlocks];
            if (b[1] != 1) continue;
            const std::size_t index = b[2] << 8 | b[3];
            for (std::size_t c = 0; c < 3; ++c) lut[c][index] = entryWritten(b, c);
        }
    }

    double channelLight(std::size_t channel, int code) const {
        const double light = std::pow(lut[channel][entryOf(code)] / kTop, panelGamma);
        return code < 255 ? light * darkScale(code) : light;
    }

    std::array<double, 3> emission() {
        applyRegisterWrites();
        const auto& patch = monitor.hostPatches.back();
        const double r = channelLight(0, patch[0]), g = channelLight(1, patch[1]), b = channelLight(2, patch[2]);
        return {kWhite * (0.4124 * r + 0.3576 * g + 0.1805 * b), kWhite * (0.2126 * r + 0.7152 * g + 0.0722 * b),
                kWhite * (0.0193 * r + 0.1192 * g + 0.9505 * b)};
    }

    // Luminance of grey `code` with the LUT as it stands.
    double luminanceOf(int code) {
        applyRegisterWrites();
        return kWhite * (0.2126 * channelLight(0, code) + 0.7152 * channelLight(1, code) +
                         0.0722 * channelLight(2, code));
    }
    static double targetOf(int code) { return std::pow(code / 255.0, 2.2) * kWhite; }

    std::int32_t runCorrection() {
        stColorSpace bt709;
        bt709.iColorSpace = 1;
        return Kest_VEDU_LowGrayLUTCorrection(27, stAPIColorPatchType{}, -1.0, -1.0, 6500.0, 2.2, kWhite, 0.0, 100.0F,
                                              bt709);
    }

    // One level corrected on its own, with bounds that never bind.
    std::int32_t correctLevel(int code, std::array<std::uint16_t, 3>& out) {
        _SMCClrInform panel;
        EXPECT_EQ(getMeasuredPanelColorSpace(panel, stAPIColorPatchType{}, kWhite, 2.2), 0);
        ToneCurve curve{};
        EXPECT_EQ(calculateNormalgammaCurve(curve, 2.2), 0);
        monitor.lutRegisterBlocks.clear();
        appliedBlocks = 0;
        const std::size_t e = entryOf(code);
        return Kest_Correct1DLUTElement(_SMCColorRGB{code, code, code}, curve, static_cast<std::int32_t>(e),
                                        lut[0][e], lut[1][e], lut[2][e], kWhite, 0.0, panel, 16383,
                                        LowGrayEntryBounds{16383, 0, 16383, 0, 16383, 0}, &out[0], &out[1], &out[2],
                                        stAPIColorPatchType{});
    }

    static std::uint16_t entryWritten(const std::vector<std::uint8_t>& block, std::size_t channel) {
        return static_cast<std::uint16_t>(block[4 + 2 * channel] << 8 | block[5 + 2 * channel]);
    }
    static std::size_t indexWritten(const std::vector<std::uint8_t>& block) { return block[2] << 8 | block[3]; }

    PFN_MCC_BLOCK recordLutRegister = nullptr;
    std::vector<int> codeAtWrite;  // the grey code on the screen at each register block
    int entries = 256;
    std::array<std::vector<std::uint16_t>, 3> lut;
    std::size_t appliedBlocks = 0;
    double panelGamma = 2.2;
    std::function<double(int)> darkScale = [](int) { return 1.0; };
};

TEST_F(LowGrayCorrection, OtherScalersReadMeasureAndWriteNothing) {
    for (const std::int32_t scaler : {kScalerMStar, kScalerRealtek, kScalerSTM, kScalerNovatek, kScalerNovatekUSB,
                                      kScalerMStar20}) {
        SCOPED_TRACE(scaler);
        useScaler(scaler);
        monitor.hostPatches.clear();
        EXPECT_EQ(runCorrection(), 0);
        EXPECT_TRUE(monitor.lut1DRequests.empty());
        EXPECT_TRUE(monitor.lutRegisterBlocks.empty());
        EXPECT_TRUE(monitor.hostPatches.empty());
        EXPECT_TRUE(monitor.patternBlocks.empty());
    }
}

TEST_F(LowGrayCorrection, FailedLutReadEndsTheCorrectionWithItsCodeBeforeAnyWrite) {
    useScaler(kScalerQuarnet);
    darkScale = [](int) { return 0.9; };
    monitor.failingBlockCalls = {7};  // the third block of the green channel
    EXPECT_EQ(runCorrection(), kRegisterCommandFailed);
    EXPECT_TRUE(monitor.lutRegisterBlocks.empty());
    EXPECT_EQ(monitor.lut1DRequests.size(), 10u) << "red and green requested, blue never";
}

TEST_F(LowGrayCorrection, FailedWriteOfTheFinalBlockIsReportedAlthoughTheUpdateCompletes) {
    useScaler(kScalerQuarnet);
    // 15 read blocks, the opening block, then entries 0..55 of the final pass.
    monitor.failingBlockCalls = {15 + 1 + 4};
    EXPECT_EQ(runCorrection(), kRegisterCommandFailed);
    ASSERT_EQ(monitor.lutRegisterBlocks.size(), 1u + 56u + 1u) << "a panel on target writes only the final pass";
    EXPECT_EQ(monitor.lutRegisterBlocks.back()[1], 2) << "the update is still completed";
}

// The first reading of a level raises its target by its distance from it, in
// whole percent, on either side: 10 % too dark aims 10 % above the target, 10 %
// too bright aims at the reading itself.
TEST_F(LowGrayCorrection, FirstReadingRaisesTheTargetByItsDistanceOnEitherSide) {
    struct Case {
        const char* name;
        double scale;
        bool writes;
        double aim;  // of the target, where the level ends
    };
    const Case cases[] = {{"10 % too dark", 0.9, true, 1.10},
                          {"1 % too dark, 2 % below the raised target", 0.99, true, 1.01},
                          {"10 % too bright", 1.1, false, 1.1},
                          {"half a percent too dark", 0.995, false, 0.995}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScaler(kScalerQuarnet);
        darkScale = [&](int) { return c.scale; };
        const std::uint16_t before = lut[1][40];
        std::array<std::uint16_t, 3> out{};
        EXPECT_EQ(correctLevel(40, out), 0);
        EXPECT_EQ(!monitor.lutRegisterBlocks.empty(), c.writes);
        EXPECT_NEAR(luminanceOf(40) / targetOf(40), c.aim, 0.02);
        if (!c.writes) {
            EXPECT_EQ(out, (std::array<std::uint16_t, 3>{before, before, before}));
        }
    }
}

TEST_F(LowGrayCorrection, FirstStepIsTheMissingLightInLutStepsTimesTheMultiplierOfTheError) {
    struct Case {
        int code;
        double scale;
        int multiplier;
    };
    // The loop's error is taken against the raised target: 35 % too dark aims
    // 35 % above (52 % off): seven times; 2 % too dark aims 2 % above (4 % off):
    // once; the same at code 5 is below half a step: one step.
    for (const Case c : {Case{40, 0.65, 7}, Case{40, 0.98, 1}, Case{5, 0.98, 1}}) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.scale);
        useScaler(kScalerQuarnet);
        darkScale = [&](int) { return c.scale; };
        const std::uint16_t before = lut[0][entryOf(c.code)];
        const double start = luminanceOf(c.code);
        const double raise = std::fabs(std::floor(100.0 * (start / targetOf(c.code) - 1.0) + 0.5));
        const double missing = targetOf(c.code) * (1.0 + raise / 100.0) - start;
        const double lightPerStep = kWhite / kTop;
        const auto step = std::max(1, static_cast<int>(std::fabs(missing / lightPerStep * c.multiplier + 0.5)));
        std::array<std::uint16_t, 3> out{};
        correctLevel(c.code, out);
        ASSERT_FALSE(monitor.lutRegisterBlocks.empty());
        const auto& first = monitor.lutRegisterBlocks.front();
        EXPECT_EQ(indexWritten(first), entryOf(c.code));
        for (std::size_t channel = 0; channel < 3; ++channel) EXPECT_EQ(entryWritten(first, channel), before + step);
    }
}

// Grey code c is shown while the entry it maps to (c on 256 entries, 4c on
// 1024) is corrected, and the final pass rewrites entries 0 up to the one
// before code 56, rising all the way.
TEST_F(LowGrayCorrection, EachGreyCodeIsCorrectedAtTheEntryItMapsTo) {
    struct Case {
        std::int32_t scaler;
        std::size_t entriesPerCode;
    };
    for (const Case c : {Case{kScalerQuarnet, 1}, Case{kScalerMStar21, 4}}) {
        SCOPED_TRACE(c.scaler);
        useScaler(c.scaler);
        panelGamma = 2.22;  // 3 % darker than the target at code 55, 8 % at code 5
        std::vector<double> start;
        for (int code = 5; code <= 55; code += 5) start.push_back(luminanceOf(code) / targetOf(code));
        EXPECT_EQ(runCorrection(), 0);

        const auto& blocks = monitor.lutRegisterBlocks;
        const std::size_t finalEntries = 56 * c.entriesPerCode;
        ASSERT_GT(blocks.size(), finalEntries + 2);
        EXPECT_EQ(blocks.front()[1], 0);
        EXPECT_EQ(blocks.back()[1], 2);
        const std::size_t loopWrites = blocks.size() - finalEntries - 2;
        EXPECT_GT(loopWrites, 10u);
        for (std::size_t k = 1; k <= loopWrites; ++k) {
            EXPECT_EQ(indexWritten(blocks[k]), static_cast<std::size_t>(codeAtWrite[k]) * c.entriesPerCode)
                << "write " << k;
        }
        for (std::size_t k = 0; k < finalEntries; ++k) EXPECT_EQ(indexWritten(blocks[1 + loopWrites + k]), k);
        applyRegisterWrites();
        for (const auto& channel : lut) {
            const auto end = channel.begin() + static_cast<std::ptrdiff_t>(finalEntries) + 1;
            EXPECT_TRUE(std::is_sorted(channel.begin(), end));
        }

        // Each level aims as far above the target as it started below it and
        // ends within 2 % of that aim; code 55 is held by the entry of code 56.
        for (int code = 5; code <= 50; code += 5) {
            const double began = start[static_cast<std::size_t>(code / 5 - 1)];
            const double ended = luminanceOf(code) / targetOf(code);
            EXPECT_GT(ended, 1.0) << "code " << code;
            EXPECT_LE(ended, 2.0 - began + 0.02) << "code " << code;
        }
        EXPECT_GE(luminanceOf(55) / targetOf(55), start.back() - 0.005);
    }
}

TEST_F(LowGrayCorrection, LevelFiveStaysBelowThreeQuartersOfEntryTenAndEntriesOneToFourFollowTheLine) {
    useScaler(kScalerQuarnet);
    for (auto& channel : lut) channel[0] = 30;
    darkScale = [](int code) { return code == 5 ? 0.2 : 1.0; };
    // Bounds of level 5: entry 0 (30) and 30 + (642 - 30) / 2 + round((642 - 336) / 2).
    const int upper = 30 + 306 + 153;
    EXPECT_EQ(runCorrection(), 0);

    const auto& blocks = monitor.lutRegisterBlocks;
    ASSERT_GE(blocks.size(), 58u);
    const auto finalEntry = [&](std::size_t index, std::size_t channel) {
        return static_cast<int>(entryWritten(blocks[blocks.size() - 57 + index], channel));
    };
    for (std::size_t channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        const int five = finalEntry(5, channel);
        EXPECT_LE(five, upper);
        EXPECT_GT(five, upper - 40) << "the level climbed to its bound";
        EXPECT_EQ(finalEntry(0, channel), 0);
        for (int k = 1; k < 5; ++k) EXPECT_EQ(finalEntry(static_cast<std::size_t>(k), channel), (k * five + 2) / 5);
        EXPECT_EQ(finalEntry(10, channel), 642) << "a level on target keeps its entry";
    }
}

TEST_F(LowGrayCorrection, HlgTargetCurveIsTheDisplayLightOfEveryFourthCode) {
    // BT.2100 HLG with black 0: a grey of signal E shows (inverse OETF of E)^gamma of the peak.
    const auto inverseOetf = [](double signal) {
        const double a = 0.17883277, b = 1.0 - 4.0 * a, c = 0.5 - a * std::log(4.0 * a);
        return signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
    };
    ToneCurve curve{};
    ASSERT_EQ(buildLowGrayTargetCurve(curve, 3.2, 1000.0, 100.0F), 0);
    for (const int k : {1, 64, 128, 200, 254}) {
        EXPECT_NEAR(curve[static_cast<std::size_t>(k)], std::pow(inverseOetf(4.0 * k / 1023.0), 1.2), 1e-7) << k;
    }
    EXPECT_DOUBLE_EQ(curve[255], 1.0);
    ASSERT_EQ(buildLowGrayTargetCurve(curve, 2.2, 120.0, 100.0F), 0);
    EXPECT_NEAR(curve[128], std::pow(128.0 / 255.0, 2.2), 1e-12);
}

}  // namespace
