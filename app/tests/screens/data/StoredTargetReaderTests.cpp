/*
 * Checks how readStoredTarget turns a dictionary of stored values into a MainViewData. The tests
 * build a valid dictionary, overwrite or remove the keys of interest, and compare fields of the
 * result. The rule running through them is that a value which is missing, mistyped, not finite or
 * outside its range reads as zero instead of failing, and its neighbours are still read. The tests
 * share no state, so their order does not matter.
 */
#include "screens/data/StoredTargetReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::UserInfo;
using platform::Value;

// Returns a fresh dictionary by value, so a test can erase or overwrite keys freely. Keep these
// numbers inside the ranges the reader accepts; otherwise a field that reads 0 no longer points to
// the key a test changed.
UserInfo commonTarget(std::int32_t mode) {
    return {{"brightness", Value(std::int32_t{160})}, {"colorTemp", Value(std::int32_t{6500})},
            {"colorGamut", Value(std::int32_t{3})},   {"colorSpace", Value(std::int32_t{2})},
            {"gamma", Value(2.2)},                    {"calibratorInfo", Value(std::int32_t{18})},
            {"calibrationMode", Value(mode)},         {"bDrawCIE", Value(true)},
            {"bDrawWhitePoint", Value(false)},        {"whitePointX", Value(0.3127)},
            {"whitePointY", Value(0.329)},            {"RedX1", Value(0.64)},
            {"RedY1", Value(0.33)},                   {"GreenX2", Value(0.3)},
            {"GreenY2", Value(0.6)},                  {"BlueX3", Value(0.15)},
            {"BlueY3", Value(0.06)},                  {"PictureMode", Value(std::int32_t{9})}};
}

// Works on its own copy of the dictionary. The count and the list are separate arguments because
// the reader takes them from separate keys, and a test may store a count of 7 over five points.
UserInfo withHdrAnd3DLUTKeys(UserInfo dictionary, std::int32_t count, std::vector<double> points) {
    Value::Array list;
    for (double point : points) list.emplace_back(point);
    dictionary["E_3DLUTMode"] = Value(std::int32_t{1});
    dictionary["INPUT_HDR_OPTION_KEY"] = Value(std::int32_t{2});
    dictionary["PEAK_BRIGHTNESS_KEY"] = Value(std::int32_t{3});
    dictionary["SYSTEM_GAMMA_KEY"] = Value(1.2F);
    dictionary["NO_KNEE_POINTS_KEY"] = Value(count);
    dictionary["KNEE_POINTS_LIST_KEY"] = Value(std::move(list));
    return dictionary;
}

TEST(MainViewData, IsZeroInEveryFieldWhenMade) {
    // No braces follow the name, so the zeros must come from the type itself; with {} an
    // aggregate's fields that lack a default would be zeroed too, and the check would prove less.
    const MainViewData made;
    EXPECT_EQ(made.brightness, 0);
    EXPECT_EQ(made.targetCoords.BlueY3, 0.0);
    EXPECT_EQ(made.dTargetBlackBrightness, 0.0);
    EXPECT_EQ(made.iNoOfKneePoints, 0);
    for (float point : made.fKneePoints) EXPECT_EQ(point, 0.0F);
    EXPECT_FALSE(made.bDrawCIE);
    EXPECT_FALSE(made.bDrawWhitePoint);
    EXPECT_EQ(made.colorSpace, 0);
}

