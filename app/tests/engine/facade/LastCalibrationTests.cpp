/*
 * Checks what the facade reports about the last calibration and about monitor support. The date
 * text is tested as a plain function that needs no engine, while the other two tests ask the same
 * questions of a FacadeLab engine before and after start(), so a wrong answer can be tied to one
 * of the two states.
 */
#include <gtest/gtest.h>

#include "FacadeTestKit.h"
#include "facade/LastCalibration.h"

namespace app::facade::testing {
namespace {

struct DateCase {
    QDateTime when;
    const char* text;
};

TEST(LastCalibration, DateUsesATwelveHourClockWithNoonAndMidnightAsHour00) {
    const QDate day(2026, 3, 7);
    // The hour is taken modulo 12 and the AM or PM mark goes before it, so 12:30 gives PM 00:30
    // and 23:59 gives PM 11:59. A null QDateTime gives empty text.
    const DateCase cases[] = {
        {QDateTime(day, QTime(0, 5)), "2026.03.07 AM 00:05"},
        {QDateTime(day, QTime(9, 41)), "2026.03.07 AM 09:41"},
        {QDateTime(day, QTime(12, 30)), "2026.03.07 PM 00:30"},
        {QDateTime(day, QTime(23, 59)), "2026.03.07 PM 11:59"},
        {QDateTime(), ""},
    };
    for (const DateCase& c : cases) EXPECT_EQ(lastCalibratedDateText(c.when), QString::fromUtf8(c.text)) << c.text;
}

TEST(LastCalibration, NoneWithoutARunningEngineOrARecord) {
    FacadeLab lab;
    EXPECT_EQ(fetchLastCalibratedDate(*lab.engine), (std::pair<std::int32_t, std::string>{0, ""}));
    ASSERT_TRUE(lab.start());
    EXPECT_EQ(fetchLastCalibratedDate(*lab.engine).second, "") << "the lab's monitor has no calibration record yet";
}

TEST(FacadeCapabilityQueries, FollowTheEngineState) {
    FacadeLab lab;
    EXPECT_FALSE(lab.engine->canOrbelUIEnable());
    EXPECT_NE(lab.engine->getOrbelExceptionalType(), 0) << "no supported monitor while stopped";
    EXPECT_EQ(lab.engine->readCurrentOrbelScreen(), nullptr);
    ASSERT_TRUE(lab.start());
    EXPECT_TRUE(lab.engine->canOrbelUIEnable());
    EXPECT_EQ(lab.engine->getOrbelExceptionalType(), 0);
}

}  // namespace
}  // namespace app::facade::testing
