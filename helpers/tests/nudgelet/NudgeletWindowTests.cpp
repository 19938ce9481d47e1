/*
 * Checks the reminder window by its pixels and then by a real click. The first test draws the
 * window without a flow, before and after Calibrate is enabled. The second joins window and flow:
 * the click calls calibrate(), the flow posts its request, and a second bus connection standing
 * for the main program records the post with its sender. That request counts only if it comes from
 * the connection owning Nudgelet's name, the same rule by which the receiving program accepts it.
 */
#include "ReminderWindow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "HelperTestSupport.h"
#include "ReminderFlow.h"
#include "helpers/HelperPreferences.h"
#include "helpers/ProgramBusNames.h"
#include "helpers/ProgramMessages.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/SessionBusNames.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Theme.h"

namespace {

using helpers::nudgelet::ReminderWindow;
namespace messages = helpers::messages;

// Draws the widget without needing it on screen and turns the result into one known format.
// QColor::rgb() carries full alpha, so a probed point must be opaque to match. The probes use
// widget coordinates as image coordinates, which holds at a device pixel ratio of 1.
QImage render(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Keeps the picture for people to look at; the checks use the image in memory and don't depend on
// the saved file.
void saveScreenshot(const QImage& image, const char* name) {
    const std::filesystem::path folder = LUMIVANE_SCREENSHOT_FOLDER;
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / name).string()));
}

// A point inside the button's fill, clear of its rounded corners and its title.
QPoint fillPoint(const QWidget* button) {
    // geometry() is relative to the button's parent, so the point fits the window's image as long
    // as the button sits directly in the window. A button at (20, 90) is probed at (26, 96).
    return button->geometry().topLeft() + QPoint(6, 6);
}

TEST(NudgeletWindow, LooksWithCalibrateDisabledAndEnabled) {
    ReminderWindow window;
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.messageLabel()->text(),
              "Your monitor is scheduled to be calibrated now.\nTo run the calibration now, click Calibrate for picture mode.");
    EXPECT_EQ(window.calibrateButton()->text(), "Calibrate for picture mode") << "the button the message names";
    EXPECT_FALSE(window.calibrateButton()->isEnabled()) << "disabled until the run check";

    const auto& colours = app::widgets::theme();
    struct Shot {
        const char* file;
        bool enabled;
        QColor calibrateFill;
    };
    // The disabled look comes first because the window starts that way and the loop only ever
    // enables: both shots are of the same window.
    const Shot shots[] = {
        {"reminder-calibrate-disabled.png", false, colours.defaultButtonDisabledFill},
        {"reminder-calibrate-enabled.png", true, colours.accent},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        if (shot.enabled) window.enableCalibrate();
        const QImage image = render(window);
        saveScreenshot(image, shot.file);
        EXPECT_EQ(image.pixel(window.width() / 2, 3), ReminderWindow::kTitleBandColour.rgb()) << "title band";
        EXPECT_EQ(image.pixel(4, window.height() - 4), ReminderWindow::kBackgroundColour.rgb()) << "body";
        // With the probe at row 3 this pins down the band's lower edge: for a band 30 high, row 3
        // must have the band's colour and row 34 the body's.
        EXPECT_EQ(image.pixel(4, ReminderWindow::kTitleBandHeight + 4), ReminderWindow::kBackgroundColour.rgb())
            << "just below the band";
        EXPECT_EQ(image.pixel(fillPoint(window.calibrateButton())), shot.calibrateFill.rgb()) << "Calibrate";
        EXPECT_EQ(image.pixel(fillPoint(window.cancelButton())), colours.faceNormal.rgb()) << "Cancel";
    }
}

// Post signals as another program on the bus sees them, with their senders.
class PostRecorder : public QObject {
    Q_OBJECT
public:
    struct Post {
        QString name;
        QString sender;
    };
    std::vector<Post> posts;

public Q_SLOTS:
    // Taking the whole QDBusMessage gives access to the sender, which a slot with plain arguments
    // would not see. service() is the sender's unique bus name, such as ":1.42", and not a name it
    // owns. A post without arguments is recorded with an empty name.
    void onPost(const QDBusMessage& message) { posts.push_back({message.arguments().value(0).toString(), message.service()}); }
};

