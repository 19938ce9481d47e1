/*
 * Tests the search for the panel code that shows a wanted colour, and the grid work around it. The
 * first tests need no lab: they round floats, fill a 17-level map from a 9-level one and pick the
 * inner points of sub-cubes with a high average delta E. The rest use a fixture that measures a
 * model of the lab panel, then calls the oscillator and compares its result with the codes the lab
 * read. The native gamma tables are global, so the fixture resets them first; the log of measured
 * codes lives in the store and must be empty after a search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FakePanel.h"
#include "Lut3DLabSupport.h"
#include "color/NativeGammaLuts.h"
#include "lut3d/CubeLut.h"
#include "lut3d/Lut3DPanelModel.h"
#include "lut3d/OscillationCalibration.h"
#include "lut3d/OscillationGrid.h"
#include "lut3d/Oscillator.h"
#include "lut3d/PanelStartCode.h"

namespace {

using namespace tintor;

std::size_t distinctCodes(const std::vector<_SMCColorRGB>& codes) {
    std::set<std::tuple<int, int, int>> distinct;
    for (const auto& code : codes) distinct.insert({code.iRed, code.iGreen, code.iBlue});
    return distinct.size();
}

bool sameMap(const Lut3DMap& a, const Lut3DMap& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first == y.first && sameCode(x.second, y.second);
           });
}

TEST(OscillationRounding, HalvesGoUpAndNothingWraps) {
    struct Case {
        float value;
        std::int32_t rounded;
    };
    // Ties round towards positive infinity, so -1.5 gives -1 and not -2. Values outside the 32-bit
    // range are held at its ends, and NaN becomes 0.
    const Case cases[] = {{2.5F, 3},        {-0.5F, 0},        {-1.5F, -1},
                          {2.4999998F, 2},  {254.5F, 255},     {-0.0F, 0},
                          {1e10F, INT_MAX}, {-1e10F, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(round_float(c.value), c.rounded) << c.value;
}

// A 9-level map whose codes are a linear function of the grid point.
Lut3DMap nineLevelMap() {
    Lut3DMap map;
    for (int r : {0, 32, 64, 96, 128, 160, 192, 224, 255}) {
        for (int g : {0, 32, 64, 96, 128, 160, 192, 224, 255}) {
            for (int b : {0, 32, 64, 96, 128, 160, 192, 224, 255}) map[gridKey(r, g, b)] = {255 - r, g / 2, b};
        }
    }
    return map;
}

TEST(OscillationGridFill, TheSeventeenLevelGridComesFromTheNineLevelOne) {
    Lut3DMap map = nineLevelMap();
    map[gridKey(64, 64, 64)] = {1, 2, 3};  // a corrected point stays as it is
    ASSERT_EQ(InterpolateData(map, INTERPOLATE_TRILINEAR, 32, 16, 16), 1);
    EXPECT_EQ(map.size(), 17U * 17U * 17U);
    // Linear inside cells that do not touch the changed point, halves rounded up.
    EXPECT_TRUE(sameCode(map[gridKey(16, 16, 16)], {239, 8, 16}));
    // The last cell is 31 wide, not 32: at 240 the fraction is 16/31, so red is 31 - 16 = 15.
    // Taking the midpoint would give 15.5, rounded up to 16.
    EXPECT_TRUE(sameCode(map[gridKey(240, 16, 240)], {15, 8, 240}));
    EXPECT_TRUE(sameCode(map[gridKey(16, 48, 0)], {239, 24, 0}));
    EXPECT_TRUE(sameCode(map[gridKey(0, 0, 255)], {255, 0, 255})) << "index 16 is 255";
    EXPECT_TRUE(sameCode(map[gridKey(64, 64, 64)], {1, 2, 3}));
    // Unchanged corners would give 255 - 80 = 175. With one red corner at 1 instead of 191 the
    // mean is (3 * 191 + 1 + 4 * 159) / 8, about 151.
    EXPECT_NE(map[gridKey(80, 80, 80)].iRed, 175) << "the cell of the changed point follows it";
}

TEST(OscillationGridFill, OnlyWhatTheFactoryCannotServeChangesNothing) {
    // Neither value names an interpolation the factory can build, so the call returns 0 and the
    // map stays as it was.
    for (const std::int32_t kind : {3, -1}) {
        Lut3DMap map = nineLevelMap();
        EXPECT_EQ(InterpolateData(map, static_cast<INTERPOLATE_ALGORITHM>(kind), 32, 16, 16), 0) << kind;
        EXPECT_TRUE(sameMap(map, nineLevelMap())) << kind;
    }
    Lut3DMap prism = nineLevelMap();
    EXPECT_EQ(InterpolateData(prism, INTERPOLATE_PRISM, 32, 16, 16), 1);
    EXPECT_TRUE(sameCode(prism[gridKey(16, 16, 16)], {239, 8, 16})) << "linear data: prism agrees";
}

TEST(OscillationGridFill, WhatGivesNoValueBecomesZero) {
    Lut3DMap tricubic = nineLevelMap();
    // The call reports success although the spline yields no values: the new points are still
    // inserted, with the code zero.
    ASSERT_EQ(InterpolateData(tricubic, INTERPOLATE_TRICUBIC_SPLINE, 32, 16, 16), 1);
    EXPECT_EQ(tricubic.size(), 17U * 17U * 17U);
    EXPECT_TRUE(sameCode(tricubic[gridKey(16, 16, 16)], {0, 0, 0})) << "the placeholder writes nothing";
    EXPECT_TRUE(sameCode(tricubic[gridKey(32, 32, 32)], {223, 16, 32})) << "a grid code it holds stays";

    Lut3DMap missing = nineLevelMap();
    // The erased point still takes part in its cells, as a zero corner. At (208, 208, 208) that
    // gives red (4 * 63 + 3 * 31) / 8 = 43, where the full map would give 47.
    missing.erase(gridKey(224, 224, 224));
    ASSERT_EQ(InterpolateData(missing, INTERPOLATE_TRILINEAR, 32, 16, 16), 1);
    EXPECT_EQ(missing.size(), 17U * 17U * 17U);
    EXPECT_TRUE(sameCode(missing[gridKey(224, 224, 224)], {0, 0, 0})) << "inserted as a corner, then held";
    // The middle of the cell 192..224: the mean of its eight corners, the zero one included.
    EXPECT_TRUE(sameCode(missing[gridKey(208, 208, 208)], {(4 * 63 + 3 * 31) / 8, (4 * 96 + 3 * 112) / 8,
                                                          (4 * 192 + 3 * 224) / 8}));
    EXPECT_TRUE(sameCode(missing[gridKey(16, 16, 16)], {239, 8, 16})) << "cells without it as before";
}

TEST(OscillationSubCubes, TheWorstSubCubesGiveTheirInnerPoints) {
    DeltaEMap flat;
    for (int r = 0; r < 9; ++r) {
        for (int g = 0; g < 9; ++g) {
            for (int b = 0; b < 9; ++b)
                flat[gridKey(std::min(32 * r, 255), std::min(32 * g, 255), std::min(32 * b, 255))] = 1.0;
        }
    }
    std::vector<_SMCColorRGB> list;
    EXPECT_EQ(Kest_VEDU_Find_SubCube_Points(list, flat), 0);
    EXPECT_TRUE(list.empty()) << "all alike: the threshold is the common average";

    // The eight sub-cubes around (32, 32, 32) average (7 * 1 + 20) / 8 = 3.375 and the others 1,
    // so just these eight pass the threshold.
    DeltaEMap oneBad = flat;
    oneBad[gridKey(32, 32, 32)] = 20.0;  // a corner of eight sub-cubes
    Kest_VEDU_Find_SubCube_Points(list, oneBad);
    // A sub-cube has 3 * 3 * 3 = 27 points in steps of 16; its 8 corners are already on the
    // nine-level grid, which leaves 19.
    ASSERT_EQ(list.size(), 8U * 19U);
    EXPECT_TRUE(sameCode(list[0], {0, 0, 16})) << "sub-cube at the origin first, offsets in order";
    EXPECT_TRUE(sameCode(list[18], {32, 32, 16}));
    EXPECT_LT(distinctCodes(list), list.size()) << "shared faces are listed twice";

    DeltaEMap sparse;
    sparse[gridKey(0, 0, 0)] = 8.0;
    // The average divides by eight even when corners are missing: 8.0 / 8 = 1.0. Looking a corner
    // up inserts it, so the map passed in grows from 1 entry to 8.
    EXPECT_DOUBLE_EQ(getAverageDeltaE(sparse, 0, 0, 0), 1.0);
    EXPECT_EQ(sparse.size(), 8U) << "missing corners stored as 0";
    EXPECT_EQ(sparse.count(gridKey(32, 32, 32)), 1U);

    std::vector<_SMCColorRGB> top;
    AddExtraPoints(top, 224, 224, 224);
    ASSERT_EQ(top.size(), 19U);
    // The order skips the corners: (224, 224, 240), (224, 240, 224) and (224, 240, 240) come
    // first.
    EXPECT_TRUE(sameCode(top[3], {224, 240, 255})) << "224 + 32 held to 255";
}

TEST(OscillationUtilities, EqualityAndTheEmptyOperation) {
    EXPECT_EQ(checkEquals({1, 2, 3}, {1, 2, 3}), 1);
    EXPECT_EQ(checkEquals({1, 2, 3}, {1, 2, 4}), 0);
    EXPECT_EQ(Kest_VEDU_3DLUT_TargetColorSpaceVales({}, {}, {}, 5), 0);
}

// The oscillator on the distorted lab panel, its model measured on the lab.
class OscillatorOnTheLab : public Lut3DStoreLabTest {
protected:
    void SetUp() override {
        resetNativeGammaLuts();
        Lut3DStoreLabTest::SetUp();
        ASSERT_EQ(measureLut3DPanel(stAPIColorPatchType{}, 100.0, false, panel), 0);
        // Measuring the model takes readings of its own; this mark separates them from the
        // oscillator's.
        firstReading = readCodes().size();
    }

    std::int32_t oscillate(const _SMCColorRGB& requested, double threshold, _SMCColorRGB& code, double& deltaE,
                           _SMCPanelCharacteristic* statistics = nullptr) {
        return Kest_VEDU_3DLUT_Oscillator(requested.iRed, requested.iGreen, requested.iBlue, deltaE, target, panel,
                                          target.stWhite, code, threshold, 0, stAPIColorPatchType{}, statistics);
    }
    std::vector<_SMCColorRGB> oscillatorReadings() const {
        return {readCodes().begin() + long(firstReading), readCodes().end()};
    }
    double labDeltaE(const _SMCColorRGB& sought, const _SMCColorRGB& shown) {
        return Lut3DLabTest::labDeltaE(target, sought, shown);
    }

    const _SMCClrInform target = srgbTarget(2.2);
    _SMCClrInform panel;
    std::size_t firstReading = 0;
};

TEST_F(OscillatorOnTheLab, ANearStartIsTakenAsItIs) {
    const _SMCColorRGB requested{128, 128, 128};
    _SMCColorRGB code{-1, -1, -1};
    double deltaE = -1.0;
    _SMCPanelCharacteristic statistics;
    statistics.nIterationCount = 99;
    // With a threshold of 1000 the start code is already good enough, so no search runs. The 99
    // set above shows that the iteration count is written as 0 rather than left alone.
    ASSERT_EQ(oscillate(requested, 1000.0, code, deltaE, &statistics), 0);
    const auto read = oscillatorReadings();
    ASSERT_EQ(read.size(), 1U) << "the start code alone";
    _sMCColorXYZ wanted;
    RGB2XYZ(wanted, requested, target);
    EXPECT_TRUE(sameCode(code, panelStartCode(wanted, panel)));
    EXPECT_TRUE(sameCode(read[0], code));
    EXPECT_NEAR(deltaE, labDeltaE(requested, code), 1e-9);
    EXPECT_EQ(statistics.dInitialDeltaE, deltaE);
    EXPECT_EQ(statistics.dFinalDeltaE, deltaE);
    EXPECT_EQ(statistics.nIterationCount, 0);
}

TEST_F(OscillatorOnTheLab, TheSearchBringsTheMeasuredColourCloserAndForgetsItsLog) {
    const _SMCColorRGB requested{200, 64, 96};
    _SMCColorRGB code;
    double deltaE = 0.0;
    _SMCPanelCharacteristic statistics;
    ASSERT_EQ(oscillate(requested, 0.8, code, deltaE, &statistics), 0);
    const auto read = oscillatorReadings();
    ASSERT_GT(read.size(), 2U);
    const _SMCColorRGB start = read[0];
    EXPECT_TRUE(sameCode(read[1], start)) << "the start is read again by the first search, whose log was empty";
    // The log keeps the search from measuring a code twice. The first reading is left out here
    // because it was taken before the search began its log.
    EXPECT_EQ(distinctCodes({read.begin() + 1, read.end()}), read.size() - 1) << "every other code measured once";
    EXPECT_GT(statistics.nIterationCount, 0);
    const double startDeltaE = labDeltaE(requested, start);
    EXPECT_NEAR(statistics.dInitialDeltaE, startDeltaE, 1e-9);
    EXPECT_NEAR(deltaE, labDeltaE(requested, code), 1e-5) << "float precision of the log";
    EXPECT_LT(deltaE, startDeltaE);
    EXPECT_EQ(statistics.dFinalDeltaE, deltaE);
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount(gridKey(code.iRed, code.iGreen, code.iBlue)), 0) << "the log is emptied";
}

TEST_F(OscillatorOnTheLab, FailuresLeaveTheResultAlone) {
    struct Case {
        const char* what;
        bool failReading;
        std::int32_t result;
    };
    for (const Case& c : {Case{"a failed reading", true, -71}, Case{"a monitor that does not answer", false, -72}}) {
        SCOPED_TRACE(c.what);
        if (c.failReading) {
            failReadings(true);
        } else {
            application->monitor().faults().failReads(0x10);
        }
        _SMCColorRGB code{7, 7, 7};
        double deltaE = 7.0;
        _SMCPanelCharacteristic statistics;
        statistics.nIterationCount = 7;
        EXPECT_EQ(oscillate({200, 64, 96}, 0.8, code, deltaE, &statistics), c.result);
        EXPECT_TRUE(sameCode(code, {7, 7, 7}));
        EXPECT_EQ(deltaE, 7.0);
        EXPECT_EQ(statistics.nIterationCount, 7);
        // Both faults are lifted whichever was set, so the next case starts with a lab that
        // answers.
        failReadings(false);
        application->monitor().faults().clear();
    }
}

TEST_F(OscillatorOnTheLab, AReadingThatFailsInTheSearchDoesNotStopIt) {
    // The start and the search's first four readings succeed, every later one fails.
    failFromReading(int(firstReading) + 6);
    _SMCColorRGB code{7, 7, 7};
    double deltaE = 7.0;
    // A threshold of 0.0 keeps the start code from being accepted outright, so the search runs on
    // into the failing readings.
    EXPECT_EQ(oscillate({200, 64, 96}, 0.0, code, deltaE), 0);
    EXPECT_GT(readCodes().size(), firstReading + 6) << "the searches went on";
    const auto read = oscillatorReadings();
    failFromReading(0);
    failReadings(false);
    // read[0] is the start and read[1] to read[4] are the search's successful readings; from
    // read[5] on they failed, so the best code must be among these four.
    std::size_t best = 1;
    for (std::size_t i = 2; i < 5; ++i) {
        if (labDeltaE({200, 64, 96}, read[i]) < labDeltaE({200, 64, 96}, read[best])) best = i;
    }
    EXPECT_TRUE(sameCode(code, read[best])) << "the best code measured";
    EXPECT_NEAR(deltaE, labDeltaE({200, 64, 96}, read[best]), 1e-9);
    for (const _SMCColorRGB& shown : read) {
        EXPECT_EQ(store.GetIterativeRGBLogKeyCount(gridKey(shown.iRed, shown.iGreen, shown.iBlue)), 0)
            << "the log is emptied";
    }
}

TEST_F(OscillatorOnTheLab, WithoutMeasuredNativeCurvesTheStartFollowsThePanelGamma) {
    resetNativeGammaLuts();
    ASSERT_FALSE(nativeCurvesMeasured());
    _sMCColorXYZ wanted;
    RGB2XYZ(wanted, {128, 128, 128}, target);
    const _SMCColorRGB start = panelStartCode(wanted, panel);
    _SMCColorRGB expected;
    // The second argument chooses the curves: false uses the panel's gamma, true the measured
    // native tables.
    XYZ2RGB(expected, false, wanted, panel);
    EXPECT_TRUE(sameCode(start, expected));
    EXPECT_GT(start.iGreen, 64) << "not black";

    // Measuring with true fills the native tables, and panelStartCode then switches to them
    // although its arguments are the same.
    ASSERT_EQ(measureLut3DPanel(stAPIColorPatchType{}, 100.0, true, panel), 0);
    ASSERT_TRUE(nativeCurvesMeasured());
    _SMCColorRGB native;
    XYZ2RGB(native, true, wanted, panel);
    EXPECT_TRUE(sameCode(panelStartCode(wanted, panel), native));
    resetNativeGammaLuts();
}

}  // namespace
