/*
 * Checks the reading of the old record form, in which "::" separates fields and "#" separates
 * records, and a field's meaning comes from its position. parseJSON takes this form as well as
 * JSON, and also JSON followed by old records. The length of a record decides which fields it has;
 * the missing ones get defaults. Records that are too short or hold a number out of range are left
 * out without failing the parse, and they use up no number.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "records/MCCJSONHelper.h"

namespace app::records {
namespace {

// The shortest length read here: gamut, calibrator type, width, height, brightness, colour
// temperature, x and y of red, green and blue, and gamma.
constexpr const char* kThirteenFields = "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2";
// Adds the white point's x and y and the monitor tech type.
constexpr const char* kSixteenFields =
    "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1";
// Adds two brightness limits; the second, 350, ends up in d_DICOM_Max_Brightness.
constexpr const char* kEighteenFields =
    "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::0.5::350";
// Adds target colour gamut 3, calibration mode 11 and picture mode 4.
constexpr const char* kTwentyOneFields =
    "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::0.5::350::3::11::4";
// Too short to be read: it breaks off after the red primary.
constexpr const char* kEightFields = "3::7::2560::1440::120::6500::0.64::0.33";

// The result is 0 even for old text that gives no record, as with only short records, so callers
// must look at the size too.
ProfileDataList parsed(const std::string& text, std::int32_t expectedResult = 0) {
    ProfileDataList records;
    EXPECT_EQ(MCCJSONHelper::parseJSON(text, &records), expectedResult);
    return records;
}

void expectCommonFields(const profileData& record) {
    EXPECT_EQ(record.targetGamut, 3);
    EXPECT_EQ(record.calibratorType, 7);
    EXPECT_EQ(record.res_X, 2560);
    EXPECT_EQ(record.res_Y, 1440);
    EXPECT_EQ(record.stCalibrationResult.iTargetBrightness, 120);
    EXPECT_EQ(record.stCalibrationResult.iTargetColorTemp, 6500);
    EXPECT_EQ(record.stCalibrationResult.stPrimaries.RedX1, static_cast<double>(0.64F));
    EXPECT_EQ(record.stCalibrationResult.stPrimaries.BlueY3, static_cast<double>(0.06F));
    EXPECT_EQ(record.stCalibrationResult.fTargetGamma, 2.2F);
    // The old form has no field for either name, so both stay without a value.
    EXPECT_FALSE(record.monitorSerialName.has_value());
    EXPECT_FALSE(record.monitorModelName.has_value());
}

TEST(MccOldForm, ReadsEachRecordLengthAsDocumented) {
    struct Case {
        const char* text;
        float whiteX;
        std::int32_t techType;
        double dicomMax;
        std::int32_t colorGamut;
        std::int32_t calibrationMode;
        std::int32_t pictureMode;
    };
    // A record without a calibration mode field gets 13, unlike JSON, where a missing key reads as
    // 0. The other missing fields are 0 in both forms.
    const Case cases[] = {
        {kThirteenFields, 0.0F, 0, 0.0, 0, 13, 0},
        {kSixteenFields, 0.3127F, 1, 0.0, 0, 13, 0},
        {kEighteenFields, 0.3127F, 1, 350.0, 0, 13, 0},
        {kTwentyOneFields, 0.3127F, 1, 350.0, 3, 11, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ProfileDataList records = parsed(c.text);
        // Fatal, because records[0] is used on the next lines.
        ASSERT_EQ(records.size(), 1U);
        expectCommonFields(records[0]);
        EXPECT_EQ(records[0].jsonID, 1);
        EXPECT_EQ(records[0].stWhitePoint.x, c.whiteX);
        EXPECT_EQ(records[0].monitorTechType, c.techType);
        EXPECT_EQ(records[0].stCalibrationResult.d_DICOM_Max_Brightness, c.dicomMax);
        EXPECT_EQ(records[0].targetColorGamut, c.colorGamut);
        EXPECT_EQ(records[0].calibrationMode, c.calibrationMode);
        EXPECT_EQ(records[0].pictureMode, c.pictureMode);
    }
}

TEST(MccOldForm, SkipsShortRecordsAndNumbersTheOthersByPosition) {
    // The middle record is skipped and the third gets number 2, so numbers count the records kept,
    // not their places in the text. The last "#" leaves an empty piece, which adds no record.
    const ProfileDataList records =
        parsed(std::string(kThirteenFields) + "#" + kEightFields + "#" + kTwentyOneFields + "#");
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].jsonID, 1);
    EXPECT_EQ(records[0].calibrationMode, 13);
    EXPECT_EQ(records[1].jsonID, 2);
    EXPECT_EQ(records[1].calibrationMode, 11);
    EXPECT_EQ(records[1].pictureMode, 4);
}

TEST(MccOldForm, TrailingSeparatorChangesNothing) {
    const std::string text = std::string(kThirteenFields) + "#" + kTwentyOneFields;
    const ProfileDataList without = parsed(text);
    const ProfileDataList with = parsed(text + "#");
    ASSERT_EQ(without.size(), 2U);
    ASSERT_EQ(with.size(), 2U);
    EXPECT_EQ(with[1].pictureMode, without[1].pictureMode);
}

TEST(MccOldForm, OnlyShortRecordsYieldNothing) {
    EXPECT_TRUE(parsed(std::string(kEightFields) + "#1::2").empty());
}

// The old form's picture mode is taken as it reads, outside the codes too;
// written out and read again as JSON it becomes 0 there.
TEST(MccOldForm, PictureModeIsReadWithoutARangeCheck) {
    // Ends right after the calibration mode, so the field appended in the loop is the 21st, the
    // picture mode.
    const std::string head = "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::0.5::350::3::11::";
    for (const auto& [field, mode] : {std::pair{"499", 499}, std::pair{"-3", -3}, std::pair{"14", 14}}) {
        SCOPED_TRACE(field);
        const ProfileDataList records = parsed(head + field);
        ASSERT_EQ(records.size(), 1U);
        EXPECT_EQ(records[0].pictureMode, mode);
        std::string written;
        MCCJSONHelper::serializeToJSON(records, written);
        // The written text starts with "[", so this second parse takes the JSON path, where modes
        // outside 0 to 13 read as 0. That is why 499, -3 and 14 all come back as 0.
        const ProfileDataList reread = parsed(written);
        ASSERT_EQ(reread.size(), 1U);
        EXPECT_EQ(reread[0].pictureMode, 0);
    }
}

TEST(MccOldForm, FieldsReadTheirLeadingNumber) {
    const ProfileDataList records =
        parsed(" +3x::-7::2560.9:: 1440::abc::6500::.64::0.33e1::0.30::0.60::0.15::0.06::2.2junk::0.3::0.3::9999999999");
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].targetGamut, 3);
    EXPECT_EQ(records[0].calibratorType, -7);
    EXPECT_EQ(records[0].res_X, 2560);
    EXPECT_EQ(records[0].res_Y, 1440);
    EXPECT_EQ(records[0].stCalibrationResult.iTargetBrightness, 0);
    EXPECT_EQ(records[0].stCalibrationResult.stPrimaries.RedX1, static_cast<double>(0.64F));
    EXPECT_EQ(records[0].stCalibrationResult.stPrimaries.RedY1, static_cast<double>(3.3F));
    EXPECT_EQ(records[0].stCalibrationResult.fTargetGamma, 2.2F);
    EXPECT_EQ(records[0].monitorTechType, 2147483647);
}

TEST(MccOldForm, JsonThenOldRecordsKeepTheirOwnNumbers) {
    const std::string json =
        R"([{"jsonID":8,"pictureMode":2,"monitorSerialName":"A::B"},{"jsonID":3,"pictureMode":5},)"
        R"({"jsonID":5,"pictureMode":2}])";
    // Ids 8 and 5 share picture mode 2, so 8 stays, and the JSON records come out as 3, 8. The old
    // record follows with its own number, 1, and is not sorted in among them. Neither merging nor
    // sorting crosses the "#", and the "::" inside the serial does not split it.
    const ProfileDataList records = parsed(json + "#" + kTwentyOneFields);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].jsonID, 3);
    EXPECT_EQ(records[0].pictureMode, 5);
    EXPECT_EQ(records[1].jsonID, 8);
    EXPECT_EQ(records[1].monitorSerialName, "A::B");
    EXPECT_EQ(records[2].jsonID, 1);
    EXPECT_EQ(records[2].calibrationMode, 11);
}

TEST(MccOldForm, RefusesARecordWithANumberOutOfItsRange) {
    // Each record has one bad number: a negative size or brightness, or 1e999, which is too large
    // for a double. Such numbers make the whole record go, while text such as "abc" merely reads
    // as 0.
    const char* const refused[] = {
        "3::7::-2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2",
        "3::7::2560::-1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2",
        "3::7::2560::1440::-120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2",
        "3::7::2560::1440::120::6500::1e999::0.33::0.30::0.60::0.15::0.06::2.2",
        "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::-1e999",
        "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::1e999::0.3290::1",
        "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::-0.5::350",
        "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::0.5::1e999",
        "3::7::2560::1440::120::6500::0.64::0.33::0.30::0.60::0.15::0.06::2.2::0.3127::0.3290::1::0.5::-350",
    };
    for (const char* record : refused) {
        SCOPED_TRACE(record);
        // A good record follows each bad one, which shows that the refusal stops at the "#". It
        // gets id 1, so the refused record was not counted.
        const ProfileDataList records = parsed(std::string(record) + "#" + kEighteenFields);
        ASSERT_EQ(records.size(), 1U) << "only the record in range is read";
        EXPECT_EQ(records[0].jsonID, 1);
        EXPECT_EQ(records[0].stCalibrationResult.d_DICOM_Max_Brightness, 350.0);
    }
}

TEST(MccOldForm, DetectsTheFormByItsFirstCharacter) {
    EXPECT_TRUE(MCCJSONHelper::isOldMCCFormat(kThirteenFields));
    // The blank before "[" is skipped, and the "::" inside the string does not make this the old
    // form.
    EXPECT_FALSE(MCCJSONHelper::isOldMCCFormat(R"( [{"monitorSerialName":"A::B"}])"));
    EXPECT_FALSE(MCCJSONHelper::isOldMCCFormat("[]"));
    // "3#4" begins like an old record but has no "::", and so does not count as one.
    EXPECT_FALSE(MCCJSONHelper::isOldMCCFormat("3#4"));
}

}  // namespace
}  // namespace app::records