// The window and the flow in this process, which owns Nudgelet's bus name as
// the program does; a second connection stands for the main program.
class NudgeletClick : public helpers_test::HomeFolderTest {
protected:
    // The session bus connection is shared by the whole test process and outlives this test, so
    // the name is given back by hand, also after a failed ASSERT. The test's own QDBusConnection
    // is gone by now, so the disconnect can really close the second connection.
    void TearDown() override {
        QDBusConnection::sessionBus().interface()->unregisterService(QStringLiteral("org.lumivane.Nudgelet"));
        QDBusConnection::disconnectFromBus(QStringLiteral("nudgelet-main-program"));
        HomeFolderTest::TearDown();
    }
};

TEST_F(NudgeletClick, ClickOnCalibrateAsksTheRunningMainProgramUpFromNudgeletsNameThenQuits) {
    writePreferences("<key>SchedulerEnableFlag</key><true/>");
    ASSERT_EQ(platform::qt::bus_names::request("org.lumivane.Nudgelet"), platform::qt::bus_names::Request::Owned);
    // A named connection has its own unique name on the bus, so it receives the posts as another
    // process would. Owning the main program's name makes the flow ask it up instead of launching
    // it.
    QDBusConnection mainProgram =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("nudgelet-main-program"));
    ASSERT_EQ(mainProgram.interface()->registerService(QStringLiteral("org.lumivane.Lumivane")).value(),
              QDBusConnectionInterface::ServiceRegistered);
    PostRecorder recorder;
    // The empty service name matches any sender. The recorder therefore hears other posts too, and
    // the sender is checked afterwards.
    ASSERT_TRUE(mainProgram.connect(QString(), QStringLiteral("/org/lumivane/Notifications"),
                                    QStringLiteral("org.lumivane.Notifications"), QStringLiteral("Post"), &recorder,
                                    SLOT(onPost(QDBusMessage))));

    platform::qt::DistributedNotifications notifications;
    int quits = 0;
    // Declared before the flow, whose enableCalibrate service refers to it, so the window is still
    // there for as long as the flow lives.
    ReminderWindow window;
    helpers::nudgelet::ReminderFlow flow(
        notifications,
        {
            .now = [] { return platform::Date{}; },
            .readPreferences = [] { return helpers::preferences::read(); },
            .writePreference = [](const std::string& key,
                                  const platform::Value& value) { return helpers::preferences::write(key, value); },
            .isRunInProgress = [] { return false; },
            .isMainProgramRunning = [] { return helpers::isProgramRunning("Lumivane"); },
            .launchMainProgram = [] { return false; },
            .enableCalibrate = [&window] { window.enableCalibrate(); },
            .quit = [&quits] { ++quits; },
            .timer = std::make_shared<platform::qt::testing::FakeDelayTimer>(),
        });
    QObject::connect(&window, &ReminderWindow::calibrateClicked, [&flow] { flow.calibrate(); });
    // With reminders on and no run in progress, these steps enable the button and don't quit, so
    // the one quit counted below comes from the click.
    flow.viewLoaded();
    flow.finishedLaunching();
    ASSERT_TRUE(window.calibrateButton()->isEnabled());

    window.move(0, 0);
    window.show();
    // Input is sent to the native window, which can take it once it is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint inside = window.calibrateButton()->geometry().center();
    // Puts the pointer itself where the sent events say it is, so that both agree about what lies
    // under it.
    QCursor::setPos(window.mapToGlobal(inside));
    QTest::mouseMove(window.windowHandle(), inside);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, inside);
    // The fake timer is never advanced, so this also shows that a running main program is asked up
    // without any delay.
    EXPECT_EQ(quits, 1);

    // Posts carry the unique name, so the owned name is translated into its owner's unique name
    // before the two are compared.
    const QString nudgeletOwner = mainProgram.interface()->serviceOwner(QStringLiteral("org.lumivane.Nudgelet")).value();
    const auto maximizeFromNudgelet = [&] {
        for (const auto& post : recorder.posts) {
            if (post.name == messages::kMaximizeMainWindow && post.sender == nudgeletOwner) return true;
        }
        return false;
    };
    EXPECT_TRUE(helpers_test::processEventsUntil(maximizeFromNudgelet));
}

}  // namespace

#include "NudgeletWindowTests.moc"
