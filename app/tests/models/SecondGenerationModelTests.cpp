/*
 * Pins the catalogue records of the second model generation from three sides. The first test
 * counts how often each value of a varying column occurs, the second checks which values occur
 * together in one record, and the third checks the values that all records of the generation
 * share. A fixture fetches the definitions anew for each test, and helpers turn lists, maps and
 * enums into text so that they compare as short strings. Counts alone would not notice two models
 * swapping values, which is why the second test repeats some columns.
 */
#include <gtest/gtest.h>


#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

using namespace testing_support;

// Joins the supported 1D LUT picture modes, in list order, with the default in parentheses. Modes
// 1, 9 and 4 with default 1 give "1,9,4(1)", so a reordered list or another default changes the
// text.
std::string lutPages(const Record& r)
{
    return describe(r.st1DLUTPictureModeInfo.list1DLUTSupportedPictureModes) + "(" +
           describe(r.st1DLUTPictureModeInfo.e1DLUTDefaultPictureMode) + ")";
}

class CatalogueSecondGeneration : public testing::Test {
protected:
    std::vector<Definition> definitions = definitionsOfGeneration(2);
};

// Tallies each column over the whole generation and compares the complete map, so a value that is
// new, gone or held by another number of models fails. The counts of each row add up to 18, one
// for each definition.
TEST_F(CatalogueSecondGeneration, EveryVaryingColumnTakesItsValuesAsOften)
{
    const ColumnCase cases[] = {
        {"release year", [](const Record& r) { return r.strMonitorReleaseDate; }, {{"2022", 16}, {"2023", 2}}},
        {"b3DLUTSupport", [](const Record& r) { return describe(r.b3DLUTSupport); }, {{"true", 7}, {"false", 11}}},
        {"duration tier",
         [](const Record& r) {
             // The times within each half are joined without a separator: 00:25:00 twice, a slash,
             // then 00:35:00 twice gives "00:25:0000:25:00/00:35:0000:35:00". The half after the
             // slash holds the times with a LUT profile.
             return r.strMaxSimpleCalibrationTime + r.strMax1DCalibrationTime + "/" +
                    r.strMaxSimpleCalibrationTimeWithLUTProfile + r.str1DMaxCalibrationTimeWithLUTProfile;
         },
         {{"00:25:0000:25:00/00:35:0000:35:00", 7}, {"00:30:0000:30:00/00:40:0000:40:00", 11}}},
        {"bDicomSupport", [](const Record& r) { return describe(r.bDicomSupport); }, {{"true", 2}, {"false", 16}}},
        {"bIsAutoSchedulerSupported", [](const Record& r) { return describe(r.bIsAutoSchedulerSupported); },
         {{"true", 2}, {"false", 16}}},
        {"reference sensor", [](const Record& r) { return describe(r.bIsSupportedMeasuredValueOfReferenceSensor); },
         {{"true", 4}, {"false", 14}}},
        {"default gamuts",
         [](const Record& r) {
             // The three gamut codes run together, so "141414" is code 14 three times and "333" is
             // code 3 three times. A model whose defaults differ from each other would add a new
             // key to the tally.
             return describe(r.stGamutInfo.e1DLUTDefaultGamut) + describe(r.stGamutInfo.e3DLUTDefaultGamut) +
                    describe(r.stGamutInfo.eHDRDefaultGamut);
         },
         {{"141414", 10}, {"333", 8}}},
        {"gamut list", [](const Record& r) { return describe(r.stGamutInfo.listSupportedProfiles); },
         {{"1,3,12,14,13,4", 7}, {"1,3,6,7,8,14,4", 5}, {"1,3,6,7,8,9,4", 4}, {"1,3,6,7,8,4", 2}}},
        {"brightness list", [](const Record& r) { return describe(r.stBrightnessInfo.listBrightness); },
         {{"40,60,80,100,120,140,160,180,200,1000", 7},
          {"80,120,160,180,200,1000", 7},
          {"140,180,200,300,400,1000", 2},
          {"250,300,400,500,600,1000", 2}}},
        {"default brightness", [](const Record& r) { return describe(r.stBrightnessInfo.iDefaultBrightness); },
         {{"100", 11}, {"180", 2}, {"500", 2}, {"0", 3}}},
        {"DICOM brightness list", [](const Record& r) { return describe(r.stBrightnessInfo.listDICOMBrightness); },
         {{"150,160,170,180,190,200", 16}, {"250,300,400,500", 2}}},
        {"1D LUT page", lutPages, {{"1,9,4(1)", 7}, {"12,13(12)", 11}}},
        {"DICOM page",
         [](const Record& r) {
             return describe(r.stDICOMPictureModeInfo.listDICOMSupportedPictureModes) + "(" +
                    describe(r.stDICOMPictureModeInfo.eDICOMDefaultPictureMode) + ")";
         },
         {{"(0)", 16}, {"12,13(12)", 2}}},
        {"picture-mode brightness", [](const Record& r) { return describe(r.mapPictureModeBrightness); },
         {{"4:100,9:100", 7}, {"12:180,13:180", 5}, {"12:100,13:100", 4}, {"12:500,13:500", 1}, {"12:400,13:400", 1}}},
    };
    // With another number of definitions the tallies below could not match, so the test stops here
    // instead of reporting every column.
    ASSERT_EQ(definitions.size(), 18u);
    for (const ColumnCase& column : cases) {
        SCOPED_TRACE(column.column);
        EXPECT_EQ(tally(definitions, column.value), column.expectedCounts);
    }
}

