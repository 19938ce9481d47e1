/*
 * Checks how parseJSON turns JSON text into records and how synchronizeJSONID renumbers a list.
 * Most cases are rows of one table, run by a single parameterised test that parses each text into
 * a list already holding a record. In the table, result 0 goes with at least one record read and 1
 * with none. Text that is not valid JSON yields no records, while a field of the wrong kind or out
 * of range only falls back to a default or a limit.
 */
#include <functional>
#include <ostream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "records/MCCJSONHelper.h"

namespace app::records {
namespace {

// A one-record array from the given pairs.
std::string array(const std::string& pairs) {
    return "[{" + pairs + "}]";
}

// The text is optional because an absent text and an empty one are separate cases. expectedCount
// covers only the records the parse adds, and check sees only those; it is null where there is
// nothing more to look at.
struct ReaderCase {
    const char* name;
    std::optional<std::string> text;
    std::int32_t expectedResult;
    std::size_t expectedCount;
    std::function<void(const ProfileDataList&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure;
// otherwise it would dump the bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

class MccJsonReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(MccJsonReader, ReadsAsDocumented) {
    const ReaderCase& c = GetParam();
    // This record's id, 99, is greater than the ids in the table. If the parser sorted the whole
    // list and not just what it adds, this record would move to the end and the front() check
    // would fail.
    profileData earlier;
    earlier.jsonID = 99;
    ProfileDataList records{earlier};
    EXPECT_EQ(MCCJSONHelper::parseJSON(c.text, &records), c.expectedResult);
    // A fatal check, since front() and begin() + 1 below need a list that is not empty.
    ASSERT_EQ(records.size(), c.expectedCount + 1);
    EXPECT_EQ(records.front().jsonID, 99) << "the caller's records stay first and untouched";
    if (c.check) c.check(ProfileDataList(records.begin() + 1, records.end()));
}

// Records with the same picture mode merge into one: the greatest jsonID wins, and the first of
// them on a tie. What is left is sorted by jsonID. Rows that give several records use the picture
// mode to say which of them may merge.
const ReaderCase kReaderCases[] = {
    {"AbsentText", std::nullopt, 1, 0, nullptr},
    {"EmptyText", std::string(), 1, 0, nullptr},
    {"EmptyArray", std::string("[]"), 1, 0, nullptr},
    {"ObjectNotArray", std::string(R"({"jsonID":1})"), 1, 0, nullptr},
    {"ArrayWithoutObjects", std::string("[1,\"x\",null]"), 1, 0, nullptr},
    {"Garbage", std::string("not a record"), 1, 0, nullptr},
    {"InfinityAsOldWritersWroteIt", array(R"("jsonID":1,"calibrationResultTragetGamma":inf)"), 1, 0, nullptr},
    {"DecimalCommaAsOldWritersWroteIt", array(R"("jsonID":1,"colorTriangleRedX1":0,640000)"), 1, 0, nullptr},
    {"NumberBeyondDoubleIsBadJson", array(R"("targetBrightness":1e400)"), 1, 0, nullptr},
    {"GreaterJsonIdWinsWhateverComesFirst",
     std::string(R"([{"jsonID":7,"pictureMode":2,"targetGamut":70},{"jsonID":3,"pictureMode":2,"targetGamut":30}])"),
     0, 1,
     [](const ProfileDataList& r) {
         // Both records have picture mode 2, so only id 7 stays. A reader that let the later
         // record win would give id 3 and gamut 30.
         EXPECT_EQ(r[0].jsonID, 7);
         EXPECT_EQ(r[0].targetGamut, 70);
     }},
    {"EqualJsonIdsKeepTheFirst",
     std::string(R"([{"jsonID":4,"pictureMode":2,"targetGamut":1},{"jsonID":4,"pictureMode":2,"targetGamut":2}])"), 0,
     1, [](const ProfileDataList& r) { EXPECT_EQ(r[0].targetGamut, 1); }},
    {"SortedByJsonId",
     std::string(R"([{"jsonID":9,"pictureMode":1},{"jsonID":2,"pictureMode":3},{"jsonID":5,"pictureMode":4}])"), 0, 3,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].jsonID, 2);
         EXPECT_EQ(r[1].jsonID, 5);
         EXPECT_EQ(r[2].jsonID, 9);
     }},
    {"PictureModeOutOfRangeReadsAsZeroAndMerges",
     std::string(R"([{"jsonID":1,"pictureMode":14},{"jsonID":2,"pictureMode":-1},{"jsonID":3,"pictureMode":13}])"), 0,
     2,
     [](const ProfileDataList& r) {
         // 14 and -1 both read as 0, so ids 1 and 2 share a mode and the greater id, 2, stays. The
         // range check must therefore come before the merge; otherwise three records would remain.
         // 13 is still in range.
         EXPECT_EQ(r[0].pictureMode, 0);
         EXPECT_EQ(r[0].jsonID, 2);
         EXPECT_EQ(r[1].pictureMode, 13);
     }},
    {"GammaOptionOutOfRangeReadsAsZero", array(R"("gammaOption":5)"), 0, 1,
     [](const ProfileDataList& r) { EXPECT_EQ(r[0].gammaOption, 0); }},
    {"WhitePointIgnoredUnlessManual", array(R"("isManualWhitePoint":0,"whitePointX":0.3,"whitePointY":0.31)"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_FALSE(r[0].isManualWhitePoint);
         EXPECT_EQ(r[0].whitePointX, 0.0);
         EXPECT_EQ(r[0].whitePointY, 0.0);
     }},
    {"ManualWhitePointReadWhateverTheKeyOrder", array(R"("whitePointX":0.3,"whitePointY":0.31,"isManualWhitePoint":1)"),
     0, 1,
     [](const ProfileDataList& r) {
         // The flag comes last in the text, so the coordinates cannot be dropped just because no
         // flag has been seen yet.
         EXPECT_TRUE(r[0].isManualWhitePoint);
         // Decimals pass through float before they are stored as double. 0.3F widened is about
         // 0.3000000119, so a comparison with plain 0.3 would fail.
         EXPECT_EQ(r[0].whitePointX, static_cast<double>(0.3F));
         EXPECT_EQ(r[0].whitePointY, static_cast<double>(0.31F));
     }},
    {"TrueCountsAsOne", array(R"("isManualWhitePoint":true,"calibratorType":true,"whitePointX":true)"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_TRUE(r[0].isManualWhitePoint);
         EXPECT_EQ(r[0].calibratorType, 1);
         EXPECT_EQ(r[0].whitePointX, 1.0);
     }},
    {"KneeCountWithoutArray", array(R"("numberOfKneePoints":3)"), 0, 1,
     [](const ProfileDataList& r) {
         // The count is kept even though no array backs it up, so a nonzero count does not prove
         // that knee points were read.
         EXPECT_EQ(r[0].numberOfKneePoints, 3);
         for (const float knee : r[0].kneePoints) EXPECT_EQ(knee, 0.0F);
     }},
    {"TwelveKneePointsKeepTen",
     array(R"("numberOfKneePoints":12,"kneePoints":[1,2,3,4,5,6,7,8,9,10,11,12])"), 0, 1,
     [](const ProfileDataList& r) {
         // Both the count and the values stop at ten, the size of the array; 11 and 12 are
         // dropped.
         EXPECT_EQ(r[0].numberOfKneePoints, 10);
         EXPECT_EQ(r[0].kneePoints.front(), 1.0F);
         EXPECT_EQ(r[0].kneePoints.back(), 10.0F);
     }},
    {"KneePointsFillFromTheStartWhateverTheCount", array(R"("numberOfKneePoints":1,"kneePoints":[0.5,0.25])"), 0, 1,
     [](const ProfileDataList& r) {
         // The count does not limit the filling: it stays 1, yet the second value, 0.25, is stored
         // as well.
         EXPECT_EQ(r[0].numberOfKneePoints, 1);
         EXPECT_EQ(r[0].kneePoints[1], 0.25F);
     }},
    {"IntegersBeyondInt32Clamp", array(R"("res_X":3000000000,"res_Y":-3e9)"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].res_X, 2147483647);
         // Written as a subtraction because 2147483648 does not fit in an int, so the minimum
         // cannot be a plain int literal.
         EXPECT_EQ(r[0].res_Y, -2147483647 - 1);
     }},
    {"IntegersTruncateTowardZero", array(R"("res_X":1919.9,"res_Y":-7.8)"), 0, 1,
     [](const ProfileDataList& r) {
         // Rounding down would give -8 for -7.8; truncation gives -7.
         EXPECT_EQ(r[0].res_X, 1919);
         EXPECT_EQ(r[0].res_Y, -7);
     }},
    {"NumericStringsReadTheirLeadingNumber",
     array(R"("targetBrightness":" 120.7cd","colorTriangleRedX1":"0.64x","calibratorType":"-3","res_X":"x1")"), 0, 1,
     [](const ProfileDataList& r) {
         // The blank is skipped, 120.7 is read up to the "c" and then truncated to 120. "x1" does
         // not begin with a number, so res_X is 0.
         EXPECT_EQ(r[0].stCalibrationResult.iTargetBrightness, 120);
         EXPECT_EQ(r[0].stCalibrationResult.stPrimaries.RedX1, static_cast<double>(0.64F));
         EXPECT_EQ(r[0].calibratorType, -3);
         EXPECT_EQ(r[0].res_X, 0);
     }},
    {"DecimalsTravelAsFloat", array(R"("calibrationResultDICOMMaxBrightness":350.123456789)"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].stCalibrationResult.d_DICOM_Max_Brightness, static_cast<double>(350.123456789F));
     }},
    {"MissingKeysStayZeroAndStringsAbsent", array(R"("jsonID":4)"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].jsonID, 4);
         EXPECT_EQ(r[0].calibrationMode, 0);
         // An absent string stays without a value, which differs from an empty string.
         EXPECT_FALSE(r[0].monitorSerialName.has_value());
         EXPECT_FALSE(r[0].monitorModelName.has_value());
     }},
    {"OtherValueKindsReadAsNothing", array(R"("res_X":null,"res_Y":[1],"monitorSerialName":5,"monitorModelName":{})"),
     0, 1,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].res_X, 0);
         EXPECT_EQ(r[0].res_Y, 0);
         EXPECT_FALSE(r[0].monitorSerialName.has_value());
         EXPECT_FALSE(r[0].monitorModelName.has_value());
     }},
    {"DoubleColonInsideASerialStaysJson",
     array(R"("jsonID":2,"pictureMode":5,"monitorSerialName":"A::B#1","monitorModelName":"M\u00fc")"), 0, 1,
     [](const ProfileDataList& r) {
         EXPECT_EQ(r[0].jsonID, 2);
         EXPECT_EQ(r[0].pictureMode, 5);
         // "::" and "#" separate fields and records in the old form, so this serial would be torn
         // apart if the text were taken for that form.
         EXPECT_EQ(r[0].monitorSerialName, "A::B#1");
         EXPECT_EQ(r[0].monitorModelName, "M\xC3\xBC");
     }},
    {"LeadingBlanksBeforeTheArray", std::string("\n  [{\"jsonID\":1,\"monitorSerialName\":\"x::y\"}]\n"), 0, 1,
     [](const ProfileDataList& r) { EXPECT_EQ(r[0].monitorSerialName, "x::y"); }},
};

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, MccJsonReader, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& caseInfo) { return caseInfo.param.name; });

TEST(MccJsonReaderList, AbsentListGivesFailure) {
    EXPECT_EQ(MCCJSONHelper::parseJSON(std::string(R"([{"jsonID":1}])"), nullptr), 1);
}

TEST(MccJsonReaderOrder, SynchronizeRenumbersInJsonIdOrderAndKeepsTies) {
    ProfileDataList records(4);
    // targetGamut carries each record's starting index, 0 to 3. Sorting ids 5, 2, 9, 2 puts
    // indexes 1 and 3 first, then 0, then 2. An unstable sort could swap 1 and 3.
    const std::int32_t ids[] = {5, 2, 9, 2};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].jsonID = ids[i];
        records[i].targetGamut = static_cast<std::int32_t>(i);
    }
    MCCJSONHelper::synchronizeJSONID(records);
    const std::int32_t expectedGamutOrder[] = {1, 3, 0, 2};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].jsonID, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(records[i].targetGamut, expectedGamutOrder[i]);
    }
}

}  // namespace
}  // namespace app::records
