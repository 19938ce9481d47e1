// The schedule controls of the pop-up change only its working copy.
#include <optional>
#include <vector>

#include "ReservationTestSupport.h"
#include "schedule/ScheduleDates.h"

namespace {

using namespace reservation_testing;

// Stored: weekly at 21:00, next on 5 January 2030; now is 3 January, 10:00.
struct WorkingCopyCase {
    const char* name;
    // An empty period or time leaves that control untouched, so a case can change one of them or
    // both.
    std::optional<int> period;
    std::optional<QString> time;
    QString nextDate;
    int workingPeriod;
    int workingHour;
    int workingMinute;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name on
    // failure instead of its raw bytes.
    friend void PrintTo(const WorkingCopyCase& test, std::ostream* out) { *out << test.name; }
};

class ReservationWorkingCopy : public ReservationTest, public ::testing::WithParamInterface<WorkingCopyCase> {};

TEST_P(ReservationWorkingCopy, ChangesStayInThePopUp) {
    useFixture("lut3d-with-previous.plist");
    // The baseline is read after the store's own save, so the comparison at the end is against
    // what the store writes and not against the fixture's original bytes.
    store().saveUserPreference();
    const std::string before = readBytes(preferenceFile());
    ConfigureReservationViewController& popUp = openPopUp();
    // The period goes first, because each choice works on the date left by the one before. Weekly
    // moves the date to 10 January at 21:00, and the time change then keeps that day and gives 10
    // January at 15:00.
    if (GetParam().period) choosePeriod(popUp, *GetParam().period);
    if (GetParam().time) chooseTime(popUp, *GetParam().time);

    EXPECT_EQ(text(&O::m_nextScheduledTime), GetParam().nextDate);
    EXPECT_EQ(popUp.workingSchedule().eScheduleDurationType, GetParam().workingPeriod);
    EXPECT_EQ(popUp.workingSchedule().iScheduleHour, GetParam().workingHour);
    EXPECT_EQ(popUp.workingSchedule().iScheduleMin, GetParam().workingMinute);
    closePopUp();
    // Read after closing, so that a write made on close is caught as well as one made by the two
    // controls.
    EXPECT_EQ(readBytes(preferenceFile()), before);
    EXPECT_TRUE(m_posted.empty());
}

// Daily picks today if the time is still ahead of 10:00 and tomorrow if it has passed: 15:30 gives
// 3 January, 09:30 gives 4 January. Period 4 is 30 days, so 3 January becomes 2 February.
INSTANTIATE_TEST_SUITE_P(
    Changes, ReservationWorkingCopy,
    ::testing::Values(
        WorkingCopyCase{"DailyLaterToday", 1, QString("P.M 03:30"), "2030-01-03 15:30", 1, 15, 30},
        WorkingCopyCase{"DailyAlreadyPast", 1, QString("A.M 09:30"), "2030-01-04 09:30", 1, 9, 30},
        WorkingCopyCase{"WeeklyThenTime", 2, QString("P.M 03:00"), "2030-01-10 15:00", 2, 15, 0},
        WorkingCopyCase{"TimeKeepsTheDayOfTheNextDate", std::nullopt, QString("A.M 12:30"), "2030-01-05 00:30", 2, 0, 30},
        WorkingCopyCase{"PeriodOnly", 4, std::nullopt, "2030-02-02 21:00", 4, 21, 0},
        WorkingCopyCase{"NoonIsHourTwelve", std::nullopt, QString("P.M 12:00"), "2030-01-05 12:00", 2, 12, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ReservationTest, StoredScheduleSelectsItsEntries) {
    useFixture("lut3d-with-previous.plist");
    const ConfigureReservationViewController& popUp = openPopUp();
    EXPECT_EQ(popUp.outlets().m_SchedulerPeriodList->title(), "Weekly");
    EXPECT_EQ(popUp.outlets().m_SchedulerTimeList->title(), "P.M 09:00");
    // 48 half-hour entries plus the separator at index 0.
    EXPECT_EQ(popUp.outlets().m_SchedulerTimeList->numberOfItems(), 49);
    EXPECT_TRUE(popUp.outlets().m_SchedulerTimeList->itemAtIndex(0)->isSeparator());
    EXPECT_TRUE(popUp.outlets().m_SchedulerPeriodList->itemAtIndex(0)->isSeparator());
}

TEST_F(ReservationTest, StoredTimeWithoutEntryShowsTheFirstEntry) {
    // 21:15 falls between two half-hour entries, and the period code 9 below lies outside 1 to 6,
    // so neither list has an item to select.
    useFixture("lut3d-with-previous.plist").updateAutoSchedulerMinute(15);
    store().updateAutoSchedulerDurationType(9);
    store().saveUserPreference();
    const ConfigureReservationViewController& popUp = openPopUp();
    EXPECT_EQ(popUp.outlets().m_SchedulerTimeList->title(), "A.M 12:00");
    // The title alone would look like a real choice of midnight, so the missing selection is
    // checked separately.
    EXPECT_EQ(popUp.outlets().m_SchedulerTimeList->selectedItem(), nullptr);
    EXPECT_EQ(popUp.outlets().m_SchedulerPeriodList->title(), "Daily");
    EXPECT_EQ(popUp.outlets().m_SchedulerPeriodList->selectedItem(), nullptr);
}

// With no next date stored the pop-up computes a fresh one: now + the period, at the stored time.
TEST_F(ReservationTest, NoDateStoredGivesAFreshWorkingDate) {
    // The sentinel from noDate() stands for "no date" in the store. It must not reach the label as
    // a date: weekly from 3 January gives 10 January at the stored 21:00.
    useFixture("lut3d-with-previous.plist").updateAutoSchedulerNextScheduledDate(app::settings::schedule::noDate());
    store().saveUserPreference();
    const ConfigureReservationViewController& popUp = openPopUp();
    EXPECT_EQ(text(&O::m_nextScheduledTime), "2030-01-10 21:00");
    EXPECT_EQ(popUp.nextScheduledDate(), localDate(2030, 1, 10, 21, 0));
}

TEST_F(ReservationTest, ReservationOffShowsNoDateAndDashesAfterATimeChange) {
    useFixture("lut3d-with-previous.plist").updateSchedulerReservationState(false);
    store().saveUserPreference();
    ConfigureReservationViewController& popUp = openPopUp();
    EXPECT_EQ(text(&O::m_nextScheduledTime), "");
    chooseTime(popUp, "P.M 03:00");
    EXPECT_EQ(text(&O::m_nextScheduledTime), "--");
    // The time chosen while the label showed dashes is kept: the weekly choice counts seven days
    // from now and lands on 15:00, not on the stored 21:00.
    choosePeriod(popUp, 2);
    EXPECT_EQ(text(&O::m_nextScheduledTime), "2030-01-10 15:00");
}

}  // namespace
