// Reserve stores the target and the working schedule, tells the scheduler and
// closes; any other closing stores nothing.
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <QCursor>
#include <QDateTime>
#include <QTest>

#include "ReservationTestSupport.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/testing/BusListener.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "schedule/RescheduleMessage.h"
#include "widgets/KestCustomButton.h"

namespace {

using namespace reservation_testing;

// The root entries of a property list as plistutil prints them: key -> the element text of its value.
std::map<std::string, std::string> entriesByPlistutil(const std::filesystem::path& file) {
    const std::string plistutil = LUMIVANE_PLISTUTIL;
    EXPECT_FALSE(plistutil.empty()) << "plistutil (libplist-utils) is needed";
    const std::string command = plistutil + " -f xml -i '" + file.string() + "' -o -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    std::map<std::string, std::string> entries;
    std::istringstream lines(output);
    std::string line;
    std::string key;
    // Indentation tells the levels apart: a root key starts with one tab, while a key inside a
    // nested dictionary starts with more and so joins the text of the root entry being collected.
    // Lines without a tab, such as the closing tags of the root, are dropped.
    while (std::getline(lines, line)) {
        if (line.rfind("\t<key>", 0) == 0) {
            // Six is the length of the tab and the opening tag: for a key named gamma the closing
            // tag is found at 11, and 11 - 6 leaves its five letters.
            key = line.substr(6, line.find("</key>") - 6);
            entries[key];
        } else if (!key.empty() && line.rfind("\t", 0) == 0) {
            // One tab is removed and a newline added to each line, which is why the expected texts
            // in the tests end in a newline.
            entries[key] += line.substr(1) + "\n";
        }
    }
    return entries;
}

// The first pass collects keys that were added or changed, the second those that were removed, so
// comparing the whole set also proves that nothing vanished from the file.
std::set<std::string> changedKeys(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
    std::set<std::string> keys;
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        if (old == before.end() || old->second != value) keys.insert(key);
    }
    for (const auto& [key, value] : before) {
        if (!after.count(key)) keys.insert(key);
    }
    return keys;
}

class ReservationReserve : public ReservationTest {
protected:
    // The fixture as the store writes it, so that a save adds no keys of its own.
    void useWrittenFixture(const std::string& fixture) {
        // useFixture has to come first because it opens the store that then rewrites the file; a
        // state read afterwards differs from a later one by the effect of the pop-up alone.
        useFixture(fixture);
        store().saveUserPreference();
    }
};

TEST_F(ReservationReserve, WritesTheTargetAndTheFourScheduleKeysOnly) {
    useWrittenFixture("lut3d-with-previous.plist");
    // Taken before the pop-up opens, so a key written by merely opening it or by choosing an entry
    // would show up in the difference too.
    const auto before = entriesByPlistutil(preferenceFile());
    ConfigureReservationViewController& popUp = openPopUp();
    choosePeriod(popUp, 1);
    chooseTime(popUp, "P.M 03:30");
    popUp.onReserveButtonPressed();

    const auto after = entriesByPlistutil(preferenceFile());
    EXPECT_EQ(changedKeys(before, after),
              (std::set<std::string>{"AutoSchedulerCalibrationPeriod", "AutoSchedulerHours", "AutoSchedulerMins",
                                     "AutoSchedulerNextScheduledDate", "PreviouslySavedCalibrationData"}));
    EXPECT_EQ(after.at("PreviouslySavedCalibrationData"), after.at("CalibrationData"));
    EXPECT_EQ(after.at("AutoSchedulerCalibrationPeriod"), "<integer>1</integer>\n");
    EXPECT_EQ(after.at("AutoSchedulerHours"), "<integer>15</integer>\n");
    EXPECT_EQ(after.at("AutoSchedulerMins"), "<integer>30</integer>\n");
    // 15:30 in the tests' zone is 06:30 UTC, and the day stays 3 January because that time is
    // still ahead of the fixed now of 10:00.
    EXPECT_EQ(after.at("AutoSchedulerNextScheduledDate"), "<date>2030-01-03T06:30:00Z</date>\n");

    ASSERT_EQ(m_posted.size(), 1U);
    const platform::UserInfo& posted = m_posted.front();
    EXPECT_EQ(posted.at("DATE").toDate(), localDate(2030, 1, 3, 15, 30));
    EXPECT_EQ(posted.at("SCHEDULE_TYPE"), platform::Value(std::int32_t{1}));
    EXPECT_EQ(posted.at("SCHEDULE_TIME_HOUR"), platform::Value(std::int32_t{15}));
    EXPECT_EQ(posted.at("SCHEDULE_TIME_MIN"), platform::Value(std::int32_t{30}));
    EXPECT_EQ(m_closeRequests, 0) << "the pop-up closes after the Reserve step has returned";
    settle();
    EXPECT_EQ(m_closeRequests, 1);
}

