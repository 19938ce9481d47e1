/*
 * Checks the fixed list of properties a request may set and a reply may carry, the empty record,
 * and the reader that turns a request into a record. The reader looks up each key in that list and
 * converts the value to the kind given there. It yields a record only if the whole request fits,
 * and otherwise null with a reason. A changed name, kind or role can therefore change which
 * requests are accepted.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "autotest/AutoTestCompleteCalibrationData.h"
#include "autotest/AutoTestProperties.h"
#include "autotest/AutoTestRequestReader.h"
#include "platform/IsoDate.h"

namespace {

using app::autotest::autoTestProperties;
using app::autotest::findAutoTestProperty;
using app::autotest::getObjectFromdictionary;
using app::autotest::PropertyKind;
using app::autotest::PropertyRole;
using platform::Value;

// The exact counts make a lost, added or doubled property fail, and the names at positions 0, 12,
// 45 and 69 pin the order without repeating the list. The four roles add up to the whole: 19 + 16
// + 2 + 33 = 70.
TEST(AutoTestRecord, ListsSeventyPropertiesOnceInDeclarationOrder) {
    const auto properties = autoTestProperties();
    ASSERT_EQ(properties.size(), 70U);
    std::set<std::string_view> names;
    for (const auto& property : properties) EXPECT_TRUE(names.insert(property.name).second) << property.name;
    EXPECT_EQ(properties.front().name, "monitorName");
    EXPECT_EQ(properties[12].name, "calibrationStartTime");
    EXPECT_EQ(properties[45].name, "fWhitePointX");
    EXPECT_EQ(properties.back().name, "nNumberofKneePoints");

    int read = 0, written = 0, echoed = 0, both = 0;
    for (const auto& property : properties) {
        switch (property.role) {
            case PropertyRole::Read: ++read; break;
            case PropertyRole::Written: ++written; break;
            case PropertyRole::Echoed: ++echoed; break;
            case PropertyRole::WrittenThenRead: ++both; break;
        }
    }
    EXPECT_EQ(read, 19);
    EXPECT_EQ(written, 16);
    EXPECT_EQ(both, 2);
    EXPECT_EQ(echoed, 33);
}

// The kind decides which values the reader accepts. fGamma is Float while RedX1 is Double, so the
// first is also held to the range of a float.
TEST(AutoTestRecord, KindsFollowTheRecordsTypes) {
    const std::pair<const char*, PropertyKind> cases[] = {
        {"monitorName", PropertyKind::Text},        {"tabNumber", PropertyKind::Int},
        {"targetGammaTolerance", PropertyKind::Double}, {"calibrationStartTime", PropertyKind::Date},
        {"targetTime_OK_NG", PropertyKind::Bool},   {"fGamma", PropertyKind::Float},
        {"RedX1", PropertyKind::Double},            {"fKneePointList", PropertyKind::NumberArray},
    };
    for (const auto& [name, kind] : cases) {
        const auto* property = findAutoTestProperty(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->kind(), kind) << name;
    }
    EXPECT_EQ(findAutoTestProperty("monitorname"), nullptr) << "names are exact";
}

TEST(AutoTestRecord, StartsEmptyWithItsCreationTime) {
    // The second of slack keeps the check true even if the record holds its time more coarsely
    // than the clock gives it.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
    const AutoTestCompleteCalibrationData record;
    EXPECT_GE(record.calibrationStartTime, before);
    EXPECT_FALSE(record.monitorName.has_value());
    EXPECT_TRUE(record.fKneePointList.empty());
    // Room for ten knee points is reserved although the list starts empty.
    EXPECT_GE(record.fKneePointList.capacity(), 10U);
    EXPECT_EQ(record.tabNumber, 0);
    EXPECT_FALSE(record.targetTime_OK_NG);
    EXPECT_EQ(record.d_HDR_Max_Brightness, 0.0);
}

// Conversions that lose nothing are made: a 64-bit 7 fits the int, a whole 2 becomes 2.0F, and the
// knee list mixes a double with an integer.
TEST(AutoTestRequestReader, SetsEachPropertyOfItsKind) {
    const platform::Date date = *platform::parseIsoDate("2026-12-18T01:02:03.004Z", platform::IsoDatePrecision::Milliseconds);
    const platform::UserInfo request = {
        {"monitorName", Value("Panel 27")},
        {"tabNumber", Value(std::int64_t{7})},
        {"targetTime_OK_NG", Value(true)},
        {"fGamma", Value(std::int32_t{2})},
        {"targetGammaTolerance", Value(0.25)},
        {"calibrationStartTime", Value(date)},
        {"fKneePointList", Value(Value::Array{Value(0.5), Value(std::int32_t{1})})},
        // A text the bus read as a date stays the text that was sent.
        {"tab", Value(date)},
    };
    std::string why;
    const auto record = getObjectFromdictionary(request, &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(record->monitorName, "Panel 27");
    EXPECT_EQ(record->tabNumber, 7);
    EXPECT_TRUE(record->targetTime_OK_NG);
    EXPECT_EQ(record->fGamma, 2.0F);
    EXPECT_EQ(record->targetGammaTolerance, 0.25);
    EXPECT_EQ(record->calibrationStartTime, date);
    EXPECT_EQ(record->fKneePointList.size(), 2U);
    // The date is written out again with milliseconds and Z, which gives back the very characters
    // of the text.
    EXPECT_EQ(record->tab, "2026-12-18T01:02:03.004Z");
}

// Kinds are not bent to fit: 7.0 is no integer, true is no number and 1 is no truth value. The
// shifted values are 2147483648 and -2147483649, each one step outside 32 bits, and 1e39 is above
// the largest float. One bad element refuses its whole list.
TEST(AutoTestRequestReader, RefusesUnknownKeysAndValuesOfAnotherKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const char*, Value> cases[] = {
        {"noSuchProperty", Value(std::int32_t{1})},
        {"tabNumber", Value("7")},
        {"tabNumber", Value(7.0)},
        {"tabNumber", Value(true)},
        {"tabNumber", Value(std::int64_t{1} << 31)},
        {"tabNumber", Value(-(std::int64_t{1} << 31) - 1)},
        {"targetTime_OK_NG", Value(std::int32_t{1})},
        {"fGamma", Value("2.2")},
        {"fGamma", Value(nan)},
        {"fGamma", Value(1e39)},
        {"RedX1", Value(std::numeric_limits<double>::infinity())},
        {"monitorName", Value(std::int32_t{5})},
        {"calibrationStartTime", Value("yesterday")},
        {"fKneePointList", Value(0.5)},
        {"fKneePointList", Value(Value::Array{Value(0.5), Value("0.6")})},
        {"fKneePointList", Value(Value::Array{Value(nan)})},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " " + std::string(value.kindName()));
        // The good calibrator entry shows that a single bad entry refuses the whole request
        // instead of being skipped.
        platform::UserInfo request = {{"calibrator", Value("SpyderX")}};
        request.insert_or_assign(key, value);
        std::string why;
        EXPECT_EQ(getObjectFromdictionary(request, &why), nullptr);
        EXPECT_FALSE(why.empty());
    }
}

// The neighbours of the integers refused above: both ends of the 32-bit range arrive in 64 bits
// and are kept exactly.
TEST(AutoTestRequestReader, TakesIntegersOfEitherWidthAtTheEdgesOfTheRange) {
    for (const std::int64_t number : {std::int64_t{std::numeric_limits<std::int32_t>::min()},
                                      std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
        const auto record = getObjectFromdictionary({{"targetBrightness", Value(number)}});
        ASSERT_TRUE(record) << number;
        EXPECT_EQ(record->targetBrightness, number);
    }
}

}  // namespace
