#include <chrono>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestSlider.h"

// The reminder's Calibrate as the main program on the default lab takes it:
// the reminder asks the running program up with its maximise message.
namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

using ProgramReminderCalibrate = screen_test::ProgramE2ETest;

// The pointer rests on the 1D LUT tab's brightness slider, where the closed
// reminder left it: the program shows its window and the tab again, and goes on.
TEST_F(ProgramReminderCalibrate, TheMaximiseMessageBringsTheWindowUpWithThePointerOnASlider) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    app::window::MainWindowController* window = ProgramHarness::mainWindow();
    ASSERT_NE(window, nullptr);
    window->showWindow();
    if (window->isTutorialViewOpen()) window->closeTutorialViewController();
    ASSERT_NE(ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, &why), nullptr) << why;
    app::widgets::KestSlider* slider = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor(
        [&] {
            for (auto* candidate : window->window()->findChildren<app::widgets::KestSlider*>()) {
                if (candidate->isVisible()) slider = candidate;
            }
            return slider != nullptr;
        },
        10s));
    QWidget* top = slider->window();
    const QPoint onSlider = slider->mapTo(top, slider->rect().center());
    QCursor::setPos(top->mapToGlobal(onSlider));
    QTest::mouseMove(top->windowHandle(), onSlider);
    QApplication::processEvents();

    window->window()->hide();
    helpers_test::BusPeer reminder;
    ASSERT_TRUE(reminder.own("org.lumivane.Nudgelet"));
    ASSERT_TRUE(reminder.post("ORBEL_MAXIMIZE_PELL_WINDOW_MSG"));
    EXPECT_TRUE(ProgramHarness::waitFor([window] { return window->window()->isVisible(); }, 10s)) << "the window stays hidden";
    // The tab set up again under the pointer; the program is still there to answer.
    ProgramHarness::waitFor([] { return false; }, 2s);
    EXPECT_EQ(UIManager::sharedManager().getCurrentUIState(), eUIState1DLUTTab);
    EXPECT_NE(ProgramHarness::findNamed(QStringLiteral("m_CalibratorListPopUp")), nullptr);
}

}  // namespace