// Splits the 18 models into seven with 3D LUT support, two with DICOM support and nine with
// neither, and checks which values go with each family.
TEST_F(CatalogueSecondGeneration, ColumnsGoTogetherInThreeFamilies)
{
    int otherNine = 0;
    for (const Definition& definition : definitions) {
        const Record& r = definition.record;
        SCOPED_TRACE(std::string(definition.row->modelKey));
        // The 3D LUT page equals the 1D LUT page in every record, including those without 3D LUT
        // support.
        EXPECT_EQ(describe(r.st3DLUTPictureModeInfo.list3DLUTSupportedPictureModes) + "(" +
                      describe(r.st3DLUTPictureModeInfo.e3DLUTDefaultPictureMode) + ")",
                  lutPages(r));
        const std::string gamuts = describe(r.stGamutInfo.listSupportedProfiles);
        if (r.b3DLUTSupport) {
            EXPECT_EQ(r.strMax1DCalibrationTime, "00:25:00");
            EXPECT_EQ(lutPages(r), "1,9,4(1)");
            EXPECT_EQ(gamuts, "1,3,12,14,13,4");
            EXPECT_EQ(r.stGamutInfo.e1DLUTDefaultGamut, GAMUT_P3_D65);
            EXPECT_EQ(r.stBrightnessInfo.iDefaultBrightness, 100);
            EXPECT_EQ(r.mapPictureModeBrightness.count(PICTUREMODE_CALIBRATION), 0u);
        } else {
            // Together with the tallies above, this places both models with an automatic scheduler
            // and all four with a reference sensor among the seven that support 3D LUTs.
            EXPECT_FALSE(r.bIsAutoSchedulerSupported);
            EXPECT_FALSE(r.bIsSupportedMeasuredValueOfReferenceSensor);
            EXPECT_EQ(lutPages(r), "12,13(12)");
        }
        // These models also pass through the else branch above, since their gamut list differs
        // from the one required with 3D LUT support. Only the default brightness is checked here:
        // one picture-mode map in the tally holds 400, which is no model's default, so the two
        // need not agree.
        if (r.bDicomSupport) {
            EXPECT_EQ(gamuts, "1,3,6,7,8,4");
            EXPECT_EQ(r.stGamutInfo.e1DLUTDefaultGamut, GAMUT_SRGB);
            EXPECT_EQ(r.stBrightnessInfo.iDefaultBrightness, 500);
            EXPECT_EQ(describe(r.stBrightnessInfo.listDICOMBrightness), "250,300,400,500");
        }
        if (!r.b3DLUTSupport && !r.bDicomSupport) {
            ++otherNine;
            // The condition works one way: this list requires an sRGB default, while the other
            // gamut lists in this family are left open.
            if (gamuts == "1,3,6,7,8,9,4") {
                EXPECT_EQ(r.stGamutInfo.e1DLUTDefaultGamut, GAMUT_SRGB);
            }
            const int mapValue = r.mapPictureModeBrightness.at(PICTUREMODE_CALIBRATION_SLOT_1);
            const int defaultBrightness = r.stBrightnessInfo.iDefaultBrightness;
            // Two of the nine have a list starting at 140 and a map value of 180. Of the other
            // seven, the three with default 0 also map to 180 and the remaining four to 100. That
            // gives the five maps at 180 and four at 100 counted in the first test.
            if (r.stBrightnessInfo.listBrightness.front() == 140) {
                EXPECT_EQ(defaultBrightness, 180);
                EXPECT_EQ(mapValue, 180);
            } else {
                EXPECT_EQ(mapValue, defaultBrightness == 0 ? 180 : 100);
            }
        }
    }
    // Guards against the branch above being skipped: 18 less 7 less 2 leaves 9.
    EXPECT_EQ(otherNine, 9);
}