TEST(StoredTargetReader, ReadsTheCommonKeysOfEveryTab) {
    const MainViewData target = readStoredTarget(commonTarget(2));
    EXPECT_EQ(target.brightness, 160);
    EXPECT_EQ(target.colorTemp, 6500);
    EXPECT_EQ(target.colorGamut, 3);
    EXPECT_EQ(target.colorSpace, 2);
    // The field has float precision, so the stored double 2.2 comes back as 2.2F and would not
    // equal 2.2 exactly; the coordinates below stay doubles.
    EXPECT_FLOAT_EQ(target.gamma, 2.2F);
    EXPECT_EQ(target.calibratorInfo, 18);
    EXPECT_EQ(target.calibrationMode, 2);
    EXPECT_TRUE(target.bDrawCIE);
    EXPECT_FALSE(target.bDrawWhitePoint);
    EXPECT_DOUBLE_EQ(target.whitePoint.x, 0.3127);
    EXPECT_DOUBLE_EQ(target.whitePoint.y, 0.329);
    EXPECT_DOUBLE_EQ(target.targetCoords.RedX1, 0.64);
    EXPECT_DOUBLE_EQ(target.targetCoords.GreenY2, 0.6);
    EXPECT_DOUBLE_EQ(target.targetCoords.BlueY3, 0.06);
    EXPECT_EQ(target.PictureMode, 9);
}

TEST(StoredTargetReader, ReadsKneePointsUpToTheStoredCountAndList) {
    const std::vector<double> ten = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    const std::vector<double> five(ten.begin(), ten.begin() + 5);
    struct Case {
        const char* name;
        std::int32_t storedCount;
        std::vector<double> list;
        std::int32_t expectedCount;
        int expectedPoints;
    };
    // Two limits apply separately. The count is brought into 0 to 10, so 11 gives 10 and -2 gives
    // 0. Points are filled only as far as both the count and the list reach: a count of 7 over
    // five points stays 7, fills slots 0 to 4 and leaves slots 5 and 6 at 0.
    const Case cases[] = {
        {"none", 0, {}, 0, 0},
        {"five of five", 5, five, 5, 5},
        {"ten of ten", 10, ten, 10, 10},
        {"count seven over a five-point list", 7, five, 7, 5},
        {"count three over ten stored", 3, ten, 3, 3},
        {"count above ten counts as ten", 11, ten, 10, 10},
        {"negative count", -2, ten, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MainViewData target = readStoredTarget(withHdrAnd3DLUTKeys(commonTarget(4), c.storedCount, c.list));
        EXPECT_EQ(target.iNoOfKneePoints, c.expectedCount);
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) {
            // Every list in the table is empty or a prefix of ten, so ten supplies the expected
            // value of each filled slot. Going over the whole array also shows that the slots
            // after the last point stay 0.
            const float expected = i < c.expectedPoints ? static_cast<float>(ten[static_cast<std::size_t>(i)]) : 0.0F;
            EXPECT_FLOAT_EQ(target.fKneePoints[i], expected) << "knee point " << i;
        }
    }
}

TEST(StoredTargetReader, ReadsMissingOrMistypedValuesAsZero) {
    UserInfo dictionary = commonTarget(4);
    dictionary.erase("brightness");
    // Text is not parsed: "6500" under a number's key reads as 0, just like the erased brightness.
    dictionary["colorTemp"] = Value("6500");
    dictionary["gamma"] = Value(Value::Array{});
    // The count is valid and only the list has the wrong type, so the count stays 3 while the
    // points remain 0.
    dictionary["NO_KNEE_POINTS_KEY"] = Value(std::int32_t{3});
    dictionary["KNEE_POINTS_LIST_KEY"] = Value("0.1,0.2,0.3");
    const MainViewData target = readStoredTarget(dictionary);
    EXPECT_EQ(target.brightness, 0);
    EXPECT_EQ(target.colorTemp, 0);
    EXPECT_EQ(target.gamma, 0.0F);
    EXPECT_EQ(target.iNoOfKneePoints, 3);
    EXPECT_EQ(target.fKneePoints[0], 0.0F);
    EXPECT_EQ(readStoredTarget({}).calibrationMode, 0);
}

