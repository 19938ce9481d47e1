/*
 * Tests the correction of single 3D LUT nodes, from the small functions it rests on up to the
 * whole measuring loop. The first tests cover the packed difference words, the node lookups, the
 * one-channel step and the CIE94 difference, all without a panel. The loop is then run against a
 * fake panel, a function from the code shown to the XYZ read, so that each test can dictate how
 * the readings answer a step. Results are read back from the LUT node, the characteristic record
 * and the count of readings. The last test runs the same loop on a virtual lab whose monitor
 * refuses the pattern.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "FakePanel.h"
#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "lut3d/IterativeCorrection.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/MStarDeltaLut.h"
#include "lut3d/NodeColorDifference.h"

namespace {

using namespace tintor;

TEST(MStarDeltaWords, MagnitudeTimesTwoWithBitNineForNegative) {
    struct Case {
        std::int32_t difference;
        std::uint16_t word;
    };
    // 5 doubles to 10, 0x000A, and -5 adds 0x0200 to that. Magnitudes are held to 255 before
    // doubling, so 300 gives the same 0x01FE as 255 and a large negative value cannot spill past
    // 0x03FE. Zero carries no sign bit.
    const Case cases[] = {{0, 0x0000},    {5, 0x000A},   {-5, 0x020A},  {-3, 0x0206},   {3, 0x0006},
                          {-1, 0x0202},   {1, 0x0002},   {255, 0x01FE}, {-255, 0x03FE}, {300, 0x01FE},
                          {-100000, 0x03FE}};
    for (const Case& c : cases) EXPECT_EQ(convertDeltaRGBMStar(c.difference), c.word) << c.difference;
}

// Each node takes three words, red, green, blue, starting at 3 * (red + 17 * green + 289 * blue)
// in node indices. Each word holds output minus input: node (1, 0, 0) has input red 16 and output
// 13, so word 3 encodes -3 as 0x0206.
TEST(MStarDeltaWords, PackingRunsBlueOutermostAndRedInnermost) {
    auto lut = std::make_unique<Lut3DNodeArray>();
    initializeIdentityLut(*lut);
    MStarDeltaLut words{};
    packMStarDeltaLut(*lut, words);
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](std::uint16_t w) { return w == 0; }))
        << "a LUT with output = input is all zero words";

    // Node (red 1, green 0, blue 0) is the second in transfer order; node (0, 0, 1) the 290th.
    (*lut)[lut3d::nodeIndex(1, 0, 0)].stOut = {16 - 3, 16, 0};
    (*lut)[lut3d::nodeIndex(0, 0, 1)].stOut = {0, 2, 16 + 1};
    (*lut)[lut3d::nodeIndex(16, 16, 16)].stOut = {0, 255, 250};
    // The last node shows that index 16 stands for code 255, not 256: blue 250 - 255 = -5 gives
    // 0x020A, where an input of 256 would give -6.
    packMStarDeltaLut(*lut, words);
    EXPECT_EQ(words[3], 0x0206);
    EXPECT_EQ(words[3 * 289 + 1], 0x0004);
    EXPECT_EQ(words[3 * 289 + 2], 0x0002);
    EXPECT_EQ(words[kMStarDeltaLutWords - 3], 0x03FE) << "node (16, 16, 16) has input 255";
    EXPECT_EQ(words[kMStarDeltaLutWords - 1], 0x020A);
}

// Node inputs are the multiples of 16 up to 240, then 255, so {255, 32, 0} is node (16, 2, 0).
// Only an exact match counts, with no rounding to a neighbour. A missed lookup returns black,
// which a caller cannot tell from a node whose output is black.
TEST(NodeLookups, FindByInputCodeAndMissNothingElse) {
    auto lut = std::make_unique<Lut3DNodeArray>();
    initializeIdentityLut(*lut);
    (*lut)[lut3d::nodeIndex(16, 2, 0)].stOut = {1, 2, 3};
    (*lut)[lut3d::nodeIndex(16, 2, 0)].dExpectedDeltaE = 0.75;
    EXPECT_TRUE(sameCode(findRGBfrom3DLUT({255, 32, 0}, *lut), {1, 2, 3}));
    EXPECT_EQ(findExpectedDeltaEfrom3DLUT({255, 32, 0}, *lut), 0.75);
    EXPECT_TRUE(sameCode(findRGBfrom3DLUT({256, 32, 0}, *lut), {0, 0, 0})) << "no node has 256";
    EXPECT_TRUE(sameCode(findRGBfrom3DLUT({17, 32, 0}, *lut), {0, 0, 0}));
    EXPECT_EQ(setNewRGBtoTarget3DLUT({240, 240, 240}, {9, 8, 7}, *lut), 0);
    EXPECT_TRUE(sameCode((*lut)[lut3d::nodeIndex(15, 15, 15)].stOut, {9, 8, 7}));
    EXPECT_EQ(setNewRGBtoTarget3DLUT({241, 240, 240}, {9, 8, 7}, *lut), 0) << "no node: no change";
}

TEST(SingleChannelStep, MovesOneChannelAndHoldsItTo0Through255) {
    struct Case {
        std::int32_t channel, sign, step;
        _SMCColorRGB from, to;
    };
    // Channels 0, 1 and 2 are red, green and blue; a channel outside these leaves the code alone.
    // The limits cut a step short instead of wrapping: 254 + 3 stops at 255 and 1 - 3 stops at 0.
    const Case cases[] = {{0, 1, 3, {10, 20, 30}, {13, 20, 30}},   {1, -1, 2, {10, 20, 30}, {10, 18, 30}},
                          {2, 1, 3, {10, 20, 254}, {10, 20, 255}}, {2, 1, 1, {0, 0, 255}, {0, 0, 255}},
                          {0, -1, 3, {1, 0, 0}, {0, 0, 0}},        {3, 1, 1, {5, 5, 5}, {5, 5, 5}}};
    for (const Case& c : cases) {
        EXPECT_TRUE(sameCode(Kest_VEDU_RGB_IterativeCorrection_SingleChannel(c.channel, c.from, c.sign, c.step), c.to))
            << c.channel << " " << c.sign << " " << c.step;
    }
}

// CIE94 (graphic arts weights) of published pairs whose reference, the colour
// the chroma weights follow, is the first of the pair: the test data of the
// colour-science library.
TEST(ColorDifference, Cie94OfPublishedPairs) {
    const ColorTriple reference{100.0, 21.57210357, 272.22819350};
    struct Case {
        ColorTriple sample;
        double deltaE;
    };
    const Case cases[] = {{{100.0, 426.67945353, 72.39590835}, 83.779225500887094},
                          {{100.0, 74.05216981, 276.45318193}, 10.053931954553839},
                          {{100.0, 8.32281957, -73.58297716}, 57.535453706667425}};
    // CIE94 is not symmetric, so the order matters: the reference goes second here although it
    // comes first in the published pair.
    for (const Case& c : cases) EXPECT_NEAR(CalculateDeltaE94(c.sample, reference), c.deltaE, 1e-9);
}

TEST(ColorDifference, NodeDifferenceWeighsByTheTargetsChromaAndIgnoresTheOutputCode) {
    const _SMCClrInform target = srgbTarget();
    const _SMCColorRGB input{200, 40, 40};
    ColorTriple desired;
    XYZ2Lab(desired, colorOf(input, target), target.stWhite);
    const double chroma = std::hypot(desired.dSecond, desired.dThird);
    // A sample of the same lightness and hue, 6 chroma units further out: ΔE94 = 6 / (1 + 0.045 C).
    const double scale = (chroma + 6.0) / chroma;
    _sMCColorXYZ sample;
    // Scaling a* and b* by the same factor keeps the hue, so chroma is the only term left in the
    // difference. Its weight uses the target's chroma; taking the sample's, 6 units larger, would
    // give a smaller result.
    Lab2XYZ(sample, {desired.dFirst, desired.dSecond * scale, desired.dThird * scale}, target.stWhite);
    const double expected = 6.0 / (1.0 + 0.045 * chroma);
    // Black and white as output codes must give the same value, since only the measured sample is
    // compared with the colour of the input code.
    EXPECT_NEAR(calculateDeltaE(input, {0, 0, 0}, sample, target, target.stWhite), expected, 1e-6);
    EXPECT_NEAR(calculateDeltaE(input, {255, 255, 255}, sample, target, target.stWhite), expected, 1e-6);
}

class IterativeCorrection : public FakePanelTest {
protected:
    void SetUp() override {
        lut = std::make_unique<Lut3DNodeArray>();
        initializeIdentityLut(*lut);
    }
    // Runs the loop for one node with a colour difference limit of 1.0. It returns 0 when the node
    // was handled and -71 when a reading failed; the record may be null.
    std::int32_t correct(_SMCColorRGB input, _SMCPanelCharacteristic* record) {
        return Kest_VEDU_RGB_IterativeCorrection(*lut, input, record, stAPIColorPatchType{}, 1.0, target, target,
                                                 target.stWhite);
    }
    // The colour whose L*a*b* differs from the target colour of `input` by (ΔL, Δa, Δb).
    _sMCColorXYZ offsetFromTarget(_SMCColorRGB input, ColorTriple offset) const {
        ColorTriple lab;
        XYZ2Lab(lab, colorOf(input, target), target.stWhite);
        _sMCColorXYZ xyz;
        Lab2XYZ(xyz, {lab.dFirst + offset.dFirst, lab.dSecond + offset.dSecond, lab.dThird + offset.dThird},
                target.stWhite);
        return xyz;
    }
    // The input has to be a node code, here multiples of 16. Anything else would come back as
    // black and look like a correction.
    _SMCColorRGB outputOf(_SMCColorRGB input) const { return findRGBfrom3DLUT(input, *lut); }

    const _SMCClrInform target = srgbTarget();
    std::unique_ptr<Lut3DNodeArray> lut;
};

TEST_F(IterativeCorrection, AFirstReadingWithinTheLimitTakesOneReadingAndKeepsTheCode) {
    usePanel([this](_SMCColorRGB code) { return colorOf(code, target); });
    _SMCPanelCharacteristic record;
    ASSERT_EQ(correct({128, 64, 32}, &record), 0);
    EXPECT_EQ(readings(), 1);
    EXPECT_TRUE(sameCode(outputOf({128, 64, 32}), {128, 64, 32}));
    EXPECT_LT(record.dInitialDeltaE, 1e-6);
    EXPECT_EQ(record.dFinalDeltaE, record.dInitialDeltaE);
    EXPECT_EQ(record.nIterationCount, 0);
}

TEST_F(IterativeCorrection, APanelShowingTooMuchRedIsCorrectedBelowTheLimit) {
    // The panel shows every code as the target shows it with 12 more red.
    const auto panel = [this](_SMCColorRGB code) {
        // The exact answer for the input below is red 116, as 116 + 12 = 128. The loop need not
        // hit it, only get under the limit.
        return colorOf({std::min(code.iRed + 12, 255), code.iGreen, code.iBlue}, target);
    };
    usePanel(panel);
    const _SMCColorRGB input{128, 128, 128};
    _SMCPanelCharacteristic record;
    ASSERT_EQ(correct(input, &record), 0);
    const _SMCColorRGB corrected = outputOf(input);
    const double before = calculateDeltaE(input, input, panel(input), target, target.stWhite);
    const double after = calculateDeltaE(input, corrected, panel(corrected), target, target.stWhite);
    EXPECT_GT(before, 1.0);
    EXPECT_LT(after, 1.0) << corrected.iRed << " " << corrected.iGreen << " " << corrected.iBlue;
    EXPECT_LT(corrected.iRed, 128);
    EXPECT_NEAR(record.dInitialDeltaE, before, 1e-9);
    EXPECT_NEAR(record.dFinalDeltaE, after, 1e-9);
    // The first reading plus at most ten steps, which is the budget when no reversed phase is
    // needed.
    EXPECT_LE(readings(), 11);
}

TEST_F(IterativeCorrection, StepBudgetFollowsTheBestColourDifference) {
    struct Case {
        const char* what;
        double lightnessOffset;  // the panel shows every code this far above its target
        int readings;
        int steps;  // of the last phase
    };
    // The panel ignores the code, so no step improves on the first reading and the budget runs
    // out. A pure lightness offset equals its CIE94 value: 1.2 is over the limit of 1.0 but under
    // 1.5, giving 1 + 9 + 1 = 11 readings. 5.0 gives 1 + 9 + 19 = 29, and the record then counts
    // only the 19 steps of the last phase.
    const Case cases[] = {
        {"best below 1.5 after nine steps: one more step", 1.2, 1 + 10, 10},
        {"best at 1.5 or more: nine steps, then 19 reversed", 5.0, 1 + 9 + 19, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const _SMCColorRGB input{96, 160, 64};
        usePanel([&](_SMCColorRGB) { return offsetFromTarget(input, {c.lightnessOffset, 0.0, 0.0}); });
        _SMCPanelCharacteristic record;
        ASSERT_EQ(correct(input, &record), 0);
        EXPECT_EQ(readings(), c.readings);
        EXPECT_EQ(record.nIterationCount, c.steps);
        EXPECT_NEAR(record.dFinalDeltaE, c.lightnessOffset, 1e-6);
        // Closes this case before the next one sets its panel, as readings are expected per case.
        // The framework calls TearDown once more after the body, so it has to stand repeated
        // calls.
        TearDown();
    }
}

TEST_F(IterativeCorrection, StepsThatAllReadWorseLeaveTheNodesOwnCode) {
    const _SMCColorRGB input{96, 160, 64};
    usePanel([&](_SMCColorRGB code) {
        // The node's own code reads 2.0 off and every other code 4.0, so the best reading stays
        // the first. The loop must store that best code, not the last one it tried.
        return offsetFromTarget(input, {sameCode(code, input) ? 2.0 : 4.0, 0.0, 0.0});
    });
    _SMCPanelCharacteristic record;
    ASSERT_EQ(correct(input, &record), 0);
    EXPECT_GT(readings(), 1);
    EXPECT_TRUE(sameCode(outputOf(input), input));
    EXPECT_NEAR(record.dFinalDeltaE, 2.0, 1e-6) << "the best colour difference read";
}

TEST_F(IterativeCorrection, AFailedReadingLeavesTheNodeAndReportsIt) {
    const _SMCColorRGB input{96, 160, 64};
    for (int failing : {1, 4}) {
        SCOPED_TRACE("reading " + std::to_string(failing) + " fails");
        usePanel([&](_SMCColorRGB) { return offsetFromTarget(input, {5.0, 0.0, 0.0}); });
        failReading(failing);
        // Values no correction would produce, so that an untouched record can be told from a
        // written one.
        _SMCPanelCharacteristic record{-1.0, -1.0, -1.0, -1};
        EXPECT_EQ(correct(input, &record), -71);
        EXPECT_EQ(readings(), failing);
        EXPECT_TRUE(sameCode(outputOf(input), input));
        if (failing == 1) {
            EXPECT_EQ(record.dInitialDeltaE, -1.0) << "no reading, no record";
        } else {
            // Readings 1 to 3 succeeded, so the initial difference is known. The steps already
            // taken are not reported: the final value repeats the initial one and the count stays
            // 0.
            EXPECT_NEAR(record.dInitialDeltaE, 5.0, 1e-6);
            EXPECT_EQ(record.dFinalDeltaE, record.dInitialDeltaE);
            EXPECT_EQ(record.nIterationCount, 0);
        }
        TearDown();
    }
}

TEST_F(IterativeCorrection, AfterAWorseStepTheNextRotationPositionIsTaken) {
    const _SMCColorRGB input{128, 128, 128};
    const _sMCColorXYZ desired = colorOf(input, target);
    // The node's own code reads X 10 below, Y 4 below and Z 1 above the target;
    // any red step reads twice as far off, everything else as the node's code.
    usePanel([&](_SMCColorRGB code) {
        const double scale = code.iRed != input.iRed ? 2.0 : 1.0;
        // A red step reads 20 below, 8 below and 2 above instead of 10, 4 and 1. The ranking red,
        // green, blue therefore stays the same, and only the move to the next position can make
        // the second step green.
        return _sMCColorXYZ{desired.X - 10.0 * scale, desired.Y - 4.0 * scale, desired.Z + 1.0 * scale, 0, 0};
    });
    correct(input, nullptr);
    // Entry 0 is the node's own code, so the first two steps are entries 1 and 2.
    ASSERT_GE(shown().size(), 3U);
    EXPECT_GT(shown()[1].iRed, input.iRed) << "first step: red, the largest difference, upwards";
    EXPECT_EQ(shown()[1].iGreen, input.iGreen);
    // The red step was worse: the next one starts from the fall-back and takes
    // the second largest difference of the abandoned reading, green, upwards.
    EXPECT_EQ(shown()[2].iRed, input.iRed);
    EXPECT_EQ(shown()[2].iBlue, input.iBlue);
    EXPECT_GT(shown()[2].iGreen, input.iGreen);
}

}  // namespace

namespace {

using namespace tintor;

// The monitor's own patterns on the lab, which the lab's instrument measures.
class IterativeCorrectionOnInternalPatterns : public LabPanelTest {
protected:
    void SetUp() override {
        lut = std::make_unique<Lut3DNodeArray>();
        initializeIdentityLut(*lut);
        // A fatal failure during SetUp keeps the test body from running, so it never works on a
        // lab that did not open.
        ASSERT_NO_FATAL_FAILURE(openLab(lab::testing::defaultLab()));
    }
    std::int32_t correct(_SMCColorRGB input) {
        return Kest_VEDU_RGB_IterativeCorrection(*lut, input, nullptr, kInternalPattern, 1.0, target, target,
                                                 target.stWhite);
    }

    static constexpr stAPIColorPatchType kInternalPattern{1, 0, 0, 0};
    const _SMCClrInform target = srgbTarget(2.2);
    std::unique_ptr<Lut3DNodeArray> lut;
};

// A pattern the monitor does not take leaves the one before on the screen.
// Measuring then reads that colour for the node's code: every step would read
// it again and the node would be moved by readings of another colour. A patch
// not shown is therefore a failed reading.
TEST_F(IterativeCorrectionOnInternalPatterns, APatchTheMonitorDoesNotShowIsAFailedReading) {
    // Drawn before the fault is set, so a known colour, red 200, is on the screen when the later
    // pattern is refused.
    ASSERT_EQ(Kest_VEDU_DrawPatch(200, 40, 40, kInternalPattern), 0);
    application->monitor().faults().refuseTransfer(platform::panelink::BlockTransfer::EightBitPattern,
                                                   lab::MonitorFaults::kAlways);
    // Compared as a difference, so readings taken before the correction do not matter.
    const int before = application->instrument().measurementCount();
    EXPECT_EQ(correct({128, 128, 128}), -71);
    EXPECT_TRUE(sameCode(findRGBfrom3DLUT({128, 128, 128}, *lut), {128, 128, 128})) << "the node as it was";
    EXPECT_EQ(application->instrument().measurementCount(), before) << "nothing measured";
    ASSERT_TRUE(application->monitor().internalPattern().has_value());
    EXPECT_EQ(application->monitor().internalPattern()->codes[0], 200) << "the screen still shows the patch before";
}

}  // namespace
