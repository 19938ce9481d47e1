/*
 * Walks the preparation step through a table of instrument types and disk positions. For each it
 * posts the position event and checks the Next button, then presses Initialize and expects either
 * one pop-up with no instrument call or a start-up calibration that hides the Initialize row.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "DiskPositionCases.h"
#include "ValidationRunTestKit.h"
#include "widgets/KestCustomButton.h"

namespace {

using app::run::RunWizardView;

// The ColorMunki family's rotary disk, as its position events report it, on
// the validation run screen at the instrument-preparation step.
TEST_F(Screens, PreparationDiskPositionGatesNextAndInitialize) {
    for (const screen_test::DiskPositionCase& c : screen_test::kDiskPositionCases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.position));
        instrument = c.type;
        m_log.errors.clear();
        calls.clear();
        auto& screen = openScreen();
        ASSERT_EQ(screen.subState(), app::run::kSubStatePrepareCalibrator);
        ASSERT_GT(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0);
        auto* next = screen.frame().button(RunWizardView::kNextRow);
        // Next starts in the opposite state, so the check below passes only if the event changed
        // it.
        next->setMbIsEnabled(!c.nextOn);
        m_center.post(screen_test::diskEvent(c.position));
        settle();
        EXPECT_EQ(next->mbIsEnabled(), c.nextOn);

        screen.handleInitializeButtonClickEvent();
        // Gives the work up to 400 rounds of at least 5 ms, about two seconds, and stops once Next
        // is no longer busy.
        for (int i = 0; i < 400 && screen.isNextBusy(); ++i) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        settle();
        if (c.initializePopUp != nullptr) {
            ASSERT_EQ(m_log.errors.size(), 1U);
            EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text(c.initializePopUp));
            EXPECT_TRUE(calls.empty()) << "the instrument is not touched";
            pressErrorOk();
            settle();
        } else {
            EXPECT_TRUE(m_log.errors.empty());
            EXPECT_EQ(recorded(), std::vector<std::string>{"start-up calibration"});
            EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0) << "Initialize is hidden";
        }
    }
}

}  // namespace