TEST(StoredTargetReader, TruncatesRealsStoredUnderIntegerKeysAndClampsHugeIntegers) {
    UserInfo dictionary = commonTarget(2);
    // The fraction is cut off, not rounded: 159.9 gives 159, where rounding would give 160.
    dictionary["brightness"] = Value(159.9);
    dictionary["colorGamut"] = Value(std::nan(""));
    // Two to the 40th does not fit in 32 bits. PictureMode ends at the largest int32, while the
    // same number under brightness, which has a range, reads as 0 in the next test.
    dictionary["PictureMode"] = Value(std::int64_t{1} << 40);
    const MainViewData target = readStoredTarget(dictionary);
    EXPECT_EQ(target.brightness, 159);
    EXPECT_EQ(target.colorGamut, 0);
    EXPECT_EQ(target.PictureMode, INT32_MAX);
}

// A stored number no set-up tab could have set reads as missing, as one that
// is not finite does; the edges of the tabs' ranges are taken.
TEST(StoredTargetReader, ReadsNumbersOutsideTheTabsRangesAsMissing) {
    struct Case {
        const char* key;
        Value stored;
        double read;
    };
    // Numbers out of range become 0 and are not moved to the nearest bound: brightness 39 gives 0
    // and 1000 is kept, colorTemp 3999 gives 0 and 25000 is kept. The expectations 3.4F and 0.9F
    // need the suffix because those fields are floats and the comparison is exact.
    const Case cases[] = {
        {"gamma", Value(1e300), 0.0},          {"gamma", Value(9999.0), 0.0},
        {"gamma", Value(-2.2), 0.0},           {"gamma", Value(0.5), 0.0},
        {"gamma", Value(3.4), 3.4F},           {"gamma", Value(1.0), 1.0},
        {"brightness", Value(std::int32_t{2147483647}), 0}, {"brightness", Value(std::int64_t{1} << 40), 0},
        {"brightness", Value(std::int32_t{39}), 0},         {"brightness", Value(std::int32_t{1000}), 1000},
        {"colorTemp", Value(std::int64_t{1} << 40), 0},     {"colorTemp", Value(std::int32_t{-402346}), 0},
        {"colorTemp", Value(std::int32_t{3999}), 0},        {"colorTemp", Value(std::int32_t{25000}), 25000},
        {"RedX1", Value(1.5), 0.0},            {"whitePointY", Value(-0.1), 0.0},
        {"dManualWhitepointX", Value(7.0), 0.0},
        {"SYSTEM_GAMMA_KEY", Value(1e38), 0.0}, {"SYSTEM_GAMMA_KEY", Value(-3.0), 0.0},
        {"SYSTEM_GAMMA_KEY", Value(0.9), 0.9F}, {"INPUT_HDR_OPTION_KEY", Value(std::int32_t{99999}), 0},
        {"PEAK_BRIGHTNESS_KEY", Value(std::int32_t{6}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored.toReal());
        UserInfo dictionary = withHdrAnd3DLUTKeys(commonTarget(4), 2, {0.5, 50.0});
        dictionary[c.key] = c.stored;
        const MainViewData t = readStoredTarget(dictionary);
        // Pairs each key with the field it fills. A key used in the cases needs an entry here,
        // since the loop below compares nothing for a key it cannot find and the case would pass
        // unchecked.
        const std::pair<const char*, double> read[] = {
            {"gamma", t.gamma},           {"brightness", t.brightness},       {"colorTemp", t.colorTemp},
            {"RedX1", t.targetCoords.RedX1}, {"whitePointY", t.whitePoint.y}, {"dManualWhitepointX", t.dManualWhitepointX},
            {"SYSTEM_GAMMA_KEY", t.fSystemGamma}, {"INPUT_HDR_OPTION_KEY", t.iInputHDROption},
            {"PEAK_BRIGHTNESS_KEY", t.iPeakBrightnessOption},
        };
        for (const auto& [key, value] : read) {
            if (std::string(key) == c.key) {
                EXPECT_EQ(value, c.read);
            }
        }
    }
    // Each point is judged by itself: 100.5 and -1.0 become 0 in their own slots, and 0.5 before
    // them is kept.
    const UserInfo knees = withHdrAnd3DLUTKeys(commonTarget(4), 3, {0.5, 100.5, -1.0});
    const MainViewData target = readStoredTarget(knees);
    EXPECT_FLOAT_EQ(target.fKneePoints[0], 0.5F);
    EXPECT_EQ(target.fKneePoints[1], 0.0F);
    EXPECT_EQ(target.fKneePoints[2], 0.0F);
    UserInfo lut = commonTarget(3);
    lut["E_3DLUTMode"] = Value(std::int32_t{-7});
    EXPECT_EQ(readStoredTarget(lut).E_3DLUTMode, 0);
}

TEST(StoredTargetReader, ReadsNoNumberThatIsNotFinite) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::nan("");
    // 1e300 is finite as a double but too large for a float, so a plain narrowing could leave
    // infinity in gamma, the system gamma or a knee point.
    for (const double stored : {notANumber, infinity, -infinity, 1e300}) {
        SCOPED_TRACE(stored);
        UserInfo dictionary = withHdrAnd3DLUTKeys(commonTarget(4), 2, {0.5, stored});
        for (const char* key : {"gamma", "whitePointX", "whitePointY", "RedX1", "RedY1", "GreenX2", "GreenY2",
                                "BlueX3", "BlueY3", "SYSTEM_GAMMA_KEY"}) {
            dictionary[key] = Value(stored);
        }
        const MainViewData target = readStoredTarget(dictionary);
        const double numbers[] = {target.gamma,          target.whitePoint.x,      target.whitePoint.y,
                                  target.targetCoords.RedX1,  target.targetCoords.RedY1,
                                  target.targetCoords.GreenX2, target.targetCoords.GreenY2,
                                  target.targetCoords.BlueX3,  target.targetCoords.BlueY3,
                                  target.fSystemGamma,    target.fKneePoints[1]};
        for (const double number : numbers) EXPECT_TRUE(std::isfinite(number)) << number;
        EXPECT_FLOAT_EQ(target.fKneePoints[0], 0.5F);
        if (!std::isfinite(stored)) {
            EXPECT_EQ(target.targetCoords.RedX1, 0.0);
        }
    }
}

}  // namespace

