/*
 * Runs the program with reminder preferences already stored, opens its Settings tab and clicks
 * once on the reminder time's pop-up button. The click is split: the press goes to the main
 * window, and a timer queued beforehand sends the release to the list that opened. The timer
 * leaves what it saw in local flags, which are checked once the press is over, along with the
 * button's title and the stored hour.
 */
#include <chrono>
#include <cstddef>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "shell/hub/HubTypes.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestMenuItemView.h"
#include "widgets/KestPopUpButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The program with reminders on, weekly at 15:00.
class ProgramReminderList : public screen_test::ProgramE2ETest {
protected:
    // The hour 15 written here is what the test looks for in the preference file at its end, so
    // the two change together.
    void beforeStart() override {
        writePreferences(
            "<key>SchedulerEnableFlag</key><true/><key>CalibrationPeriod</key><integer>2</integer>"
            "<key>CalibrationHours</key><integer>15</integer><key>CalibrationMins</key><integer>0</integer>");
    }
};

// One click on the settings' reminder time: the press opens the list, and its
// release, landing on an item of the list, chooses nothing.
TEST_F(ProgramReminderList, OneClickOnTheReminderTimeOpensItsListAndChoosesNothing) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    ASSERT_TRUE(ProgramHarness::closeShownMessages(*ProgramHarness::mainWindow()->window(), &why)) << why;
    ASSERT_NE(ProgramHarness::openSetupTab(QStringLiteral("Settings"), eUIStateSettingsTab, &why), nullptr) << why;
    auto* times =
        qobject_cast<app::widgets::KestPopUpButton*>(ProgramHarness::findNamed(QStringLiteral("m_schedulerAmPmListBox")));
    ASSERT_NE(times, nullptr);
    ASSERT_TRUE(times->isEnabled());
    const QString shown = times->title();
    ASSERT_FALSE(shown.isEmpty());

    QWidget* top = times->window();
    const QPoint centre = times->mapTo(top, times->rect().center());
    const QPoint global = top->mapToGlobal(centre);
    bool opened = false;
    bool rowUnderPointer = false;
    bool stayedOpen = false;
    // Queued before the press, so it can run even while the press is still being handled, should
    // the list hold an event loop of its own.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) {
            opened = true;
            // On a desktop the list of 48 times opens over the box, so the release lands
            // on an item; where the screen leaves it room below the box, on its second item.
            QPoint inMenu = menu->mapFromGlobal(global);
            // With no item at the pointer's place, the row 40 right and 45 down from the list's
            // corner is tried, and its centre takes the release.
            if (qobject_cast<app::widgets::KestMenuItemView*>(menu->childAt(inMenu)) == nullptr) {
                if (const auto* row = qobject_cast<app::widgets::KestMenuItemView*>(
                        menu->childAt(menu->rect().topLeft() + QPoint(40, 45)))) {
                    inMenu = row->mapTo(menu, row->rect().center());
                }
            }
            // Looked up again, so it stays false when neither place gave an item.
            rowUnderPointer = qobject_cast<app::widgets::KestMenuItemView*>(menu->childAt(inMenu)) != nullptr;
            QTest::mouseRelease(menu->windowHandle(), Qt::LeftButton, {}, inMenu);
            QApplication::processEvents();
            stayedOpen = menu->isVisible();
        }
        // Closes whatever popup is still open, so that nothing waits on the list.
        if (QWidget* open = QApplication::activePopupWidget()) open->close();
    });
    QCursor::setPos(global);
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, centre);
    QApplication::processEvents();

    ASSERT_TRUE(opened) << "the press opened no list";
    ASSERT_TRUE(rowUnderPointer) << "the release did not land on an item";
    EXPECT_TRUE(stayedOpen) << "the release closed the list";
    EXPECT_EQ(times->title(), shown);
    // Line breaks and tabs go, so that key and value stand side by side for the search.
    std::string stored = readText(preferenceFile());
    std::erase_if(stored, [](char c) { return c == '\n' || c == '\t'; });
    EXPECT_NE(stored.find("<key>CalibrationHours</key><integer>15</integer>"), std::string::npos) << stored;
}

}  // namespace