// With no list touched, the stored period 2 and time 21:00 stay in force: 5 January 21:00 local is
// the 12:00 UTC expected in the file.
TEST_F(ReservationReserve, UnchangedScheduleReservesTheStoredOne) {
    useWrittenFixture("no-previous-reservation.plist");
    openPopUp().onReserveButtonPressed();
    const auto after = entriesByPlistutil(preferenceFile());
    EXPECT_EQ(after.at("PreviouslySavedCalibrationData"), after.at("CalibrationData"));
    EXPECT_EQ(after.at("AutoSchedulerNextScheduledDate"), "<date>2030-01-05T12:00:00Z</date>\n");
    ASSERT_EQ(m_posted.size(), 1U);
    EXPECT_EQ(m_posted.front(), app::settings::schedule::rescheduleUserInfo({localDate(2030, 1, 5, 21, 0), 2, 21, 0}));
}

TEST_F(ReservationReserve, ReserveButtonRunsTheStepAndClosesThePopUp) {
    useWrittenFixture("lut3d-with-previous.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    popUp.view()->resize(popUp.view()->minimumSize());
    popUp.view()->show();
    settle();
    // A click as the pointer gives it: move in, press, release.
    QWidget* button = popUp.outlets().m_reserveButton;
    // The events go to the window's handle rather than to the button, so the point must be in
    // window coordinates and Qt itself has to find the button under it. The view is shown first
    // because a window that was never shown may have no handle.
    QWidget* window = button->window();
    const QPoint point = button->mapTo(window, button->rect().center());
    QCursor::setPos(window->mapToGlobal(point));
    QTest::mouseMove(window->windowHandle(), point);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, point);
    settle();
    EXPECT_EQ(m_posted.size(), 1U);
    EXPECT_EQ(m_closeRequests, 1);
}

// Another program on the session bus receives the message, with the date the file now holds.
TEST_F(ReservationReserve, SchedulerReceivesTheStoredDateOnTheBus) {
    // A bus of this test's own, so that no other program's messages arrive.
    platform::qt::testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error();
    platform::qt::testing::BusListener listener(QStringLiteral("reservation-listener"));
    ASSERT_TRUE(listener.isListening());
    platform::qt::DistributedNotifications notifications;
    // Must be set before openPopUp, which copies m_post into the ports when it builds the
    // controller; m_posted therefore stays empty in this test.
    m_post = [&notifications](const platform::UserInfo& userInfo) {
        notifications.post(app::settings::schedule::kRescheduleReservationMessage, userInfo);
    };
    useWrittenFixture("lut3d-with-previous.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    choosePeriod(popUp, 3);
    popUp.onReserveButtonPressed();

    ASSERT_TRUE(platform::qt::testing::processEventsUntil([&listener] { return !listener.received().isEmpty(); }));
    ASSERT_EQ(listener.received().size(), 1);
    const platform::qt::testing::BusListener::Received& message = listener.received().front();
    EXPECT_EQ(message.name, "ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG");
    const QDateTime sent = QDateTime::fromString(message.userInfo.value("DATE").toString(), Qt::ISODateWithMs);
    const std::string stored = entriesByPlistutil(preferenceFile()).at("AutoSchedulerNextScheduledDate");
    // The stored text is a date element with a newline: the six characters of the opening tag are
    // skipped, and the 20 up to the closing tag, 2030-01-17T12:00:00Z, are parsed.
    const QDateTime file = QDateTime::fromString(QString::fromStdString(stored.substr(6, stored.find("</date>") - 6)),
                                                 Qt::ISODate);
    ASSERT_TRUE(sent.isValid());
    EXPECT_EQ(sent, file);
    // Period 3 gives a date 14 days after 3 January, at 21:00 local time, which is 12:00 UTC.
    EXPECT_EQ(file, QDateTime(QDate(2030, 1, 17), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(message.userInfo.value("SCHEDULE_TYPE").toInt(), 3);
}

TEST_F(ReservationReserve, ClosingWithoutReserveLeavesTheFileAsItWas) {
    useWrittenFixture("lut3d-with-previous.plist");
    // Bytes are compared rather than entries, so even a save that wrote equal values in another
    // layout would fail here.
    const std::string before = readBytes(preferenceFile());
    ConfigureReservationViewController& popUp = openPopUp();
    choosePeriod(popUp, 1);
    chooseTime(popUp, "A.M 06:00");
    // Destroys the controller, so popUp must not be used after this line.
    closePopUp();
    settle();
    EXPECT_EQ(readBytes(preferenceFile()), before);
    EXPECT_TRUE(m_posted.empty());
    EXPECT_EQ(m_closeRequests, 0);
}

}  // namespace
