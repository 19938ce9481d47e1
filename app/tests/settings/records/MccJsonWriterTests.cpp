/*
 * Pins down the exact text serializeToJSON writes. The example record is compared whole with a
 * golden string, and the other tests search for the fragment they are about, so that unrelated
 * keys do not matter. The tests write through serialized(), which also checks the result code, and
 * several pass the text to jqAccepts as a second opinion. Key order, six decimals and the absence
 * of blanks are all part of the format.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RecordsTestSupport.h"
#include "records/MCCJSONHelper.h"

namespace app::records {
namespace {

using testing::exampleRecord;
using testing::jqAccepts;

// The documented writer output for the example record.
constexpr const char* kGoldenOneRecord =
    R"([{"jsonID":1,"pictureMode":0,"targetGamut":3,"calibratorType":7,"res_X":2560,"res_Y":1440,)"
    R"("targetBrightness":120,"targetColorTemp":6500,"colorTriangleRedX1":0.640000,"colorTriangleRedY1":0.330000,)"
    R"("colorTriangleGreenX2":0.300000,"colorTriangleGreenY2":0.600000,"colorTriangleBlueX3":0.150000,)"
    R"("colorTriangleBlueY3":0.060000,"calibrationResultTragetGamma":2.200000,)"
    R"("calibrationResultWhitePointX":0.312700,"calibrationResultWhitePointY":0.329000,"monitorTechType":1,)"
    R"("calibrationResultDICOMMinBrightness":0.000000,"calibrationResultDICOMMaxBrightness":0.000000,)"
    R"("calibrationResultHDRMinBrightness":0.000000,"calibrationResultHDRMaxBrightness":0.000000,)"
    R"("calibrationResultTargetBlackBrightness":0.200000,"targetColorGamut":3,"calibrationMode":9,)"
    R"("calibratedHDROption":0,"calibratedSystemGamma":0.000000,"peakBrightnessOption":0,)"
    R"("monitorSerialName":"S123","monitorModelName":"M1","gammaOption":0,"3DLUToption":0,)"
    R"("caSelectedChannelNum":0,"isManualWhitePoint":0,"whitePointX":0.0,"whitePointY":0.0,)"
    R"("dAverageDeltaEITP":0.000000,"numberOfKneePoints":0,"kneePoints":[]}])";

// The check is EXPECT_EQ because the fatal ASSERT macros can only be used in functions that return
// void. After a failure the test goes on with whatever text was written.
std::string serialized(ProfileDataList list) {
    std::string text;
    EXPECT_EQ(MCCJSONHelper::serializeToJSON(std::move(list), text), 0);
    return text;
}

TEST(MccJsonWriter, WritesTheDocumentedRecordByteForByte) {
    const std::string text = serialized({exampleRecord()});
    // The spelling "Traget" in one key belongs to the format: the reader looks for the same key,
    // so correcting it on one side would lose the value.
    EXPECT_EQ(text, kGoldenOneRecord);
    EXPECT_TRUE(jqAccepts(text));
}

TEST(MccJsonWriter, IgnoresADecimalCommaLocale) {
    // Copied into a string, because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/setup generates de_DE.UTF-8";
    char printed[32] = {};
    // Printing 0.5 proves that the locale really changes the decimal sign; without that, the
    // golden comparison would pass for the wrong reason.
    std::snprintf(printed, sizeof printed, "%f", 0.5);
    const std::string text = serialized({exampleRecord()});
    // Restored before the next checks, since a failing ASSERT leaves the function and would pass
    // the comma locale on to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_STREQ(printed, "0,500000") << "the locale must write a decimal comma for this test to mean anything";
    EXPECT_EQ(text, kGoldenOneRecord);
}

TEST(MccJsonWriter, WritesAnEmptyListAsEmptyArray) {
    // Writing an empty list succeeds, though parseJSON answers 1 when it reads "[]" back.
    EXPECT_EQ(serialized({}), "[]");
}

TEST(MccJsonWriter, WritesNonFiniteDecimalsAsZero) {
    profileData record;
    // JSON has no infinity or NaN. The reader rejects a whole text that contains a bare "inf", so
    // one such number would cost every record in it.
    record.stCalibrationResult.fTargetGamma = std::numeric_limits<float>::quiet_NaN();
    record.stCalibrationResult.d_HDR_Max_Brightness = std::numeric_limits<double>::infinity();
    record.calibratedSystemGamma = -std::numeric_limits<float>::infinity();
    record.numberOfKneePoints = 2;
    // Only the first two values are set and the rest are zero. The count of 2 decides how many are
    // written.
    record.kneePoints = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    const std::string text = serialized({record});
    EXPECT_NE(text.find(R"("calibrationResultTragetGamma":0.000000,)"), std::string::npos);
    EXPECT_NE(text.find(R"("calibrationResultHDRMaxBrightness":0.000000,)"), std::string::npos);
    EXPECT_NE(text.find(R"("calibratedSystemGamma":0.000000,)"), std::string::npos);
    EXPECT_NE(text.find(R"("kneePoints":[0.000000,0.000000])"), std::string::npos);
    // Searching the whole text works only because no key or string in this record contains "inf"
    // or "nan".
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_TRUE(jqAccepts(text));
}

TEST(MccJsonWriter, WritesManualWhitePointOnlyWhenManual) {
    profileData automatic;
    automatic.whitePointX = 0.3;
    automatic.whitePointY = 0.31;
    profileData manual = automatic;
    manual.isManualWhitePoint = true;
    EXPECT_NE(serialized({automatic}).find(R"("isManualWhitePoint":0,"whitePointX":0.0,"whitePointY":0.0,)"),
              std::string::npos);
    EXPECT_NE(serialized({manual}).find(R"("isManualWhitePoint":1,"whitePointX":0.300000,"whitePointY":0.310000,)"),
              std::string::npos);
}

TEST(MccJsonWriter, WritesAtMostTenKneePoints) {
    struct Case {
        std::int32_t count;
        const char* expected;
    };
    // The count is written as it stands, even 12 or -4, while the array gets between none and ten
    // values. Reading the 12 case back gives a count of 10, so that record does not survive a
    // round trip unchanged.
    const Case cases[] = {
        {0, R"("numberOfKneePoints":0,"kneePoints":[])"},
        {3, R"("numberOfKneePoints":3,"kneePoints":[1.000000,2.000000,3.000000])"},
        {12, R"("numberOfKneePoints":12,"kneePoints":[1.000000,2.000000,3.000000,4.000000,5.000000,6.000000,)"
             R"(7.000000,8.000000,9.000000,10.000000])"},
        {-4, R"("numberOfKneePoints":-4,"kneePoints":[])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        profileData record;
        record.numberOfKneePoints = c.count;
        // All ten values are set in every case, so the length of the written array depends on the
        // count alone.
        record.kneePoints = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        EXPECT_NE(serialized({record}).find(c.expected), std::string::npos) << serialized({record});
    }
}

TEST(MccJsonWriter, WritesStringsAsWellFormedEscapedUtf8) {
    struct Case {
        std::optional<std::string> serial;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, R"("monitorSerialName":"",)"},
        {"Z\xC3\xBCrich-\xE2\x82\xAC", "\"monitorSerialName\":\"Z\xC3\xBCrich-\xE2\x82\xAC\","},
        {"a\"b\\c\nd\x01", R"("monitorSerialName":"a\"b\\c\u000ad\u0001",)"},
        {"bad\xFFtail", "\"monitorSerialName\":\"bad\xEF\xBF\xBDtail\","},
        {"A::B#C", R"("monitorSerialName":"A::B#C",)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        profileData record;
        record.monitorSerialName = c.serial;
        const std::string text = serialized({record});
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_TRUE(jqAccepts(text));
    }
}

TEST(MccJsonWriter, SeparatesRecordsWithCommasOnly) {
    profileData first = exampleRecord();
    profileData second = exampleRecord();
    second.jsonID = 2;
    second.pictureMode = 4;
    const std::string text = serialized({first, second});
    EXPECT_NE(text.find(R"("kneePoints":[]},{"jsonID":2,"pictureMode":4,)"), std::string::npos);
    // Works because the strings in the example record contain no blanks themselves; a serial with
    // a space would fail here.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
    EXPECT_TRUE(jqAccepts(text));
}

TEST(MccJsonWriter, WritesExtremeIntegersAndDecimals) {
    profileData record;
    record.res_X = std::numeric_limits<std::int32_t>::min();
    record.res_Y = std::numeric_limits<std::int32_t>::max();
    // A finite number too big for float is limited to the largest float, whereas a true infinity
    // is written as zero.
    record.stCalibrationResult.d_DICOM_Max_Brightness = 1e300;  // beyond float: the largest float
    record.calibratedSystemGamma = std::numeric_limits<float>::max();
    const std::string text = serialized({record});
    EXPECT_NE(text.find(R"("res_X":-2147483648,"res_Y":2147483647,)"), std::string::npos);
    // 39 digits, a point and six decimals make 46 characters, so a number buffer in the writer
    // must hold at least that many and a terminator.
    const std::string largestFloat = "340282346638528859811704183484516925440.000000";
    EXPECT_NE(text.find(R"("calibrationResultDICOMMaxBrightness":)" + largestFloat + ","), std::string::npos);
    EXPECT_NE(text.find(R"("calibratedSystemGamma":)" + largestFloat + ","), std::string::npos);
    EXPECT_TRUE(jqAccepts(text));
}

}  // namespace
}  // namespace app::records
