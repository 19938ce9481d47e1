// How the pop-up is driven: by showing its view, by its lists' actions, and
// through the hub when the program makes it.
#include <memory>

#include <QAction>
#include <QMenu>

#include "ReservationTestSupport.h"
#include "platform/qt/DistributedNotifications.h"
#include "settings/reservation/ReservationPopUpFactory.h"
#include "shell/hub/RecordingMainWindowController.h"
#include "shell/hub/UIManager.h"
#include "widgets/KestPopUpButton.h"

namespace {

using namespace reservation_testing;

class ReservationWiring : public ReservationTest {};

// Every showing reloads the preference file and fills the tables again.
TEST_F(ReservationWiring, EachShowingReadsTheFileAgain) {
    useFixture("no-previous-reservation.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    popUp.view()->show();
    settle();
    EXPECT_EQ(text(&O::m_goalBrightness), "120 cd/m²");

    // Another writer stores a new target while the view is out of the window.
    popUp.view()->hide();
    app::shell::PreferenceManager other(preferenceFile());
    auto target = std::make_shared<platform::UserInfo>(*other.getUserPreference().calibrationData);
    (*target)["brightness"] = std::int32_t{250};
    other.updateCalibrationData(target);
    other.saveUserPreference();
    popUp.view()->show();
    settle();
    EXPECT_EQ(text(&O::m_goalBrightness), "250 cd/m²");
}

// A list closed without a choice sends its action too; only a chosen entry counts.
TEST_F(ReservationWiring, ListActionActsOnlyAfterAChoice) {
    useFixture("lut3d-with-previous.plist");
    ConfigureReservationViewController& popUp = openPopUp();
    app::widgets::KestPopUpButton& periods = *popUp.outlets().m_SchedulerPeriodList;
    QAction* daily = periods.itemAtIndex(1);
    ASSERT_EQ(daily->data().toInt(), 1);

    periods.selectItemAtIndex(1);
    Q_EMIT periods.actionTriggered();
    EXPECT_EQ(popUp.workingSchedule().eScheduleDurationType, 2);
    EXPECT_EQ(text(&O::m_nextScheduledTime), "2030-01-05 21:00");

    Q_EMIT periods.menu()->triggered(daily);
    Q_EMIT periods.actionTriggered();
    EXPECT_EQ(popUp.workingSchedule().eScheduleDurationType, 1);
    EXPECT_EQ(text(&O::m_nextScheduledTime), "2030-01-03 21:00");
}

// The program's pop-up closes through the hub once Reserve has stored the reservation.
TEST_F(ReservationWiring, ProgramPopUpClosesThroughTheHub) {
    app::shell::PreferenceManager& preferences = useFixture("lut3d-with-previous.plist");
    UIManager hub(preferences);
    RecordingMainWindowController* window = nullptr;
    hub.setMainWindowFactory([&window] {
        auto made = std::make_unique<RecordingMainWindowController>();
        window = made.get();
        return made;
    });
    hub.loadMainWindow();
    ASSERT_NE(window, nullptr);
    window->clearCalls();
    platform::qt::DistributedNotifications notifications;
    std::vector<platform::Notification> received;
    notifications.addObserver("ORBEL_RESCHEDULE_AUTO_CALIBRATION_MSG",
                              [&received](const platform::Notification& note) { received.push_back(note); });

    auto popUp = app::reservation::makeConfigureReservationPopUp(hub, preferences, notifications);
    auto* controller = dynamic_cast<ConfigureReservationViewController*>(popUp.get());
    ASSERT_NE(controller, nullptr);
    controller->viewWillAppear();
    controller->onReserveButtonPressed();
    settle();
    EXPECT_EQ(window->calls(), std::vector<std::string>{"closeConfigureReservationUI"});
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received.front().userInfo.at("DATE").toDate(), localDate(2030, 1, 5, 21, 0));
}

}  // namespace
