/*
 * Calibration targets are MainViewData records that the hub and its callers hold through shared
 * pointers. Storing a current target also writes a derived 3D LUT option into the caller's own
 * record, so mode and model must be set first. The copy kept for several EDIDs is a separate
 * record that changes only when it is saved again.
 */
#include "HubTestSupport.h"

namespace {

using UIManagerTargets = HubTest;

TEST_F(UIManagerTargets, Derives3DLUTTargetOptionFromModeLutModeAndModel) {
    struct Case {
        std::int32_t calibrationMode;
        std::int32_t lutMode;
        const char* model;
        std::int32_t option;
    };
    // Only calibration mode 3 gives a nonzero option. LUT mode 1 then gives 2 and the other
    // values, -1 and 7 included, give 1; the combined LUT model adds 2, so {3, 1} becomes 4. A
    // model name missing from the catalogue counts as a plain one.
    const Case cases[] = {
        {3, 0, kPlainModel, 1},        {3, 1, kPlainModel, 2},        {3, 7, kPlainModel, 1},
        {3, -1, kPlainModel, 1},       {3, 0, kCombinedLutModel, 3},  {3, 1, kCombinedLutModel, 4},
        {3, 7, kCombinedLutModel, 3},  {2, 1, kCombinedLutModel, 0},  {4, 0, kPlainModel, 0},
        {0, 1, kPlainModel, 0},        {3, 1, "Unknown", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.calibrationMode << " lut " << c.lutMode << " " << c.model);
        m_engine->modelName = c.model;
        m_hub->updateCurrentCalibrationMode(c.calibrationMode);
        auto target = std::make_shared<MainViewData>();
        target->E_3DLUTMode = c.lutMode;
        // No row expects 99, so even the rows expecting 0 prove that the option was written.
        target->i3DLUTTargetOption = 99;
        m_hub->updateCurrentCalibrationData(target);
        EXPECT_EQ(target->i3DLUTTargetOption, c.option);
    }
}

TEST_F(UIManagerTargets, SharesTargetsWithTheScreensThatMadeThem) {
    auto screenTarget = std::make_shared<MainViewData>();
    m_hub->updateCurrentCalibrationData(screenTarget);
    screenTarget->brightness = 160;
    EXPECT_EQ(m_hub->readCurrentCalibrationData()->brightness, 160);

    // A screen that goes away leaves the hub a valid record.
    std::weak_ptr<MainViewData> watched = screenTarget;
    screenTarget.reset();
    // The local pointer is gone, so a live record means the hub owns a share of it.
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(m_hub->readCurrentCalibrationData()->brightness, 160);

    // Replacing it releases the old record: nothing leaks.
    m_hub->updateCurrentCalibrationData(std::make_shared<MainViewData>());
    EXPECT_TRUE(watched.expired());
}

TEST_F(UIManagerTargets, KeepsACopyForMonitorsWithSeveralEDIDs) {
    EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID(), nullptr);
    m_hub->SaveCalibrationDataMultiEDID();  // nothing current yet: nothing kept
    EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID(), nullptr);

    auto last = std::make_shared<MainViewData>();
    last->colorTemp = 5000;
    m_hub->updateLastCalibrationData(last);
    // With no saved copy, the last calibration data is returned, as the same object and not a
    // copy.
    EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID(), last);

    auto current = std::make_shared<MainViewData>();
    current->colorTemp = 6500;
    current->fKneePoints[9] = 0.9F;
    m_hub->updateCurrentCalibrationData(current);
    m_hub->SaveCalibrationDataMultiEDID();
    // Changed after the save, so the 6500 read below can only come from a separate copy.
    current->colorTemp = 7500;

    const auto kept = m_hub->ReadCalibrationDataMultiEDID();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, current);
    EXPECT_EQ(kept->colorTemp, 6500);
    EXPECT_EQ(kept->fKneePoints[9], 0.9F);

    // A second save writes into the record already kept, so a pointer obtained earlier sees 7500
    // without being fetched again.
    m_hub->SaveCalibrationDataMultiEDID();
    EXPECT_EQ(m_hub->ReadCalibrationDataMultiEDID(), kept);
    EXPECT_EQ(kept->colorTemp, 7500);
}

}  // namespace
