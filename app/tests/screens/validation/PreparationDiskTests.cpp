#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ValidationRunTestKit.h"
#include "widgets/KestCustomButton.h"

namespace {

using app::run::RunWizardView;
namespace instrument = app::run::instrument;

platform::Notification diskEvent(std::int32_t position) {
    return {"CalibratorPositionEvent", {{"CalibratorEventInfo", platform::Value(position)}}, {}};
}

// The ColorMunki family's rotary disk, as its position events report it, on a
// run screen at the instrument-preparation step: Next is on in the measuring
// position (0) and in 3, off in 1 and 2; Initialize refuses a wrong position
// with the model's own text and calibrates in the calibration position.
TEST_F(Screens, PreparationDiskPositionGatesNextAndInitialize) {
    struct Case {
        std::int32_t type;
        std::int32_t position;
        bool nextOn;
        const char* initializePopUp;  // nothing: Initialize calibrates the instrument
    };
    const Case cases[] = {
        {instrument::kColorMunki, 0, true, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
        {instrument::kColorMunki, 1, false, nullptr},
        {instrument::kColorMunkiFamily, 2, false, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
        {instrument::kColorMunki, 3, true, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG"},
        {instrument::kColorCheckerStudio, 0, true, "T_ROTARY_DISK_MODE_COLORCHECKER_WRONG"},
        {instrument::kColorCheckerStudio, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.position));
        instrument = c.type;
        m_log.errors.clear();
        calls.clear();
        auto& screen = openScreen();
        ASSERT_EQ(screen.subState(), app::run::kSubStatePrepareCalibrator);
        ASSERT_GT(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0);
        auto* next = screen.frame().button(RunWizardView::kNextRow);
        next->setMbIsEnabled(!c.nextOn);
        m_center.post(diskEvent(c.position));
        settle();
        EXPECT_EQ(next->mbIsEnabled(), c.nextOn);

        screen.handleInitializeButtonClickEvent();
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
            EXPECT_EQ(calls, std::vector<std::string>{"start-up calibration"});
            EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0) << "Initialize is hidden";
        }
    }
}

}  // namespace
