/*
 * Hub state is written through its setters and read back through its getters, while fields of the
 * engine object are set directly to steer what the hub answers. The HubTest fixture supplies both
 * objects as m_hub and m_engine. Menu types depend on the order of earlier calls and on the
 * engine's pending picture mode flags, so those tests run their steps in a fixed sequence. Monitor
 * lookups follow the engine's model name at the time of the call, while the cached record waits
 * for an explicit refresh.
 */
#include "HubTestSupport.h"

namespace {

using UIManagerState = HubTest;

TEST_F(UIManagerState, StartsWithTheSpecifiedState) {
    EXPECT_EQ(m_hub->readCurrentCalibrationMode(), 0);
    EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), 0);
    EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), 0);
    EXPECT_EQ(m_hub->getCurrentUIState(), 0);
    EXPECT_FALSE(m_hub->readCalibratedProfileSavedState());
    EXPECT_FALSE(m_hub->readPellWindowManuallyClosed());
    EXPECT_FALSE(m_hub->getShouldBlockAutoCalibration());
    EXPECT_FALSE(m_hub->readIsAutoAppRequest());
    // The count is already one before this test has made any call of its own.
    EXPECT_EQ(m_hub->autoSchedulerCallCount(), 1);
    EXPECT_EQ(m_hub->readCalibratedProfileName(), "");
    EXPECT_EQ(m_hub->readAutoRunResultDictionary(), nullptr);
    EXPECT_EQ(m_hub->readCurrentCalibrationData(), nullptr);
    EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID(), nullptr);
    EXPECT_FALSE(m_hub->readBrightnessRange().has_value());
    // Unlike the calibration records above, the validation result object exists from the start.
    EXPECT_NE(m_hub->m_ptrObjValidationResult(), nullptr);
    EXPECT_GT(m_hub->readProfileManager().gamutCount(), 0U);
}

TEST_F(UIManagerState, MovesTheCurrentMenuTypeIntoThePreviousOne) {
    struct Step {
        std::int64_t chosen;
        std::int64_t current;
        std::int64_t previous;
    };
    // The third step repeats 4 to show that an unchanged choice still shifts: after {4, 4, 2} the
    // previous type becomes 4 as well. The next step, 1, then leaves 4 behind it.
    const Step steps[] = {{2, 2, 0}, {4, 4, 2}, {4, 4, 4}, {1, 1, 4}};
    for (const Step& step : steps) {
        m_hub->setCurrentCalibrationMenuType(step.chosen);
        EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), step.current) << step.chosen;
        EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), step.previous) << step.chosen;
    }
}

TEST_F(UIManagerState, AnswersTheSavedMenuTypeWhileAPictureModeChangeIsPending) {
    m_engine->savedMenuType = 3;
    for (bool afterCalibration : {true, false}) {
        SCOPED_TRACE(afterCalibration ? "after calibration" : "after validation");
        // These two calls leave current 1 and previous 0 in both passes, which wipes out the 3
        // stored by the pass before.
        m_hub->setCurrentCalibrationMenuType(0);
        m_hub->setCurrentCalibrationMenuType(1);
        // One flag is set per pass, so each is shown to be enough without the other.
        m_engine->pictureModeChangeAfterCalibration = afterCalibration;
        m_engine->pictureModeChangeAfterValidation = !afterCalibration;
        // With no change pending this would read back as 5 and 1. The pending flag makes both
        // reads give the engine's saved 3 instead.
        m_hub->setCurrentCalibrationMenuType(5);
        EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), 3);
        EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), 3);
        // The read stored the saved menu type.
        m_engine->pictureModeChangeAfterCalibration = false;
        m_engine->pictureModeChangeAfterValidation = false;
        EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), 3);
        EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), 3);
    }
}

TEST_F(UIManagerState, KeepsItsFlagsAndRecords) {
    m_hub->updateCalibratedProfileSavedState(true);
    m_hub->updateShouldBlockAutoCalibration(true);
    m_hub->updateIsAutoAppRequest(true);
    m_hub->updateCalibratedProfileName("LV27A 2026-12-17");
    m_hub->updateCurrentCalibrationMode(3);
    m_hub->setCurrentUIState(9);
    m_hub->updateBrightnessRange(BrightnessRangeInfo{true, 80, 350});
    EXPECT_TRUE(m_hub->readCalibratedProfileSavedState());
    EXPECT_TRUE(m_hub->getShouldBlockAutoCalibration());
    EXPECT_TRUE(m_hub->readIsAutoAppRequest());
    EXPECT_EQ(m_hub->readCalibratedProfileName(), "LV27A 2026-12-17");
    EXPECT_EQ(m_hub->readCurrentCalibrationMode(), 3);
    EXPECT_EQ(m_hub->getCurrentUIState(), 9);
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(m_hub->readBrightnessRange().has_value());
    EXPECT_EQ(m_hub->readBrightnessRange()->unBrightnessMaxValue, 350);
}

TEST_F(UIManagerState, FindsTheConnectedModelInTheCatalogue) {
    // Without an engine the hub answers a default record and the display ID 0xFFFFFFFF. The engine
    // has to be put back afterwards, since the later steps steer the hub through it.
    m_hub->setEngineFacade(nullptr);
    EXPECT_EQ(m_hub->getCurrentMonitorProfileInfo(), app::models::T_S_MONITOR_MODEL_INFORMATION{});
    EXPECT_EQ(m_hub->readCurrentWindowDisplayID(), 0xFFFFFFFFU);
    m_hub->setEngineFacade(m_engine);

    m_engine->modelName.reset();
    EXPECT_EQ(m_hub->getCurrentMonitorProfileInfo(), app::models::T_S_MONITOR_MODEL_INFORMATION{});
    m_engine->modelName = "Unknown";
    EXPECT_EQ(m_hub->getCurrentMonitorProfileInfo(), app::models::T_S_MONITOR_MODEL_INFORMATION{});
    m_engine->modelName = "test-1d3d";
    EXPECT_FALSE(m_hub->getCurrentMonitorProfileInfo().bIs1DLUTwith3DLUTSupported);

    m_engine->modelName = kCombinedLutModel;
    m_engine->displayId = 42;
    // The lookup runs afresh for the engine's present model name and leaves the cached record
    // alone, as the check below shows.
    EXPECT_TRUE(m_hub->getCurrentMonitorProfileInfo().bIs1DLUTwith3DLUTSupported);
    EXPECT_EQ(m_hub->readCurrentWindowDisplayID(), 42U);
    // The cached record changes only when asked to.
    EXPECT_FALSE(m_hub->cachedMonitorProfileInfo().bIs1DLUTwith3DLUTSupported);
    // Despite its name, this call is what refreshes the cached record.
    m_hub->readCurrentMonitorProfileInfo();
    EXPECT_TRUE(m_hub->cachedMonitorProfileInfo().bIs1DLUTwith3DLUTSupported);
    EXPECT_EQ(m_hub->gamutInfo().e3DLUTDefaultGamut, app::models::GAMUT_P3_D65);
}

}  // namespace
