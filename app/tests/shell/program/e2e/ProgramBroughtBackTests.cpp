#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ProgramProcess.h"
#include "ReminderWindow.h"
#include "XDisplayClient.h"
#include "platform/testing/XvfbServer.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"

// A main window the user closed or minimised comes back, in the program on
// the default lab: a second start of the program asks the running one over
// the session bus, and the reminder's Calibrate posts its maximise message.
// They run on the offscreen platform and once more on an X server
// (ProgramBroughtBack.OnX11), where the window's activation is the server's.
namespace {

using namespace std::chrono_literals;
using program_test::ProgramProcess;
using screen_test::ProgramHarness;

enum class Away { Closed, Minimised };

struct WindowAway {
    const char* why;
    Away away;
    const char* button;  // the title-bar picture the user presses
};

constexpr WindowAway kAway[] = {
    {"closed", Away::Closed, "closeButton"},
    {"minimised", Away::Minimised, "minimizeButton"},
};

class ProgramBroughtBack : public screen_test::ProgramE2ETest {
protected:
    // Reminders on: the reminder shows itself only then.
    void beforeStart() override { writePreferences("<key>SchedulerEnableFlag</key><true/>"); }

    QWidget* shownWindow() {
        std::string why;
        EXPECT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
        app::window::MainWindowController* controller = ProgramHarness::mainWindow();
        if (controller == nullptr) return nullptr;
        controller->showWindow();
        if (controller->isTutorialViewOpen()) controller->closeTutorialViewController();
        EXPECT_TRUE(ProgramHarness::closeShownMessages(*controller->window(), &why)) << why;
        return controller->window();
    }

    // Presses the window's close or minimise picture, as the user does.
    static bool putAway(QWidget& window, const WindowAway& how) {
        QWidget* button = ProgramHarness::findNamed(QString::fromLatin1(how.button));
        if (button == nullptr) return false;
        return ProgramHarness::press(
            *button, [&] { return how.away == Away::Closed ? !window.isVisible() : window.isMinimized(); }, 5s);
    }

    // The window the X server gives the keyboard to, on an X server; nothing
    // on the offscreen platform, which keeps a window's activation across a
    // hide (it tracks none).
    static std::optional<std::uint32_t> serversActiveWindow() {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr) return std::nullopt;
        return program_test::XDisplayClient::inputFocus(x11->connection());
    }

    // Shown, not minimised, and (on an X server) the window with the keyboard.
    static bool isBackAndActive(QWidget& window) {
        const auto active = serversActiveWindow();
        return window.isVisible() && (window.windowState() & Qt::WindowMinimized) == 0 &&
               (!active || *active == window.winId());
    }

    static std::string describe(QWidget& window) {
        const auto active = serversActiveWindow();
        return "visible " + std::to_string(window.isVisible()) + ", state " +
               std::to_string(static_cast<int>(window.windowState())) + ", keyboard on " +
               (active ? std::to_string(*active) + " (the window is " + std::to_string(window.winId()) + ")"
                       : std::string("(no X server)"));
    }
};

TEST_F(ProgramBroughtBack, ASecondStartShowsTheRunningProgramsWindowAndEndsWithStatusZero) {
    QWidget* window = shownWindow();
    ASSERT_NE(window, nullptr);
    for (const WindowAway& how : kAway) {
        SCOPED_TRACE(how.why);
        ASSERT_TRUE(putAway(*window, how)) << describe(*window);
        ASSERT_FALSE(isBackAndActive(*window));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ProgramProcess second(environment);
        ASSERT_TRUE(second.hasStarted());
        ASSERT_TRUE(second.waitForEnd()) << "the second start did not end";
        EXPECT_TRUE(second.exitedNormally());
        EXPECT_EQ(second.exitCode(), 0) << second.standardError().toStdString();
        EXPECT_TRUE(second.standardError().contains("its window is shown")) << second.standardError().toStdString();
        EXPECT_TRUE(ProgramHarness::waitFor([&] { return isBackAndActive(*window); }, 5s)) << describe(*window);
    }
}

// Nudgelet itself, on an X server of its own, pressed as a user presses it.
TEST_F(ProgramBroughtBack, TheRemindersCalibrateShowsTheWindow) {
    if (!platform::testing::XvfbServer::isInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const platform::testing::XvfbServer screen("1024x768x24");
    program_test::XDisplayClient pointer(screen.displayName());
    ASSERT_TRUE(pointer.isConnected());
    // Where Calibrate lies in the reminder's window.
    const QPoint calibrate = helpers::nudgelet::ReminderWindow().calibrateButton()->geometry().center();

    QWidget* window = shownWindow();
    ASSERT_NE(window, nullptr);
    for (const WindowAway& how : kAway) {
        SCOPED_TRACE(how.why);
        ASSERT_TRUE(putAway(*window, how)) << describe(*window);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(screen.displayName()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ProgramProcess reminder(environment, QStringLiteral(LUMIVANE_NUDGELET));
        ASSERT_TRUE(reminder.hasStarted());
        std::uint32_t shown = 0;
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return (shown = pointer.shownWindowOfClass("Nudgelet")) != 0; }, 20s))
            << reminder.standardError().toStdString();
        // Calibrate is enabled once the reminder has checked that no run is going.
        ASSERT_TRUE(ProgramHarness::waitFor(
            [&] {
                pointer.click(shown, calibrate.x(), calibrate.y());
                return ProgramHarness::waitFor([&] { return !reminder.isRunning(); }, 500ms);
            },
            10s))
            << reminder.standardError().toStdString();
        EXPECT_EQ(reminder.exitCode(), 0);
        EXPECT_TRUE(ProgramHarness::waitFor([&] { return isBackAndActive(*window); }, 5s)) << describe(*window);
    }
}

}  // namespace
