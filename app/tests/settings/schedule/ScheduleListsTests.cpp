/*
 * Checks that the values of a schedule survive each change of form: period codes to list entries
 * and intervals, hours and minutes to the texts of the time list and back, and a finished schedule
 * to the user info of the reschedule message. The tests use the list functions directly, without a
 * screen. They also fix what happens to values that have no entry, since stored preferences can
 * hold them.
 */
#include <string>

#include <gtest/gtest.h>

#include "schedule/RescheduleMessage.h"
#include "schedule/ScheduleDates.h"
#include "schedule/SchedulePeriods.h"
#include "schedule/ScheduleTimes.h"

namespace {

namespace schedule = app::settings::schedule;

TEST(ScheduleLists, PeriodEntriesCarryTheirCodesInOrder) {
    ASSERT_EQ(schedule::kPeriodEntries.size(), 6u);
    for (std::size_t index = 0; index < schedule::kPeriodEntries.size(); ++index) {
        const auto& entry = schedule::kPeriodEntries[index];
        // Codes start at 1 and list positions at 0, so the order of the table is part of its
        // meaning: moving an entry would change which code a position stands for.
        EXPECT_EQ(entry.code, static_cast<std::int32_t>(index + 1));
        EXPECT_EQ(schedule::periodIntervalOrZero(entry.code).count(), entry.days * 86400LL) << entry.layoutTitle;
        EXPECT_EQ(schedule::periodIndex(entry.code), index);
    }
    EXPECT_EQ(schedule::kPeriodEntries[2].localisationKey, "T_BY_2_WEEKS");
    for (const std::int32_t outside : {0, 7, -1}) EXPECT_FALSE(schedule::periodIndex(outside)) << outside;
}

TEST(ScheduleLists, TimeListHas48EntriesFromMorningMidnightToEvening) {
    const auto& texts = schedule::timeEntryTexts();
    EXPECT_EQ(texts[0], "A.M 12:00");
    EXPECT_EQ(texts[1], "A.M 12:30");
    EXPECT_EQ(texts[2], "A.M 01:00");
    EXPECT_EQ(texts[23], "A.M 11:30");
    EXPECT_EQ(texts[24], "P.M 12:00");
    EXPECT_EQ(texts[26], "P.M 01:00");
    EXPECT_EQ(texts[47], "P.M 11:30");
    // Every entry stands for its own half hour of the day, and reads back to it.
    for (std::size_t index = 0; index < texts.size(); ++index) {
        // Fatal, because the value is dereferenced on the next line. Entry 27, for instance, is
        // "P.M 01:30", and 13 * 60 + 30 = 810 = 27 * 30.
        const auto time = schedule::timeOfEntry(texts[index]);
        ASSERT_TRUE(time) << texts[index];
        EXPECT_EQ(time->hour * 60 + time->minute, static_cast<std::int32_t>(index) * 30) << texts[index];
        EXPECT_EQ(schedule::timeEntryIndex(time->hour, time->minute), index) << texts[index];
    }
}

TEST(ScheduleLists, StoredTimesAndTheirEntries) {
    struct Case {
        std::int32_t hour;
        std::int32_t minute;
        const char* text;
        bool listed;
    };
    // A text is made for hours outside the day too. Hour 24 gives 24 - 12 = 12 and so shares its
    // text with noon, which is listed, while 25 gives "P.M 13:00", which is not. 09:15 reads well
    // but is no half hour.
    const Case cases[] = {
        {0, 30, "A.M 12:30", true},  {12, 0, "P.M 12:00", true},   {23, 30, "P.M 11:30", true},
        {13, 0, "P.M 01:00", true},  {9, 15, "A.M 09:15", false},  {24, 0, "P.M 12:00", true},
        {25, 0, "P.M 13:00", false}, {-1, 0, "A.M -1:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(schedule::timeEntryText(c.hour, c.minute), c.text);
        EXPECT_EQ(schedule::timeEntryIndex(c.hour, c.minute).has_value(), c.listed);
    }
}

TEST(ScheduleLists, ChosenEntriesAndMalformedTexts) {
    struct Case {
        const char* text;
        std::optional<schedule::TimeOfDay> expected;
    };
    // The reader takes one fixed form: the marker, two digits from 01 to 12, a colon and two
    // digits below 60. Midnight is written as 12, so "A.M 00:00" is refused, and text before the
    // marker is not skipped.
    const Case cases[] = {
        {"A.M 12:00", schedule::TimeOfDay{0, 0}},  {"P.M 12:30", schedule::TimeOfDay{12, 30}},
        {"P.M 01:00", schedule::TimeOfDay{13, 0}}, {"A.M 11:30", schedule::TimeOfDay{11, 30}},
        {"", std::nullopt},                        {"A.M 1:00", std::nullopt},
        {"P.M 13:00", std::nullopt},               {"A.M 00:00", std::nullopt},
        {"A.M 10:60", std::nullopt},               {"P.M 10-30", std::nullopt},
        {"12:00", std::nullopt},                   {"X A.M 10:00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(schedule::timeOfEntry(c.text), c.expected);
    }
}

TEST(ScheduleLists, RescheduleUserInfoKeepsTheKeysAndIntegerWidth) {
    const platform::Date date{std::chrono::seconds(1800000000)};
    // The order is date, period code, hour, minute, so the 2 must come back under SCHEDULE_TYPE.
    const auto info = schedule::rescheduleUserInfo({date, 2, 15, 30});
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info.at("DATE").toDate(), date);
    // toInteger() alone would not show the width, so the 32-bit type is checked by itself.
    EXPECT_TRUE(info.at("SCHEDULE_TIME_HOUR").isInteger32());
    EXPECT_EQ(info.at("SCHEDULE_TIME_HOUR").toInteger(), 15);
    EXPECT_EQ(info.at("SCHEDULE_TIME_MIN").toInteger(), 30);
    EXPECT_EQ(info.at("SCHEDULE_TYPE").toInteger(), 2);
}

}  // namespace
