#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakePanel.h"
#include "color/NativeGammaLuts.h"
#include "lut3d/InitialPoints.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/MultipleInterpolationAlgorithm.h"
#include "lut3d/NodeColorDifference.h"

// The multiple-interpolation run on panels defined by the test: which codes it
// has the lab show and read, and what it leaves in the working 3D LUT.
namespace {

using namespace tintor;

constexpr int kFiveLevels[] = {0, 64, 128, 192, 255};

class MultipleInterpolationRun : public FakePanelTest {
protected:
    void SetUp() override {
        resetNativeGammaLuts();
        lut = std::make_unique<Lut3DNodeArray>();
        initializeIdentityLut(*lut);
    }
    std::int32_t run(_T_E_INITIAL_CUBE_SIZE option = T_E_INITIAL_CUBE_5X5X5) {
        return Kest_VEDU_MultipleInterpolationAlgorithm(lut->data(), option, 0, false, stAPIColorPatchType{}, target,
                                                        target);
    }

    const _SMCClrInform target = srgbTarget(2.2);
    std::unique_ptr<Lut3DNodeArray> lut;
};

TEST_F(MultipleInterpolationRun, EveryFirstGridPointIsReadEvenWhenItIsAlreadyRight) {
    // The panel shows exactly what the model says: one reading per first-grid
    // point, nothing expected above 0.9, the LUT stays the identity.
    for (const std::int32_t option : {0, 1, 7}) {
        SCOPED_TRACE("cube option " + std::to_string(option));
        SetUp();
        usePanel([this](_SMCColorRGB code) { return colorOf(code, target); });
        ASSERT_EQ(run(static_cast<_T_E_INITIAL_CUBE_SIZE>(option)), 0);
        ASSERT_EQ(readings(), 125);
        int next = 0;
        for (const int r : kFiveLevels) {
            for (const int g : kFiveLevels) {
                for (const int b : kFiveLevels) EXPECT_TRUE(sameCode(shown()[next++], {r, g, b}));
            }
        }
        for (const S_3DLUT_NODE& node : *lut) {
            ASSERT_TRUE(sameCode(node.stOut, {node.nInR, node.nInG, node.nInB}));
            ASSERT_NEAR(node.dExpectedDeltaE, 0.0, 1e-9);
        }
        EXPECT_EQ(gnLevelOf3DLUTInitialPoints[8], 255) << "left holding the nine levels";
        TearDown();
    }
}

TEST_F(MultipleInterpolationRun, SecondGridPointsExpectedOffStartAgainFromThePanelCode) {
    // The panel shows gamma 2.4 where the target asks for 2.2, and its model
    // knows it. The first grid is corrected from the identity; in between, the
    // spacing-64 fill leaves 9-level points off, and those start again from the
    // model's code for their target colour.
    _SMCClrInform panel = target;
    panel.stDataSet.dGamma = 2.4;
    usePanel([panel](_SMCColorRGB code) { return colorOf(code, panel); });
    ASSERT_EQ(Kest_VEDU_MultipleInterpolationAlgorithm(lut->data(), T_E_INITIAL_CUBE_9X9X9, 0, false,
                                                       stAPIColorPatchType{}, panel, target),
              0);
    EXPECT_GT(readings(), 125);
    const auto deltaEOnThePanel = [&](const S_3DLUT_NODE& node) {
        return calculateDeltaE({node.nInR, node.nInG, node.nInB}, node.stOut, colorOf(node.stOut, panel), target,
                               target.stWhite);
    };
    int nineLevelPoints = 0;
    for (const S_3DLUT_NODE& node : *lut) {
        EXPECT_NEAR(node.dExpectedDeltaE, deltaEOnThePanel(node), 1e-9) << "the model is the panel";
        const auto onNineLevels = [](int code) { return code % 32 == 0 || code == 255; };
        if (!onNineLevels(node.nInR) || !onNineLevels(node.nInG) || !onNineLevels(node.nInB)) continue;
        ++nineLevelPoints;
        EXPECT_LT(deltaEOnThePanel(node), 1.0) << node.nInR << " " << node.nInG << " " << node.nInB;
    }
    EXPECT_EQ(nineLevelPoints, 729);
    // (96, 96, 96) lies between first-grid levels: its first reading is the model's code.
    _sMCColorXYZ wanted;
    RGB2XYZ(wanted, {96, 96, 96}, target);
    _SMCColorRGB start;
    XYZ2RGB(start, false, wanted, panel);
    EXPECT_NE(std::find_if(shown().begin(), shown().end(), [&](const _SMCColorRGB& c) { return sameCode(c, start); }),
              shown().end());
}

TEST_F(MultipleInterpolationRun, AFailedReadingEndsTheRunAndIsReported) {
    _SMCClrInform panel = target;
    panel.stDataSet.dGamma = 2.4;
    usePanel([panel](_SMCColorRGB code) { return colorOf(code, panel); });
    failReading(3);
    EXPECT_EQ(run(), -71);
    EXPECT_EQ(readings(), 3) << "no reading after the failed one";
    EXPECT_EQ(Kest_VEDU_MultipleInterpolationAlgorithm(nullptr, T_E_INITIAL_CUBE_5X5X5, 0, false, stAPIColorPatchType{},
                                                       target, target),
              -72);
}

}  // namespace
