/*
 * Tests the single-interpolation run and the grid helpers it is built on. Setting up the algorithm
 * fills the global level table and the initial points; sub-cubes are then configured from that
 * table, and inner points and update counts are taken from the sub-cubes. The run tests start from
 * a LUT set up by the fixture and a panel given as a function from code to colour, then judge the
 * run by its output codes, the expected delta E stored in the nodes and the number of readings. A
 * correction takes up to 29 readings, which lets the tests bound how many were made.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakePanel.h"
#include "color/NativeGammaLuts.h"
#include "lut3d/InitialPoints.h"
#include "lut3d/InterpolatedData.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/NodeColorDifference.h"
#include "lut3d/SingleInterpolationAlgorithm.h"
#include "lut3d/SubCubes.h"

namespace {

using namespace tintor;

// Copies the first count entries of the global level table, so it must follow the call that fills
// it.
std::vector<int> levels(int count) {
    return std::vector<int>(gnLevelOf3DLUTInitialPoints, gnLevelOf3DLUTInitialPoints + count);
}

TEST(SingleInterpolationGrid, TheOptionSelectsNineOrFiveLevelsAndTheirPointOrder) {
    struct Case {
        std::int32_t option;
        std::vector<int> levels;
        int spacing;
        bool replace;
    };
    // Option 7 is treated like 0: five levels, spacing 64, no replacement by the interpolated
    // code.
    const Case cases[] = {{1, {0, 32, 64, 96, 128, 160, 192, 224, 255}, 32, true},
                          {0, {0, 64, 128, 192, 255}, 64, false},
                          {7, {0, 64, 128, 192, 255}, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option));
        PointList initial;
        std::vector<S_SUB_CUBE> subCubes;
        SingleInterpolationSettings settings;
        ASSERT_EQ(Kest_VEDU_InitializeAlgorithm(static_cast<_T_E_INITIAL_CUBE_SIZE>(c.option), initial, subCubes,
                                                settings),
                  0);
        const int n = static_cast<int>(c.levels.size());
        EXPECT_EQ(levels(n), c.levels);
        EXPECT_EQ(settings.levelCount, n);
        EXPECT_EQ(settings.spacing, c.spacing);
        EXPECT_EQ(settings.replaceByInterpolation, c.replace);
        ASSERT_EQ(initial.size(), std::size_t(n * n * n));
        ASSERT_EQ(initial.records.size(), initial.size());
        // Red outermost, blue innermost.
        EXPECT_TRUE(sameCode(initial.points[1], {0, 0, c.levels[1]}));
        // A point's index is r * n * n + g * n + b in level indices. With n = 5, points[4] is {0,
        // 0, 255}, points[5] is {0, 64, 0} and points[25] is {64, 0, 0}.
        EXPECT_TRUE(sameCode(initial.points[n - 1], {0, 0, 255}));
        EXPECT_TRUE(sameCode(initial.points[n], {0, c.levels[1], 0}));
        EXPECT_TRUE(sameCode(initial.points[n * n], {c.levels[1], 0, 0}));
        EXPECT_EQ(initial.records[5].dFinalDeltaE, 0.0);

        Kest_VEDU_Configure_SubCube(subCubes, n);
        // Sub-cubes lie between neighbouring levels, so nine levels give 8 * 8 * 8 = 512 and five
        // give 64.
        ASSERT_EQ(subCubes.size(), std::size_t((n - 1) * (n - 1) * (n - 1)));
        // Sub-cubes run the other way round from the points: red changes fastest here.
        EXPECT_EQ(subCubes[1].nRStart, c.levels[1]) << "consecutive sub-cubes differ in red first";
        EXPECT_EQ(subCubes[n - 1].nGStart, c.levels[1]);
        const S_SUB_CUBE& last = subCubes.back();
        EXPECT_EQ(last.nRStart, c.levels[n - 2]);
        EXPECT_EQ(last.nREnd, 255);
        EXPECT_TRUE(sameCode(last.stCorner[7], {255, 255, 255}));
        EXPECT_TRUE(sameCode(last.stCorner[1], {c.levels[n - 2], c.levels[n - 2], 255})) << "corner db + 2dg + 4dr";
        EXPECT_TRUE(sameCode(last.stCorner[4], {255, c.levels[n - 2], c.levels[n - 2]}));
    }
}

TEST(SingleInterpolationGrid, InnerPointsOfASubCubeWalkInStepsOf16To255) {
    gnLevelOf3DLUTInitialPoints[0] = 224;
    gnLevelOf3DLUTInitialPoints[1] = 255;
    std::vector<S_SUB_CUBE> subCubes;
    Kest_VEDU_Configure_SubCube(subCubes, 2);
    ASSERT_EQ(subCubes.size(), 1U);
    std::vector<_SMCColorRGB> inner, all;
    Kest_VEDU_ExtractPoints_In_Single_SubCube(subCubes[0], inner, false);
    Kest_VEDU_ExtractPoints_In_Single_SubCube(subCubes[0], all, true);
    // Each side has the codes 224, 240 and 255, the last held down from 256. That makes 27 points,
    // and 19 without the 8 corners.
    EXPECT_EQ(inner.size(), 19U);
    EXPECT_EQ(all.size(), 27U);
    for (const auto& point : all) {
        for (int code : {point.iRed, point.iGreen, point.iBlue}) {
            EXPECT_TRUE(code == 224 || code == 240 || code == 255) << code;
        }
    }
    EXPECT_TRUE(sameCode(all[1], {224, 224, 240})) << "blue innermost";

    S_SUB_CUBE wide;
    Kest_VEDU_Configure_Single_SubCube(wide, 192, 0, 64, 64);
    wide.nRStart = 192, wide.nREnd = 255, wide.nGStart = 0, wide.nGEnd = 64, wide.nBStart = 64, wide.nBEnd = 128;
    std::vector<_SMCColorRGB> wideInner;
    Kest_VEDU_ExtractPoints_In_Single_SubCube(wide, wideInner, false);
    // Sides of 64 have five codes each, red 192, 208, 224, 240 and 255: 5 * 5 * 5 - 8 corners =
    // 117.
    EXPECT_EQ(wideInner.size(), 117U);
}

TEST(SingleInterpolationGrid, AMarkedPointCountsForEverySubCubeThatHoldsIt) {
    PointList initial;
    std::vector<S_SUB_CUBE> subCubes;
    SingleInterpolationSettings settings;
    Kest_VEDU_InitializeAlgorithm(T_E_INITIAL_CUBE_9X9X9, initial, subCubes, settings);
    Kest_VEDU_Configure_SubCube(subCubes, settings.levelCount);
    struct Case {
        _SMCColorRGB point;
        int subCubes;
    };
    // An inner level belongs to two sub-cubes along its axis, 0 and 255 to one, and the axes
    // multiply: {64, 255, 96} gives 2 * 1 * 2 = 4.
    const Case cases[] = {{{32, 32, 32}, 8}, {{0, 0, 0}, 1}, {{255, 255, 255}, 1}, {{32, 0, 0}, 2}, {{64, 255, 96}, 4}};
    for (const Case& c : cases) {
        // Counts would carry over from the case before, so they are cleared; the check for exactly
        // 1 also rules out a double count.
        for (auto& subCube : subCubes) subCube.nUpdateCount = 0;
        Kest_VEDU_Find_UpdateCount_SubCube(subCubes, c.point.iRed, c.point.iGreen, c.point.iBlue);
        const auto raised =
            std::count_if(subCubes.begin(), subCubes.end(), [](const S_SUB_CUBE& s) { return s.nUpdateCount == 1; });
        EXPECT_EQ(raised, c.subCubes) << c.point.iRed << " " << c.point.iGreen << " " << c.point.iBlue;
    }
}

TEST(SingleInterpolationGrid, DuplicatesAndPoorPointsAreCountedFromTheRightEntries) {
    const std::vector<_SMCColorRGB> list = {{0, 16, 32}, {16, 16, 16}, {255, 0, 0}};
    EXPECT_TRUE(Kest_VEDU_Find_Duplicated_RGB_from_AllExtraPointList(list, 2, {16, 16, 16}));
    // The second argument is the number of entries in use. {255, 0, 0} sits at index 2, past the
    // first two, so it is not found.
    EXPECT_FALSE(Kest_VEDU_Find_Duplicated_RGB_from_AllExtraPointList(list, 2, {255, 0, 0})) << "beyond the stored";
    std::vector<_SMCPanelCharacteristic> records(4);
    records[0].dFinalDeltaE = 1.5;
    records[1].dFinalDeltaE = 1.4999;
    records[2].dFinalDeltaE = 7.0;
    // The limit itself counts as bad: 1.5 and 7.0 are counted, 1.4999 and the untouched fourth
    // record are not.
    EXPECT_EQ(Kest_VEDU_Get_Number_Of_Bad_Points(records, 1.5), 2);
}

class SingleInterpolationRunTest : public FakePanelTest {
protected:
    void SetUp() override {
        lut = std::make_unique<Lut3DNodeArray>();
        initializeIdentityLut(*lut);
    }
    Lut3DNodeCodes outputs() const {
        Lut3DNodeCodes codes;
        for (std::size_t i = 0; i < lut->size(); ++i) codes[i] = (*lut)[i].stOut;
        return codes;
    }
    // Here panel is the model handed to the algorithm; what the readings show is set apart from it
    // by usePanel.
    std::int32_t run(_T_E_INITIAL_CUBE_SIZE option, const _SMCClrInform& panel, bool nativeCurves = false) {
        return Kest_VEDU_SingleInterpolationAlgorithm(*lut, option, 0, nativeCurves, stAPIColorPatchType{}, panel,
                                                      target);
    }

    const _SMCClrInform target = srgbTarget(2.2);
    std::unique_ptr<Lut3DNodeArray> lut;
};

TEST_F(SingleInterpolationRunTest, WithoutExpectedDifferencesNothingIsMeasuredAndTheGridIsInterpolated) {
    // Outputs half a scale away from their inputs: every expected difference
    // lies far above the correctable range, so only the interpolation acts.
    for (const std::int32_t option : {1, 0}) {
        SCOPED_TRACE("option " + std::to_string(option));
        SetUp();
        for (S_3DLUT_NODE& node : *lut) {
            node.stOut = {(node.nInR + 128) % 256, (node.nInG + 128) % 256, 255 - node.nInB};
        }
        usePanel([this](_SMCColorRGB code) { return colorOf(code, target); });
        const Lut3DNodeCodes before = outputs();
        // The expected codes are worked out before the run, which overwrites the nodes.
        Lut3DNodeCodes interpolated = before;
        ASSERT_TRUE(interpolateNodeCodes(interpolated, INTERPOLATE_TRILINEAR, option == 1 ? 32 : 64));
        ASSERT_EQ(run(static_cast<_T_E_INITIAL_CUBE_SIZE>(option), target), 0);
        ASSERT_EQ(readings(), 0);
        for (std::size_t i = 0; i < lut->size(); ++i) {
            const _SMCColorRGB& out = (*lut)[i].stOut;
            if (option == 1) {
                ASSERT_TRUE(sameCode(out, interpolated[i])) << i;
            } else {
                // The five-level run mixes 0.7 of the old code with 0.3 of the interpolated one,
                // halves up: 100 and 110 give 70 + 33 = 103. The nine-level run takes the
                // interpolated code as it is.
                const auto blend = [](int old, int fresh) { return int(std::floor(0.7 * old + 0.3 * fresh + 0.5)); };
                ASSERT_EQ(out.iRed, blend(before[i].iRed, interpolated[i].iRed)) << i;
                ASSERT_EQ(out.iBlue, blend(before[i].iBlue, interpolated[i].iBlue)) << i;
            }
            ASSERT_NEAR((*lut)[i].dExpectedDeltaE, expectedDeltaE((*lut)[i], false, target, target), 1e-12);
        }
        TearDown();
    }
}

TEST_F(SingleInterpolationRunTest, TheWorstInitialPointsAreCorrectedOnAPanelOffItsModel) {
    // The panel and its model show gamma 2.26 where the target asks for 2.2.
    _SMCClrInform panel = target;
    panel.stDataSet.dGamma = 2.26;
    usePanel([panel](_SMCColorRGB code) { return colorOf(code, panel); });
    ASSERT_EQ(run(T_E_INITIAL_CUBE_9X9X9, panel), 0);
    EXPECT_GT(readings(), 0);
    EXPECT_LE(readings(), 36 * 29) << "stage 1 only: at most 36 corrections";
    // The corrected grid points now measure within the limit or better than before.
    int improved = 0;
    // Every second level of the LUT is one of the nine grid levels.
    for (int r = 0; r < lut3d::kLevels; r += 2) {
        for (int g = 0; g < lut3d::kLevels; g += 2) {
            for (int b = 0; b < lut3d::kLevels; b += 2) {
                const S_3DLUT_NODE& node = (*lut)[lut3d::nodeIndex(r, g, b)];
                const _SMCColorRGB input{node.nInR, node.nInG, node.nInB};
                const double before = calculateDeltaE(input, input, colorOf(input, panel), target, target.stWhite);
                const double after =
                    calculateDeltaE(input, node.stOut, colorOf(node.stOut, panel), target, target.stWhite);
                if (!sameCode(node.stOut, input)) {
                    EXPECT_LT(after, before) << input.iRed << " " << input.iGreen << " " << input.iBlue;
                    ++improved;
                }
            }
        }
    }
    EXPECT_GT(improved, 0);
    EXPECT_LE(improved, 36);
}

TEST_F(SingleInterpolationRunTest, WithTheNativeCurvesTheLaterStagesRunAndStayBounded) {
    // The native curves say gamma 2.28 where the target asks for 2.2, and the
    // panel never shows anything near the target: every correction takes its
    // 29 readings and stays poor, so stage 3 takes every bad point.
    const double kNativeGamma = 2.28;
    // Fills the global native tables with pairs of input and response. At 128 the response is
    // about 0.208, where gamma 2.2 would give about 0.220, so the model expects differences to
    // correct.
    for (int i = 0; i < 256; ++i) {
        const double response = std::pow(i / 255.0, kNativeGamma);
        measuredPanelNativeGammaLUTRed[i] = measuredPanelNativeGammaLUTGreen[i] = {i / 255.0, response};
        measuredPanelNativeGammaLUTBlue[i] = {i / 255.0, response};
    }
    // One fixed colour for whatever code is shown, so no correction can get closer or stop early.
    usePanel([](_SMCColorRGB) { return _sMCColorXYZ{5.0, 20.0, 60.0, 0.0, 0.0}; });
    ASSERT_EQ(run(T_E_INITIAL_CUBE_9X9X9, target, true), 0);
    resetNativeGammaLuts();
    const int corrections = readings() / 29;
    // No remainder means that the corrections used their full 29 readings, which is what makes the
    // division above a count.
    EXPECT_EQ(readings() % 29, 0);
    EXPECT_GT(corrections, 36 + int(kLaterStageCorrections)) << "stage 3 corrected bad points";
    const auto bad = std::count_if(lut->begin(), lut->end(), [](const S_3DLUT_NODE& node) {
        return node.dExpectedDeltaE >= kCorrectableLowest && node.dExpectedDeltaE <= kCorrectableHighest;
    });
    // The stages before the third account for 36 and kLaterStageCorrections corrections; the rest
    // are stage 3's.
    const int stage3 = corrections - 36 - int(kLaterStageCorrections);
    EXPECT_GT(stage3, 1000) << "every bad point, not a few hundred";
    EXPECT_LE(corrections, 36 + int(kLaterStageCorrections) + int(bad));
}

TEST_F(SingleInterpolationRunTest, AFailedReadingLeavesItsNodeAndTheRunGoesOn) {
    _SMCClrInform panel = target;
    panel.stDataSet.dGamma = 2.26;
    usePanel([panel](_SMCColorRGB code) { return colorOf(code, panel); });
    ASSERT_EQ(run(T_E_INITIAL_CUBE_9X9X9, panel), 0);
    // The run without a failure is the reference; its results are copied because the next SetUp
    // replaces the LUT.
    const int allReadings = readings();
    const Lut3DNodeCodes corrected = outputs();
    TearDown();
    SetUp();

    // The first correction's first reading fails: its node keeps its code, the
    // other corrections run as before.
    usePanel([panel](_SMCColorRGB code) { return colorOf(code, panel); });
    failReading(1);
    ASSERT_EQ(run(T_E_INITIAL_CUBE_9X9X9, panel), 0);
    ASSERT_GT(readings(), 1);
    // A correction first shows the node's current code, and the LUT started as the identity, so
    // that code also names the node.
    const _SMCColorRGB failed = shown().front();
    const std::size_t node = std::size_t(lut3d::nodeIndexOfCodes(failed.iRed, failed.iGreen, failed.iBlue).value());
    EXPECT_TRUE(sameCode((*lut)[node].stOut, failed)) << "the node's code as it was";
    EXPECT_FALSE(sameCode(corrected[node], failed)) << "a correction that measures changes it";
    // The failed correction gives up its remaining readings, so the total falls.
    EXPECT_LT(readings(), allReadings);
    EXPECT_GT(readings(), allReadings / 2) << "the other corrections ran";
}

}  // namespace
