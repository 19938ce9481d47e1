/*
 * Pins the catalogue records of the third model generation. One test joins the varying columns of
 * a record into a single text and counts the combinations; the other walks the same definitions
 * and checks values that all of them share. The fixture supplies the definitions, and the shared
 * helpers turn lists, maps and enums into text.
 */
#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

using namespace testing_support;

class CatalogueThirdGeneration : public testing::Test {
protected:
    std::vector<Definition> definitions = definitionsOfGeneration(3);
};

TEST_F(CatalogueThirdGeneration, VaryingColumnsFormTwoFamilies)
{
    ASSERT_EQ(definitions.size(), 7u);
    // Puts four columns into one key, so the tally checks which values occur together and not just
    // how often each occurs.
    const auto family = [](const Record& r) {
        return r.strMonitorReleaseDate + " peak=" + describe(r.bIsPeakBrightnessSupported) +
               " sensor=" + describe(r.bIsSupportedMeasuredValueOfReferenceSensor) +
               " backlight=" + describe(r.eBackLightPanel);
    };
    // Four single models from 2021 and three alike from 2022 make up the seven definitions. Peak
    // brightness is supported by the 2021 models alone.
    const std::map<std::string, int> expected{
        {"2021 peak=true sensor=false backlight=30", 1}, {"2021 peak=true sensor=false backlight=31", 1},
        {"2021 peak=true sensor=true backlight=32", 1},  {"2021 peak=true sensor=true backlight=33", 1},
        {"2022 peak=false sensor=false backlight=31", 3},
    };
    EXPECT_EQ(tally(definitions, family), expected);
}

TEST_F(CatalogueThirdGeneration, TemplateEnablesHdrWithKneePoints)
{
    for (const Definition& definition : definitions) {
        const Record& r = definition.record;
        SCOPED_TRACE(std::string(definition.row->modelKey));
        EXPECT_TRUE(r.strModelID.empty());
        EXPECT_FALSE(r.bDicomSupport);
        // Each joined expectation needs all its flags, and a failure names the model through the
        // trace but not the flag.
        EXPECT_TRUE(r.b3DLUTSupport && r.bIsHDRCalibrationSupported && r.bIsSelectKneePointSupported &&
                    r.bIsAutoSchedulerSupported);
        EXPECT_TRUE(r.bIsGammaSelectionSupportedInCalibrationTab && r.bGammaSelectionSupportedIn3DLUTTab);
        EXPECT_TRUE(r.bIsEnableWhitepointTextBoxCalibrationTab && r.bIsEnableWhitepointTextBox3DLUTTab);
        EXPECT_FALSE(r.bIsEnableWhitepointTextBoxHDRTab || r.bIsHDRHLGCalibrationSupported);
        EXPECT_EQ(describe(r.vectorGammaOptions), "0,1,2");
        EXPECT_EQ(describe(r.stGamutInfo.listSupportedProfiles), "1,3,12,14,2,13,4");
        // Position 4 of the list above holds code 2, which ties that number to the Adobe RGB name.
        EXPECT_EQ(r.stGamutInfo.listSupportedProfiles[4], GAMUT_ADOBE_RGB);
        EXPECT_EQ(r.stGamutInfo.eHDRDefaultGamut, GAMUT_P3_D65);
        EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_EXTENDED_NORMAL), 400);
        EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_EXTENDED_VERY_HIGH), 600);
        EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_NONE), 0);
        EXPECT_EQ(describe(r.stPeakBrightnessInfo.listNormalPeakBrightness), "1,2,3,4,5");
        EXPECT_TRUE(r.stPeakBrightnessInfo.listExtendedPeakBrightness.empty());
        EXPECT_EQ(describe(r.mapPictureModeBrightness), "4:48,8:160,9:80,10:100,11:100");
        // The picture-mode page below lists six modes, 1, 4, 8, 9, 10 and 11, while the brightness
        // map has keys for the last five.
        EXPECT_EQ(r.mapPictureModeBrightness.count(PICTUREMODE_CALIBRATION), 0u);
        // Rows 0 and 2 are indexed next, so a shorter list has to end the test first.
        ASSERT_EQ(r.vectorKneeClipInfoHigh.size(), 3u);
        EXPECT_EQ(r.vectorKneeClipInfoHigh[0].vectorKneePoints.back(), 40.0f);
        EXPECT_EQ(r.vectorKneeClipInfoHigh[2].vectorLuminanceLevels.front(), 600);
        // Equals the extended normal target and not the higher 600. It holds for all seven models,
        // including the three without peak brightness support.
        EXPECT_EQ(r.nMaxPeakBrigntness, 400);
        EXPECT_EQ(r.fSystemGamma, 100.0f);
        EXPECT_EQ(r.eSupportedHDRFeature, 3);
        EXPECT_TRUE(r.stBrightnessInfo.listDICOMBrightness.empty());
        EXPECT_TRUE(r.stDICOMPictureModeInfo.listDICOMSupportedPictureModes.empty());
        EXPECT_EQ(r.stDICOMPictureModeInfo.eDICOMDefaultPictureMode, PICTUREMODE_NONE);
        EXPECT_TRUE(r.stMaxCLLInfo.listMaxCLLValues.empty());
        EXPECT_EQ(describe(r.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes), "1,4,8,9,10,11");
        // Comparing the two lists directly carries the order checked above over to the 3D LUT
        // page.
        EXPECT_EQ(r.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes,
                  r.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes);
        EXPECT_EQ(r.strHDRPQCalibrationTimeWithLUTProfile, "00:55:00");
        EXPECT_EQ(r.strMax1DCalibrationTime, "00:25:00");
        EXPECT_EQ(r.stBrightnessInfo.iDefaultBrightness, 100);
    }
}

}  // namespace
}  // namespace app::models
