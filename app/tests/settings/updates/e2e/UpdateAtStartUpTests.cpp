/*
 * Runs the whole program inside the test process against a loopback server and checks the order of
 * its start: the update window comes up alone, and a click on its cancel button lets the main
 * window and then the engine follow. The fixture gathers the program's log lines through an
 * observer, because the engine's progress is judged from its log text. The writing observer and
 * the reading test share that text under one mutex.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "HelperTestSupport.h"
#include "LoopbackServer.h"
#include "platform/Logger.h"
#include "shell/ProgramUserDefaults.h"
#include "shell/program/Program.h"
#include "updates/AutoUpdateManager.h"
#include "updates/AutoUpdateWindowController.h"
#include "widgets/KestCustomButton.h"

namespace {

using app::settings::updates::AutoUpdateManager;
using app::settings::updates::testing::LoopbackServer;

std::vector<QWidget*> visibleWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) windows.push_back(widget);
    }
    return windows;
}

// The program in this process on the default lab, with a home of its own and
// "UpdateServerURL" at a loopback server that publishes a newer version.
class E2E : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
        // The observer captures the fixture, so TearDown has to remove it before the fixture goes
        // away. The lock lets lines arrive from other threads while the test searches the text.
        platform::log::setObserver([this](std::string_view line) {
            std::lock_guard lock(m_mutex);
            m_log += line;
            m_log += '\n';
        });
    }
    void TearDown() override {
        platform::log::setObserver({});
        HomeFolderTest::TearDown();
    }
    bool logged(const std::string& text) {
        std::lock_guard lock(m_mutex);
        return m_log.find(text) != std::string::npos;
    }

    std::mutex m_mutex;
    std::string m_log;
};

TEST_F(E2E, AutoUpdateWindowComesFirstAndCancelStartsTheProgram) {
    LoopbackServer server;
    server.serve("Lumivane_9.0.0.zip\r\n");
    // Stored before the program is built, so that its start already finds the loopback address.
    app::shell::program_defaults::saveStringToUserDefaults("UpdateServerURL", server.baseUrl().toStdString());

    app::program::Program program;
    program.start();

    auto* window = AutoUpdateManager::sharedAutoUpdateManager().windowController();
    // A fatal check, because the pointer is used in all the steps that follow.
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(server.requestCount(), 1);
    // Nothing else is on screen, and the engine waits for the window.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleWindows(), std::vector<QWidget*>{window});
    EXPECT_FALSE(logged("engine start finished"));

    QWidget* cancel = window->cancelButton();
    // The mouse events go to the native window and not to the button, so the button's centre is
    // converted to window coordinates first.
    const QPoint point = cancel->mapTo(window, cancel->rect().center());
    QCursor::setPos(window->mapToGlobal(point));
    QTest::mouseMove(window->windowHandle(), point);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(helpers_test::processEventsUntil([] { return !visibleWindows().empty(); }, 10000))
        << "the main window did not open";
    EXPECT_TRUE(helpers_test::processEventsUntil([&] { return logged("engine start finished with state 1"); }, 60000))
        << m_log;
}

}  // namespace