TEST_F(CatalogueSecondGeneration, TemplateHoldsItsHdrDataWithHdrOff)
{
    // Levels and knee points pair up by position: in the first row 400 goes with 100.0 and 1000
    // with 62.5. Each row starts at its own level, 400, 500 or 600, and shares the other four.
    const std::vector<HDRKneePointClipInfo> kneeRows{
        {{400, 1000, 2000, 4000, 10000}, {100.0f, 62.5f, 60.0f, 50.0f, 40.0f}},
        {{500, 1000, 2000, 4000, 10000}, {100.0f, 50.0f, 45.0f, 40.0f, 35.0f}},
        {{600, 1000, 2000, 4000, 10000}, {100.0f, 50.0f, 45.0f, 40.0f, 30.0f}},
    };
    for (const Definition& definition : definitions) {
        const Record& r = definition.record;
        SCOPED_TRACE(std::string(definition.row->modelKey));
        // The record carries no model ID of its own; the name in the trace comes from the
        // definition's row.
        EXPECT_TRUE(r.strModelID.empty());
        EXPECT_TRUE(r.bIsSelectPictureModeSupported && r.bIsScalerInternalPatternSupported);
        // Negating the chain of ors requires all five flags to be off, although the HDR lists and
        // knee rows below are filled.
        EXPECT_FALSE(r.bIsHDRCalibrationSupported || r.bIsPeakBrightnessSupported || r.bIsSelectKneePointSupported ||
                     r.bIsHDRHLGCalibrationSupported || r.bIs1DLUTwith3DLUTSupported);
        EXPECT_EQ(r.e3DLUTUIType, 2);
        EXPECT_EQ(r.eBackLightPanel, 31);
        EXPECT_EQ(r.strMaxAccurate3DCalibrationTime, "02:00:02");
        EXPECT_EQ(r.strHDRHLGCalibrationTime, "00:30:00");
        EXPECT_EQ(describe(r.stPeakBrightnessInfo.listNormalPeakBrightness), "1,2,3,4,5");
        EXPECT_TRUE(r.stPeakBrightnessInfo.listExtendedPeakBrightness.empty());
        // The values -1 and 256 each occur once in the text two lines down, so these lookups tie
        // the two names to keys 0 and 3.
        EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_NONE), -1);
        EXPECT_EQ(r.stPeakBrightnessInfo.dTargetPeakBrightness.at(PEAK_BRIGHTNESS_EXTENDED_NORMAL), 256);
        EXPECT_EQ(describe(r.stPeakBrightnessInfo.dTargetPeakBrightness), "0:-1,1:0,2:1,3:256,4:257,5:258");
        EXPECT_EQ(r.vectorKneeClipInfoHigh, kneeRows);
        EXPECT_EQ(r.vectorKneeClipInfoHigh[2].vectorLuminanceLevels.front(), 600);
        EXPECT_EQ(r.vectorKneeClipInfoHigh[2].vectorKneePoints.back(), 30.0f);
        EXPECT_EQ(describe(r.stMaxCLLInfo.listMaxCLLValues), "500,1000,2000,4000,10000");
        EXPECT_EQ(describe(r.stHDRPictureModeInfo.listHDRSupportedPictureModes), "5,6");
        EXPECT_EQ(r.stHDRPictureModeInfo.eHDRDefaultPictureMode, PICTUREMODE_HDR_P3_D65_PQ);
        EXPECT_TRUE(r.vectorGammaOptions.empty());
        EXPECT_EQ(r.nMaxPeakBrigntness, 0);
        EXPECT_EQ(r.eSupportedHDRFeature, 0);
    }
}

}  // namespace
}  // namespace app::models