namespace {

TEST(StoredTargetReader, TurnsTheManualWhitePointAndContrastOnOnlyWhenStored) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Value>> stored;
        bool manual;
        double x, y;
        bool contrast;
        double ratio;
    };
    // No case stores the two flags; they follow from the numbers. A zero or NaN counts the same as
    // an absent key: the flag stays off and the value is 0.
    const Case cases[] = {
        {"both stored",
         {{"dManualWhitepointX", Value(0.3101)}, {"dManualWhitepointY", Value(0.3162)},
          {"dWhiteContrastRatio", Value(1000.0)}},
         true, 0.3101, 0.3162, true, 1000.0},
        {"none stored", {}, false, 0.0, 0.0, false, 0.0},
        {"ratio 0 and a zero white point", {{"dManualWhitepointX", Value(0.0)}, {"dManualWhitepointY", Value(0.0)},
                                           {"dWhiteContrastRatio", Value(0.0)}},
         false, 0.0, 0.0, false, 0.0},
        {"not a number", {{"dManualWhitepointX", Value(std::nan(""))}, {"dWhiteContrastRatio", Value(std::nan(""))}},
         false, 0.0, 0.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // commonTarget has none of the three keys, so the empty list in "none stored" really tests
        // their absence.
        UserInfo dictionary = commonTarget(1);
        for (const auto& [key, value] : c.stored) dictionary[key] = value;
        const MainViewData target = readStoredTarget(dictionary);
        EXPECT_EQ(target.bManualWhitePoint, c.manual);
        EXPECT_DOUBLE_EQ(target.dManualWhitepointX, c.x);
        EXPECT_DOUBLE_EQ(target.dManualWhitepointY, c.y);
        EXPECT_EQ(target.bContrastRatioSelected, c.contrast);
        EXPECT_DOUBLE_EQ(target.dWhiteContrastRatio, c.ratio);
    }
}

}  // namespace
