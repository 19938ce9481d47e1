/*
 * Checks how the hub reads a reserved calibration target from the preference file: absent when
 * there is no file or the dictionary is empty, otherwise filled in field by field. Fixtures are
 * copied in after the hub exists, so each result depends on the file as it stands at the call.
 */
#include "HubTestSupport.h"

namespace {

using ReservedTarget = HubTest;

TEST_F(ReservedTarget, IsAbsentWhenTheReservedDictionaryIsEmpty) {
    usePreferenceFixture("reserved-empty.plist");
    EXPECT_FALSE(m_hub->readCalibrationDataFromPreferenceFile().has_value());
}

// SetUp creates the folder but no file in it, so the read must cope with a missing file.
TEST_F(ReservedTarget, IsAbsentWithoutAPreferenceFile) {
    EXPECT_FALSE(m_hub->readCalibrationDataFromPreferenceFile().has_value());
}

TEST_F(ReservedTarget, IsReadForEveryCalibrationMode) {
    struct Case {
        const char* fixture;
        std::int32_t mode;
        std::int32_t gamut;
        std::int32_t pictureMode;
        std::int32_t lutMode;
        std::int32_t hdrOption;
        std::int32_t peakOption;
        float systemGamma;
        std::int32_t kneeCount;
    };
    // Only the fields that vary are listed; the values common to the fixtures are checked in the
    // loop. The two HDR rows differ only in their number of knee points.
    const Case cases[] = {
        {"reserved-dicom.plist", 1, 3, 9, 0, 0, 0, 0.0F, 0},
        {"reserved-1dlut.plist", 2, 3, 9, 0, 0, 0, 0.0F, 0},
        {"reserved-3dlut.plist", 3, 14, 4, 1, 0, 0, 0.0F, 0},
        {"reserved-hdr-five-knee-points.plist", 4, 13, 6, 0, 1, 3, 1.2F, 5},
        {"reserved-hdr-ten-knee-points.plist", 4, 13, 6, 0, 1, 3, 1.2F, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        usePreferenceFixture(c.fixture);
        const std::optional<MainViewData> target = m_hub->readCalibrationDataFromPreferenceFile();
        // Stops the test before an empty optional is dereferenced; the remaining fixtures are then
        // not tried.
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(target->brightness, 120);
        EXPECT_EQ(target->colorTemp, 6500);
        EXPECT_FLOAT_EQ(target->gamma, 2.2F);
        EXPECT_EQ(target->calibratorInfo, 18);
        EXPECT_TRUE(target->bDrawWhitePoint);
        EXPECT_DOUBLE_EQ(target->whitePoint.x, 0.3127);
        EXPECT_DOUBLE_EQ(target->targetCoords.GreenX2, 0.3);
        EXPECT_EQ(target->calibrationMode, c.mode);
        EXPECT_EQ(target->colorGamut, c.gamut);
        EXPECT_EQ(target->PictureMode, c.pictureMode);
        EXPECT_EQ(target->E_3DLUTMode, c.lutMode);
        EXPECT_EQ(target->iInputHDROption, c.hdrOption);
        EXPECT_EQ(target->iPeakBrightnessOption, c.peakOption);
        EXPECT_FLOAT_EQ(target->fSystemGamma, c.systemGamma);
        EXPECT_EQ(target->iNoOfKneePoints, c.kneeCount);
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) {
            // With five knee points, indexes 0 to 4 expect 0.1 to 0.5 and the rest expect 0.
            // Running to the maximum also proves that unused slots stay zero.
            const float expected = i < c.kneeCount ? 0.1F * static_cast<float>(i + 1) : 0.0F;
            EXPECT_NEAR(target->fKneePoints[i], expected, 1e-6) << "knee point " << i;
        }
    }
}

TEST_F(ReservedTarget, FollowsTheFileAsItChanges) {
    usePreferenceFixture("reserved-3dlut.plist");
    // Shows that a target was there first, so its absence below comes from the replaced file. The
    // same hub does both reads and must not hand back the earlier target.
    ASSERT_TRUE(m_hub->readCalibrationDataFromPreferenceFile().has_value());
    usePreferenceFixture("reserved-empty.plist");
    EXPECT_FALSE(m_hub->readCalibrationDataFromPreferenceFile().has_value());
}

}  // namespace
