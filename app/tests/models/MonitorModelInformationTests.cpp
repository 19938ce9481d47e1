/*
 * Pins the value behaviour of the model record: what a default record holds, which fields Reset
 * restores and which it keeps, and that a copy shares nothing with its source. Two helpers support
 * this. One lists the durations with a common default, and the other builds a record whose fields
 * are moved away from their defaults. A field that is added to the record should be added to the
 * helpers too, or the reset test cannot notice that Reset leaves it out.
 */
#include <gtest/gtest.h>

#include "models/MonitorModelInformation.h"

namespace app::models {
namespace {

// The sixteen durations that default to "00:00:00" (all but the simple calibration time).
std::vector<std::string*> zeroDefaultDurations(T_S_MONITOR_MODEL_INFORMATION& record)
{
    // The pointers lead into the caller's record, so a caller can read or write the durations in
    // one loop, but only while that record exists.
    return {&record.strMax1DCalibrationTime, &record.strMaxFast3DCalibrationTime,
            &record.strMaxAccurate3DCalibrationTime, &record.strMaxDICOMCalibrationTime,
            &record.strMaxValidationBasicTime, &record.strMaxValidationISO12646Time, &record.strHDRPQCalibrationTime,
            &record.strHDRHLGCalibrationTime, &record.strHDRPQCalibrationTimeWithLUTProfile,
            &record.strHDRHLGCalibrationTimeWithLUTProfile, &record.strMaxSimpleCalibrationTimeWithLUTProfile,
            &record.strMaxDICOMCalibrationTimeWithLUTProfile, &record.str1DMaxCalibrationTimeWithLUTProfile,
            &record.str3DMaxCalibrationTimeWithLUTProfile, &record.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile,
            &record.str3DLUTFastMaxCalibrationTimeWithLUTProfile};
}

// Every field away from its default, so a reset shows which fields it touches.
T_S_MONITOR_MODEL_INFORMATION recordWithEveryFieldSet()
{
    // The values need not make sense as a real monitor. What counts is that each differs from the
    // default, because a field still at its default looks the same before and after a reset.
    T_S_MONITOR_MODEL_INFORMATION record;
    record.strModelID = "id";
    record.strMonitorReleaseDate = "2020";
    // The flags are listed by hand. One that is left out stays false, and the reset test would
    // then pass whether or not Reset clears it.
    for (bool* flag :
         {&record.bDicomSupport, &record.b3DLUTSupport, &record.bIsSelectPictureModeSupported,
          &record.bIsScalerInternalPatternSupported, &record.bIsHDRCalibrationSupported,
          &record.bIsPeakBrightnessSupported, &record.bIsGammaSelectionSupportedInCalibrationTab,
          &record.bGammaSelectionSupportedIn3DLUTTab, &record.bIs1DLUTwith3DLUTSupported,
          &record.bIsAutoSchedulerSupported, &record.bIsHDRHLGCalibrationSupported,
          &record.bIsEnableBrightnessTextBoxCalibrationTab, &record.bIsEnableBrightnessTextBoxDICOMTab,
          &record.bIsEnableBrightnessTextBox3DLUTTab, &record.bIsEnableWhitepointTextBoxCalibrationTab,
          &record.bIsEnableWhitepointTextBox3DLUTTab, &record.bIsEnableWhitepointTextBoxDICOMTab,
          &record.bIsEnableWhitepointTextBoxHDRTab, &record.bIsSupportedMeasuredValueOfReferenceSensor,
          &record.bIsEnablebContrastRatioSelectionCalibrationTab, &record.bIsEnablebContrastRatioSelection3DLUTTab,
          &record.bIsEnablebContrastRatioSelectionDICOMTab, &record.bIsEnablebContrastRatioSelectionHDRTab,
          &record.bIsSelectKneePointSupported}) {
        *flag = true;
    }
    // Set apart from the loop because this duration defaults to an empty text, not to "00:00:00",
    // and so is not in the helper's list.
    record.strMaxSimpleCalibrationTime = "01:02:03";
    for (std::string* duration : zeroDefaultDurations(record)) {
        *duration = "01:02:03";
    }
    record.eMonitorChipType = 1;
    record.eCalibrationType = 2;
    // The default here is 34 and not zero, so any value other than 34 will do.
    record.eBackLightPanel = 13;
    record.eColorPatchPosition = 4;
    record.eInputHDROption = 5;
    record.e3DLUTUIType = 2;
    // The braces fill the members of these structs by position. Reordering the members would
    // change what is set here, possibly without a compile error.
    record.stGamutInfo = {{GAMUT_SRGB}, GAMUT_SRGB, GAMUT_P3_D65, GAMUT_BT2020};
    record.stContrastRatioInfo = {{CONTRAST_RATIO_1000}, {{CONTRAST_RATIO_1000, 1000}}};
    record.stBrightnessInfo = {{120, 1000}, {150}, 120};
    record.stPeakBrightnessInfo = {{PEAK_BRIGHTNESS_NORMAL}, {PEAK_BRIGHTNESS_EXTENDED_HIGH},
                                   {{PEAK_BRIGHTNESS_NORMAL, 400}}};
    record.st1DLUTPictureModeInfo = {{PICTUREMODE_SRGB}, PICTUREMODE_SRGB};
    record.stDICOMPictureModeInfo = {{PICTUREMODE_CALIBRATION_SLOT_1}, PICTUREMODE_CALIBRATION_SLOT_1};
    record.st3DLUTPictureModeInfo = {{PICTUREMODE_P3_D65}, PICTUREMODE_P3_D65};
    record.stHDRPictureModeInfo = {{PICTUREMODE_HDR_P3_D65_PQ}, PICTUREMODE_HDR_P3_D65_PQ};
    record.stMaxCLLInfo = {{1000}};
    // One knee entry with two vectors of two values each. The copy test later changes the second
    // value of the second vector, 62.5.
    record.vectorKneeClipInfoHigh = {{{400, 1000}, {100.0f, 62.5f}}};
    record.vectorGammaOptions = {GAMMA_OPTION_BT1886};
    record.iPanelValue = 7;
    record.fSystemGamma = 100.0f;
    record.nMaxPeakBrigntness = 400;
    record.eSupportedHDRFeature = 3;
    record.mapPictureModeBrightness = {{PICTUREMODE_SRGB, 80}};
    return record;
}

// Other code may rely on these starting values, and two of them are easy to get wrong: the simple
// calibration time is empty while the other durations are "00:00:00", and the backlight panel
// starts at 34.
TEST(CatalogueRecord, DefaultConstructionGivesTheEmptyCapabilities)
{
    T_S_MONITOR_MODEL_INFORMATION record;
    EXPECT_TRUE(record.strModelID.empty());
    EXPECT_TRUE(record.strMonitorReleaseDate.empty());
    EXPECT_FALSE(record.bDicomSupport);
    EXPECT_FALSE(record.bIsSupportedMeasuredValueOfReferenceSensor);
    EXPECT_FALSE(record.bIsSelectKneePointSupported);
    EXPECT_EQ(record.strMaxSimpleCalibrationTime, "");
    for (const std::string* duration : zeroDefaultDurations(record)) {
        EXPECT_EQ(*duration, "00:00:00");
    }
    EXPECT_EQ(record.eBackLightPanel, 34);
    EXPECT_EQ(record.eMonitorChipType, 0);
    EXPECT_EQ(record.e3DLUTUIType, 0);
    EXPECT_EQ(record.eSupportedHDRFeature, 0);
    EXPECT_EQ(record.stGamutInfo, T_S_MODEL_GAMUT_INFO{});
    EXPECT_TRUE(record.stContrastRatioInfo.dWhiteContrastRatio.empty());
    EXPECT_TRUE(record.vectorKneeClipInfoHigh.empty());
    EXPECT_TRUE(record.mapPictureModeBrightness.empty());
    EXPECT_EQ(record.fSystemGamma, 0.0f);
    EXPECT_EQ(record.nMaxPeakBrigntness, 0);
}

// Reset is not the same as assigning a default record: ten fields survive it. The test first
// checks those ten one by one, so that a failure names the field, and then compares the whole
// record, which covers everything else.
TEST(CatalogueRecord, ResetSetsItsFieldsAndLeavesTheOthers)
{
    T_S_MONITOR_MODEL_INFORMATION record = recordWithEveryFieldSet();
    // Has to be taken before Reset, since it is the source of the values that should survive.
    const T_S_MONITOR_MODEL_INFORMATION before = record;
    record.Reset();

    // What the reset leaves alone keeps its value.
    EXPECT_TRUE(record.bIsSupportedMeasuredValueOfReferenceSensor);
    EXPECT_EQ(record.strMaxSimpleCalibrationTime, "01:02:03");
    EXPECT_EQ(record.strHDRPQCalibrationTime, "01:02:03");
    EXPECT_EQ(record.strHDRHLGCalibrationTime, "01:02:03");
    EXPECT_EQ(record.strHDRPQCalibrationTimeWithLUTProfile, "01:02:03");
    EXPECT_EQ(record.strHDRHLGCalibrationTimeWithLUTProfile, "01:02:03");
    EXPECT_EQ(record.stPeakBrightnessInfo, before.stPeakBrightnessInfo);
    EXPECT_EQ(record.vectorKneeClipInfoHigh, before.vectorKneeClipInfoHigh);
    EXPECT_EQ(record.vectorGammaOptions, before.vectorGammaOptions);
    EXPECT_EQ(record.mapPictureModeBrightness, before.mapPictureModeBrightness);

    // Everything else takes its reset value: compare with a default record that
    // carries the untouched fields over.
    T_S_MONITOR_MODEL_INFORMATION expected;
    // The same ten fields as above are carried over: one flag, five durations and four structured
    // fields. If Reset is changed to clear or keep another field, both lists have to follow.
    expected.bIsSupportedMeasuredValueOfReferenceSensor = true;
    expected.strMaxSimpleCalibrationTime = "01:02:03";
    expected.strHDRPQCalibrationTime = "01:02:03";
    expected.strHDRHLGCalibrationTime = "01:02:03";
    expected.strHDRPQCalibrationTimeWithLUTProfile = "01:02:03";
    expected.strHDRHLGCalibrationTimeWithLUTProfile = "01:02:03";
    expected.stPeakBrightnessInfo = before.stPeakBrightnessInfo;
    expected.vectorKneeClipInfoHigh = before.vectorKneeClipInfoHigh;
    expected.vectorGammaOptions = before.vectorGammaOptions;
    expected.mapPictureModeBrightness = before.mapPictureModeBrightness;
    // This catches a field that Reset forgets. It would still hold the value from the helper, such
    // as 7 for iPanelValue, where the default record holds its own starting value.
    EXPECT_EQ(record, expected);
}

// Changes a list, a vector nested inside a vector, a map and a string in the copy. Each of them
// would show through in the original if the two records shared storage.
TEST(CatalogueRecord, ChangingACopyLeavesTheOriginal)
{
    const T_S_MONITOR_MODEL_INFORMATION original = recordWithEveryFieldSet();
    T_S_MONITOR_MODEL_INFORMATION copy = original;
    EXPECT_EQ(copy, original);

    copy.stGamutInfo.listSupportedProfiles.push_back(GAMUT_MANUAL);
    // The deepest level of the record: copying only the outer vector's handle would let this write
    // reach the original.
    copy.vectorKneeClipInfoHigh[0].vectorKneePoints[1] = 50.0f;
    copy.mapPictureModeBrightness[PICTUREMODE_SRGB] = 120;
    copy.strMonitorReleaseDate = "2024";

    EXPECT_EQ(original.stGamutInfo.listSupportedProfiles, std::vector<T_E_GAMUT_TYPE>{GAMUT_SRGB});
    EXPECT_EQ(original.vectorKneeClipInfoHigh[0].vectorKneePoints[1], 62.5f);
    EXPECT_EQ(original.mapPictureModeBrightness.at(PICTUREMODE_SRGB), 80);
    EXPECT_EQ(original.strMonitorReleaseDate, "2020");
    // Confirms that the changes really took effect in the copy, as the checks above would also
    // pass if nothing had been written.
    EXPECT_NE(copy, original);
}

}  // namespace
}  // namespace app::models
