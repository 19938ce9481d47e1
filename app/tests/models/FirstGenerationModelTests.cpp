/*
 * Records built from first generation rows are checked from several sides. One test counts how
 * often each value of a varying column occurs, and another compares the remaining fields with a
 * reset record, so a field that starts to vary needs an entry in both. The other tests check which
 * values may occur together and where certain gamuts may stand in a list. The fixture builds the
 * definitions straight from the rows, without going through the registry.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

using namespace testing_support;

// Joins thirteen durations into one string, so that a whole timing profile can be counted and
// compared as a single value. The order has to match the profile constants below. The HDR times
// are left out, as they do not vary in this generation.
std::string sdrDurations(const Record& r)
{
    return r.strMaxSimpleCalibrationTime + " " + r.strMax1DCalibrationTime + " " + r.strMaxFast3DCalibrationTime +
           " " + r.strMaxAccurate3DCalibrationTime + " " + r.strMaxDICOMCalibrationTime + " " +
           r.strMaxValidationBasicTime + " " + r.strMaxValidationISO12646Time + " " +
           r.strMaxSimpleCalibrationTimeWithLUTProfile + " " + r.strMaxDICOMCalibrationTimeWithLUTProfile + " " +
           r.str1DMaxCalibrationTimeWithLUTProfile + " " + r.str3DMaxCalibrationTimeWithLUTProfile + " " +
           r.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile + " " + r.str3DLUTFastMaxCalibrationTimeWithLUTProfile;
}

// The four timing profiles, column by column as the profile table lists them.
const std::string kProfileA = "00:20:00 00:20:00 00:30:00 02:00:00 00:30:00 00:10:00 00:20:00 "
                              "00:30:00 00:40:00 00:30:00 02:10:00 02:10:00 00:40:00";
// Against profile A, simple and 1D calibration rise from 20 to 30 minutes and DICOM from 30 to 35.
// Their counterparts with a LUT profile stay ten minutes longer: 40, 45 and 40.
const std::string kProfileB = "00:30:00 00:30:00 00:30:00 02:00:00 00:35:00 00:10:00 00:20:00 "
                              "00:40:00 00:45:00 00:40:00 02:10:00 02:10:00 00:40:00";
// Differs from profile B only in simple and 1D calibration, which take 25 minutes, or 35 with a
// LUT profile.
const std::string kProfileC = "00:25:00 00:25:00 00:30:00 02:00:00 00:35:00 00:10:00 00:20:00 "
                              "00:35:00 00:45:00 00:35:00 02:10:00 02:10:00 00:40:00";
// Profile C with fast 3D calibration and both validation times five minutes longer. Accurate 3D is
// 02:00:02 here, and since profiles are compared as text, those two seconds count.
const std::string kProfileD = "00:25:00 00:25:00 00:35:00 02:00:02 00:35:00 00:15:00 00:25:00 "
                              "00:35:00 00:45:00 00:35:00 02:10:00 02:10:00 00:40:00";

class CatalogueFirstGeneration : public testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each one builds its own list and
    // cannot disturb another.
    std::vector<Definition> definitions = definitionsOfGeneration(1);
};

TEST_F(CatalogueFirstGeneration, EveryVaryingColumnTakesItsValuesAsOften)
{
    // The counts in each case add up to 50, one per definition. A definition that changes value
    // therefore shows up twice, as one count too low and another too high.
    const ColumnCase cases[] = {
        {"bDicomSupport", [](const Record& r) { return describe(r.bDicomSupport); }, {{"true", 19}, {"false", 31}}},
        {"brightness text boxes",
         [](const Record& r) {
             return describe(r.bIsEnableBrightnessTextBoxCalibrationTab) + "/" +
                    describe(r.bIsEnableBrightnessTextBoxDICOMTab);
         },
         {{"true/true", 1}, {"false/false", 49}}},
        {"timing profile", sdrDurations, {{kProfileA, 31}, {kProfileB, 17}, {kProfileC, 1}, {kProfileD, 1}}},
        {"e3DLUTUIType", [](const Record& r) { return describe(r.e3DLUTUIType); }, {{"1", 47}, {"0", 3}}},
        {"gamut list and 1D LUT default",
         [](const Record& r) {
             // The supported list comes before the bar in its stored order and the 1D default
             // after it. Order matters, as in "1,3,2,9,4|3", and "|3" is an empty list that still
             // has a default.
             return describe(r.stGamutInfo.listSupportedProfiles) + "|" + describe(r.stGamutInfo.e1DLUTDefaultGamut);
         },
         {{"1,3,6,7,8,4|3", 26},
          {"1,3,6,7,8,9,4|3", 9},
          {"1,3,6,7,8,9,4|9", 1},
          {"3|3", 9},
          {"1,2,3,4|2", 2},
          {"1,3,2,9,4|3", 1},
          {"1,3,6,7,8,5,4|5", 1},
          {"|3", 1}}},
        {"e3DLUTDefaultGamut", [](const Record& r) { return describe(r.stGamutInfo.e3DLUTDefaultGamut); },
         {{"3", 1}, {"0", 49}}},
        {"release year", [](const Record& r) { return r.strMonitorReleaseDate; },
         {{"2013", 6}, {"2015", 5}, {"2016", 2}, {"2017", 2}, {"2018", 4}, {"2019", 10}, {"2020", 5}, {"2021", 5},
          {"2022", 10}, {"2023", 1}}},
        {"eMonitorChipType", [](const Record& r) { return describe(r.eMonitorChipType); }, {{"1", 23}, {"2", 27}}},
        {"eCalibrationType", [](const Record& r) { return describe(r.eCalibrationType); }, {{"1", 9}, {"2", 41}}},
        {"eBackLightPanel", [](const Record& r) { return describe(r.eBackLightPanel); },
         {{"13", 11}, {"14", 3}, {"15", 3}, {"16", 2}, {"17", 1}, {"18", 1}, {"19", 2}, {"20", 2}, {"21", 1},
          {"24", 1}, {"25", 1}, {"26", 14}, {"27", 4}, {"28", 4}}},
        {"brightness list and default",
         [](const Record& r) {
             // Same layout: "80,120,160,180,200,1000|180" is a list of six values with a default
             // of 180.
             return describe(r.stBrightnessInfo.listBrightness) + "|" + describe(r.stBrightnessInfo.iDefaultBrightness);
         },
         {{"80,120,160,180,200,1000|180", 41},
          {"100,120,160,180,200,1000|180", 2},
          {"80,180,200,250,270,1000|180", 2},
          {"80,180,200,250,280,300,1000|180", 1},
          {"250,300,400,500,600,1000|500", 2},
          {"120,200,300,400,500,600,1000|500", 1},
          {"180,200,300,400,500,600,700,800,900,1000|600", 1}}},
        {"DICOM brightness list", [](const Record& r) { return describe(r.stBrightnessInfo.listDICOMBrightness); },
         {{"", 26},
          {"150,160,170,180,190,200", 16},
          {"250,300,400,500", 3},
          {"120,150,170,190,210,230,250,270", 2},
          {"120,150,170,190,210,230,250,270,300", 1},
          {"120,150,200,250,300,350,400,450,500", 1},
          {"200,300,400,500,600,700,800,850", 1}}},
    };
    ASSERT_EQ(definitions.size(), 50u);
    for (const ColumnCase& column : cases) {
        SCOPED_TRACE(column.column);
        // Comparing whole maps catches a value that is missing, one that is new, and one that
        // occurs a different number of times.
        EXPECT_EQ(tally(definitions, column.value), column.expectedCounts);
    }
}

TEST_F(CatalogueFirstGeneration, FieldsOutsideTheColumnsHoldTheTemplate)
{
    for (const Definition& definition : definitions) {
        SCOPED_TRACE(std::string(definition.row->modelKey));
        const Record& actual = definition.record;
        // A reset record with only the varying columns and the contrast choices carried over.
        Record expected;
        // Reset supplies the template. The fields copied over it are the ones the column test
        // counts, so copying them here loses no check.
        expected.Reset();
        expected.strMonitorReleaseDate = actual.strMonitorReleaseDate;
        expected.bDicomSupport = actual.bDicomSupport;
        expected.bIsEnableBrightnessTextBoxCalibrationTab = actual.bIsEnableBrightnessTextBoxCalibrationTab;
        expected.bIsEnableBrightnessTextBoxDICOMTab = actual.bIsEnableBrightnessTextBoxDICOMTab;
        expected.strMaxSimpleCalibrationTime = actual.strMaxSimpleCalibrationTime;
        expected.strMax1DCalibrationTime = actual.strMax1DCalibrationTime;
        expected.strMaxFast3DCalibrationTime = actual.strMaxFast3DCalibrationTime;
        expected.strMaxAccurate3DCalibrationTime = actual.strMaxAccurate3DCalibrationTime;
        expected.strMaxDICOMCalibrationTime = actual.strMaxDICOMCalibrationTime;
        expected.strMaxValidationBasicTime = actual.strMaxValidationBasicTime;
        expected.strMaxValidationISO12646Time = actual.strMaxValidationISO12646Time;
        expected.strMaxSimpleCalibrationTimeWithLUTProfile = actual.strMaxSimpleCalibrationTimeWithLUTProfile;
        expected.strMaxDICOMCalibrationTimeWithLUTProfile = actual.strMaxDICOMCalibrationTimeWithLUTProfile;
        expected.str1DMaxCalibrationTimeWithLUTProfile = actual.str1DMaxCalibrationTimeWithLUTProfile;
        expected.str3DMaxCalibrationTimeWithLUTProfile = actual.str3DMaxCalibrationTimeWithLUTProfile;
        expected.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile =
            actual.str3DLUTAccurateMaxCalibrationTimeWithLUTProfile;
        expected.str3DLUTFastMaxCalibrationTimeWithLUTProfile = actual.str3DLUTFastMaxCalibrationTimeWithLUTProfile;
        expected.eMonitorChipType = actual.eMonitorChipType;
        expected.eCalibrationType = actual.eCalibrationType;
        expected.eBackLightPanel = actual.eBackLightPanel;
        expected.e3DLUTUIType = actual.e3DLUTUIType;
        expected.stGamutInfo.listSupportedProfiles = actual.stGamutInfo.listSupportedProfiles;
        expected.stGamutInfo.e1DLUTDefaultGamut = actual.stGamutInfo.e1DLUTDefaultGamut;
        expected.stGamutInfo.e3DLUTDefaultGamut = actual.stGamutInfo.e3DLUTDefaultGamut;
        // The whole brightness structure is copied, so this comparison says nothing about it; its
        // lists and default are counted in the column test.
        expected.stBrightnessInfo = actual.stBrightnessInfo;
        // Both contrast members are spelled out instead of copied from the actual record, so the
        // comparison does check them.
        expected.stContrastRatioInfo.listContrastRatio = {
            CONTRAST_RATIO_MAXIMUM, CONTRAST_RATIO_1000, CONTRAST_RATIO_500, CONTRAST_RATIO_400,
            CONTRAST_RATIO_300,     CONTRAST_RATIO_200,  CONTRAST_RATIO_100, CONTRAST_RATIO_MANUAL};
        expected.stContrastRatioInfo.dWhiteContrastRatio = {
            {CONTRAST_RATIO_MAXIMUM, 0}, {CONTRAST_RATIO_1000, 1000}, {CONTRAST_RATIO_500, 500},
            {CONTRAST_RATIO_400, 400},   {CONTRAST_RATIO_300, 300},   {CONTRAST_RATIO_200, 200},
            {CONTRAST_RATIO_100, 100},   {CONTRAST_RATIO_MANUAL, 0}};
        // A field that is not set above and differs from its reset value fails here, which is how
        // a newly varying column is noticed.
        EXPECT_EQ(actual, expected);
        // The expected record takes its HDR times from Reset, so equality alone would follow a
        // change made there. The literal text pins the value.
        EXPECT_EQ(actual.strHDRPQCalibrationTime, "00:00:00");
        EXPECT_EQ(actual.strHDRHLGCalibrationTimeWithLUTProfile, "00:00:00");
    }
}

TEST_F(CatalogueFirstGeneration, StatedCombinationsHold)
{
    int calibrationTypeOneSrgbOnly = 0;
    int otherSrgbOnly = 0;
    int profileBWithDicom = 0;
    for (const Definition& definition : definitions) {
        const Record& r = definition.record;
        SCOPED_TRACE(std::string(definition.row->modelKey));
        const std::string gamuts = describe(r.stGamutInfo.listSupportedProfiles);
        // Calibration type 1 implies chip type 1 and profile A, but not the reverse: the column
        // counts give 9 definitions of that type against 23 with the chip and 31 with the profile.
        if (r.eCalibrationType == 1) {
            EXPECT_EQ(r.eMonitorChipType, 1);
            EXPECT_EQ(sdrDurations(r), kProfileA);
            calibrationTypeOneSrgbOnly += gamuts == "3" ? 1 : 0;
            // Within this type, an empty gamut list is accepted only for a row identified by a
            // product line name.
            if (gamuts.empty()) {
                EXPECT_EQ(definition.row->identification.kind, ModelIdentificationKind::ProductLineName);
            }
        } else if (gamuts == "3") {
            ++otherSrgbOnly;
        }
        // Profile B implies chip type 2, calibration type 2 and panel 26 or 27. DICOM support is
        // counted instead of required, because just one of the 17 has it.
        if (sdrDurations(r) == kProfileB) {
            EXPECT_EQ(r.eMonitorChipType, 2);
            EXPECT_EQ(r.eCalibrationType, 2);
            EXPECT_TRUE(r.eBackLightPanel == 26 || r.eBackLightPanel == 27);
            profileBWithDicom += r.bDicomSupport ? 1 : 0;
        }
        const auto& brightness = r.stBrightnessInfo.listBrightness;
        // The list must end with 1000, and the default must be one of its entries. In
        // "80,120,160,180,200,1000|180" the default is the fourth.
        EXPECT_EQ(brightness.back(), 1000);
        EXPECT_NE(std::find(brightness.begin(), brightness.end(), r.stBrightnessInfo.iDefaultBrightness),
                  brightness.end());
        const auto& list = r.stGamutInfo.listSupportedProfiles;
        // An empty list cannot contain its default, so the record counted as "|3" is left out of
        // this check.
        if (!list.empty()) {
            EXPECT_NE(std::find(list.begin(), list.end(), r.stGamutInfo.e1DLUTDefaultGamut), list.end());
        }
        // The rule runs one way. The column counts give 19 definitions with DICOM support but 24
        // with a nonempty list, so five carry a list without the support.
        if (r.bDicomSupport) {
            EXPECT_FALSE(r.stBrightnessInfo.listDICOMBrightness.empty());
        }
        // Also one way: three definitions have this UI type, while six date from 2013.
        if (r.e3DLUTUIType == 0) {
            EXPECT_EQ(r.strMonitorReleaseDate, "2013");
        }
        // Here the rule runs both ways. A key with a bracket must have the text box and sRGB as
        // its 3D default, and a key without one must have neither, matching the 1 and 49 in the
        // column counts.
        const bool isParenthesisedKey = definition.row->modelKey.find('(') != std::string_view::npos;
        EXPECT_EQ(r.bIsEnableBrightnessTextBoxCalibrationTab, isParenthesisedKey);
        EXPECT_EQ(r.stGamutInfo.e3DLUTDefaultGamut, isParenthesisedKey ? GAMUT_SRGB : GAMUT_NONE);
    }
    // Together with the one below, this accounts for the nine records counted as "3|3".
    EXPECT_EQ(calibrationTypeOneSrgbOnly, 8);
    EXPECT_EQ(otherSrgbOnly, 1);
    EXPECT_EQ(profileBWithDicom, 1);
}

// Restricts only where the two values may stand: a list without them passes, and so does an empty
// one. Neither can occur twice in a list, since its second place would break the rule.
TEST_F(CatalogueFirstGeneration, GamutListsStartWithNativeAndEndWithManual)
{
    for (const Definition& definition : definitions) {
        const auto& list = definition.record.stGamutInfo.listSupportedProfiles;
        SCOPED_TRACE(std::string(definition.row->modelKey));
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == GAMUT_MANUAL) {
                // The subtraction cannot wrap below zero, because the loop body runs only when the
                // list has an entry.
                EXPECT_EQ(i, list.size() - 1);
            }
            if (list[i] == GAMUT_NATIVE) {
                EXPECT_EQ(i, 0u);
            }
        }
    }
}

}  // namespace
}  // namespace app::models
