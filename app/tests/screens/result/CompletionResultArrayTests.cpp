/*
 * Checks how the posted calibration array is decoded back into a result record. Most tests let the
 * manager's own poster build the array from fullRecord, then shorten it or replace single entries,
 * so writer and reader are tested against each other. A short or absent array is accepted and
 * leaves fields at zero, while an entry of the wrong kind refuses the whole record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "manager/RunReportPayloads.h"
#include "CompletionTestKit.h"
#include "screens/result/CalibrationResultArray.h"

namespace {

using app::result::decodeCalibrationResult;
using app::result::decodeCalibrationResultArray;
using platform::Value;

// A record with a distinct value in every field the array carries.
CalibrationResultInfo fullRecord() {
    // Zeroed first, so fields not set here stay zero. The values set are all nonzero or true,
    // which lets a test tell a decoded field from one left alone.
    CalibrationResultInfo record{};
    record.iTargetBrightness = 120;
    record.fResultBrightness = 119.5F;
    record.fBrightnessDeviation = -0.42F;
    record.bBrghtReAdustmentNeeded = true;
    record.iTargetColorTemp = 6500;
    record.iResultColorTemp = 6489;
    record.fColorTempDeviation = 0.17F;
    record.fTargetGamma = 2.2F;
    record.fResultGamma = 2.18F;
    record.fGammaDeviation = 0.91F;
    record.bGammaReAdjustmentNeeded = true;
    record.fWhitePointX = 0.3127F;
    record.fWhitePointY = 0.329F;
    record.stPrimaries = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    record.stBrightnessRangeInfo.unBrightnessMinValue = 80;
    record.stBrightnessRangeInfo.unBrightnessMaxValue = 350;
    record.stBrightnessRangeInfo.bIsBrghtValOutOfRange = true;
    std::strcpy(record.strTargetGamut, "sRGB");
    std::strcpy(record.strResultGamut, "Native");
    record.d_DICOM_Min_Brightness = 0.5;
    record.d_DICOM_Max_Brightness = 400.0;
    record.d_HDR_Min_Brightness = 0.05;
    record.d_HDR_Max_Brightness = 1000.0;
    record.dAverageDeltaEITP = 3.25;
    record.dTargetBlackBrightness = 0.2;
    return record;
}

// The array as the manager's poster writes it, cut to `count` entries.
Value::Array payload(std::size_t count) {
    Value::Array array = lumivane::manager::calibrationResultPayload(fullRecord());
    // The minimum matters because resize would otherwise append empty entries to reach a larger
    // count.
    array.resize(std::min(count, array.size()));
    return array;
}

// An array length and the groups of fields expected to be filled at that length.
struct LengthCase {
    std::size_t count;
    bool base, dicom, hdr, deltaITP, black;
};

// The lengths sit around the group limits: 25 entries fill the base group, 27 add DICOM, 29 HDR,
// 30 the delta and 31 the black level. At 26 half of the DICOM pair is there and is ignored; at 24
// even the base group stays empty.
const LengthCase kLengthCases[] = {{0, false, false, false, false, false},  {24, false, false, false, false, false},
                                   {25, true, false, false, false, false},  {26, true, false, false, false, false},
                                   {27, true, true, false, false, false},   {29, true, true, true, false, false},
                                   {30, true, true, true, true, false},     {31, true, true, true, true, true}};

TEST_F(Screens, CompletionResultArrayFillsOnlyTheGroupsTheArrayHoldsWhole) {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(c.count);
        const auto decoded = decodeCalibrationResultArray(payload(c.count));
        // Every length has to decode without an error, including the empty array.
        ASSERT_TRUE(decoded.result) << decoded.error;
        const CalibrationResultInfo& r = *decoded.result;
        const CalibrationResultInfo full = fullRecord();
        EXPECT_EQ(r.iTargetBrightness, c.base ? 120 : 0);
        EXPECT_EQ(r.iResultColorTemp, c.base ? 6489 : 0);
        EXPECT_FLOAT_EQ(r.fGammaDeviation, c.base ? 0.91F : 0.0F);
        EXPECT_EQ(r.bGammaReAdjustmentNeeded, c.base);
        EXPECT_DOUBLE_EQ(r.stPrimaries.BlueY3, c.base ? full.stPrimaries.BlueY3 : 0.0);
        EXPECT_EQ(r.stBrightnessRangeInfo.unBrightnessMaxValue, c.base ? 350 : 0);
        EXPECT_EQ(r.stBrightnessRangeInfo.bIsBrghtValOutOfRange, c.base);
        EXPECT_STREQ(r.strResultGamut, c.base ? "Native" : "");
        EXPECT_DOUBLE_EQ(r.d_DICOM_Max_Brightness, c.dicom ? 400.0 : 0.0);
        EXPECT_DOUBLE_EQ(r.d_HDR_Max_Brightness, c.hdr ? 1000.0 : 0.0);
        EXPECT_DOUBLE_EQ(r.dAverageDeltaEITP, c.deltaITP ? 3.25 : 0.0);
        EXPECT_DOUBLE_EQ(r.dTargetBlackBrightness, c.black ? 0.2 : 0.0);
        // The array carries none of these.
        EXPECT_EQ(r.fWhitePointZ, 0.0F);
        EXPECT_EQ(r.dWhiteValueOfContrastRatio, 0.0);
    }
}

TEST_F(Screens, CompletionResultArrayCutsALongGamutNameIntoItsField) {
    Value::Array array = payload(31);
    // Entry 23 is the target gamut name, made longer here than its field.
    array[23] = Value(std::string(300, 'G'));
    const auto decoded = decodeCalibrationResultArray(array);
    ASSERT_TRUE(decoded.result);
    // Of 300 characters 255 are kept, and a terminator must follow them for strlen to stop there.
    // Index 254 is therefore the last character of the name.
    EXPECT_EQ(std::strlen(decoded.result->strTargetGamut), 255U);
    EXPECT_EQ(decoded.result->strTargetGamut[254], 'G');
    // The next field is intact.
    EXPECT_STREQ(decoded.result->strResultGamut, "Native");
}

TEST_F(Screens, CompletionResultArrayClampsBrightnessRangeInto16Bits) {
    struct Case {
        Value entry20;
        Value entry21;
        std::uint16_t min;
        std::uint16_t max;
    };
    // Large values stop at 65535 and negative ones at 0; fractions are cut, so 12.7 gives 12, and
    // true counts as 1. Without the clamp 70000 would wrap to 4464, and converting 1e9 straight
    // from double to 16 bits would be undefined.
    const Case cases[] = {{Value(1e9), Value(-5.0), 65535, 0},
                          {Value(65535.9), Value(std::int64_t{70000}), 65535, 65535},
                          {Value(12.7), Value(true), 12, 1}};
    for (const Case& c : cases) {
        Value::Array array = payload(31);
        array[20] = c.entry20;
        array[21] = c.entry21;
        const auto decoded = decodeCalibrationResultArray(array);
        ASSERT_TRUE(decoded.result);
        EXPECT_EQ(decoded.result->stBrightnessRangeInfo.unBrightnessMinValue, c.min);
        EXPECT_EQ(decoded.result->stBrightnessRangeInfo.unBrightnessMaxValue, c.max);
    }
}

TEST_F(Screens, CompletionResultArrayRefusesAMalformedArray) {
    struct Case {
        std::size_t index;
        Value entry;
    };
    // Text or an array where a number belongs, a NaN, and a number where a name belongs. Entry 30
    // is the last one, so a fault at the very end still discards everything decoded before it.
    const Case cases[] = {{1, Value("bright")},
                          {0, Value(std::numeric_limits<double>::quiet_NaN())},
                          {23, Value(5)},
                          {30, Value(Value::Array{})}};
    for (const Case& c : cases) {
        Value::Array array = payload(31);
        array[c.index] = c.entry;
        const auto decoded = decodeCalibrationResultArray(array);
        EXPECT_FALSE(decoded.result) << c.index;
        // The message has to name the position, for example "entry 23".
        EXPECT_NE(decoded.error.find("entry " + std::to_string(c.index)), std::string::npos) << decoded.error;
    }
    // A key that is present with the wrong type is refused, unlike a missing key, which the next
    // test accepts.
    EXPECT_FALSE(decodeCalibrationResult({{"CalibrationResult", Value("not an array")}}).result);
}

// With no key at all the decoder succeeds and returns a zeroed record, so a caller cannot take
// success as proof that a result was sent.
TEST_F(Screens, CompletionResultArrayWithoutTheArrayGivesAZeroRecord) {
    const auto decoded = decodeCalibrationResult({});
    ASSERT_TRUE(decoded.result);
    EXPECT_EQ(decoded.result->iTargetBrightness, 0);
    EXPECT_STREQ(decoded.result->strTargetGamut, "");
}

}  // namespace
