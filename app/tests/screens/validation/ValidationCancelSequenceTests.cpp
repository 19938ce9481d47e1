#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EventsTestKit.h"
#include "ValidationRunTestKit.h"
#include "platform/Clock.h"
#include "platform/qt/testing/PrivateSessionBus.h"
#include "shell/events/RunCancellation.h"
#include "widgets/KestCustomButton.h"

namespace {

using app::run::RunWizardView;

// How a case ends the measuring run.
enum class Way { CancelButton, HotKey, ErrorPopUpClosed, AutomatedError };

struct CancelCase {
    const char* what;
    Way way;
    std::vector<std::string> engine;  // the run control's calls, in order
    std::size_t callsBeforePause;     // of them, those made before the 5 s pause
    const char* closing;
    bool screenStoppedTheRun;  // the screen stopped the engine itself before the sequence
};

}  // namespace

// Each way out of a measuring validation goes through the program's cancel
// sequence (scripted engine, windows and run control): a user's cancel stops
// the engine's run, pauses 5 s, cancels it in the engine and closes the screen
// with NO; an error, whose run has stopped, skips the stop and closes with YES.
TEST_F(Screens, ValidationHandoverCancelsRunTheProgramsCancelSequence) {
    const std::vector<std::string> stopAndCancel{"stopValidation", "cancelValidation"};
    const std::vector<std::string> cancelOnly{"cancelValidation"};
    const CancelCase cases[] = {
        {"the Cancel button", Way::CancelButton, stopAndCancel, 1, "closeValidationPage 0", false},
        {"the hot key", Way::HotKey, stopAndCancel, 1, "closeValidationPage 0", false},
        {"an error, its pop-up closed", Way::ErrorPopUpClosed, cancelOnly, 0, "closeValidationPage 1", true},
        {"an error of an automated run", Way::AutomatedError, cancelOnly, 0, "closeValidationPage 1", false},
    };
    const platform::ScopedTimeScale instant(0.0);
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.what);
        events_test::FakeEngine engine;
        events_test::FakeWindows windows;
        events_test::FakeRunControl runControl;
        engine.runInProgress = true;
        engine.usbPluggedIn = true;
        std::unique_ptr<platform::ScopedWaitObserver> waits;
        app::events::RunCancellation sequence({engine, windows, runControl}, m_dispatcher, m_center);
        adjustPorts = [&sequence](app::validation::ValidationScreenPorts& ports) {
            ports.cancelValidation = [&sequence](bool closeWithResult, bool stopped) {
                sequence.cancelValidation(closeWithResult, stopped);
            };
        };
        calls.clear();
        m_log.errors.clear();
        instrument = 19;  // the built-in sensor is parked first
        openScreen();
        pressNext();
        report(status(356));
        ASSERT_EQ(m_screen->subState(), app::run::kSubStateMeasuring);
        const bool automated = c.way == Way::AutomatedError;
        if (automated) {
            m_hub->updateIsAutoAppRequest(true);
            automatedServing = true;
        }
        calls.clear();
        // Each wait of the sequence, with the number of run-control calls made before it.
        std::mutex waitsMutex;
        std::vector<std::pair<platform::Clock::Duration, std::size_t>> pauses;
        waits = std::make_unique<platform::ScopedWaitObserver>([&](platform::Clock::Duration nominal) {
            const std::size_t before = runControl.calls().size();
            const std::lock_guard<std::mutex> lock(waitsMutex);
            pauses.emplace_back(nominal, before);
        });

        switch (c.way) {
        case Way::CancelButton:
            Q_EMIT m_screen->frame().button(RunWizardView::kCancelRow)->actionTriggered();
            break;
        case Way::HotKey:
            m_center.post(platform::Notification{"CANCEL_CALIBRATION_HOT_KEY_PRESSED", {}, {}});
            break;
        case Way::ErrorPopUpClosed:
            report(status(383));
            ASSERT_EQ(m_log.errors.size(), 1U);
            pressErrorOk();
            break;
        case Way::AutomatedError:
            report(status(383));
            break;
        }
        settle();
        ASSERT_TRUE(platform::qt::testing::processEventsUntil(
            [&windows, &c] { return windows.count(c.closing) == 1; }, 5000));
        EXPECT_EQ(runControl.calls(), c.engine);
        {
            const std::lock_guard<std::mutex> lock(waitsMutex);
            const std::vector<std::pair<platform::Clock::Duration, std::size_t>> expected{
                {std::chrono::seconds(5), c.callsBeforePause}};
            EXPECT_EQ(pauses, expected) << "one 5 s pause, after the stop and before the engine's cancel";
        }
        EXPECT_EQ(windows.calls(), (std::vector<std::string>{"validationCancelAnimation on", "tray 3",
                                                              "validationCancelAnimation off", c.closing}));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("stop")), c.screenStoppedTheRun ? 1 : 0);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("sensor 1")), automated ? 0 : 1)
            << "the built-in sensor leaves its measuring position, except on the automated path";
        EXPECT_FALSE(m_hub->readIsAutoAppRequest());
        EXPECT_FALSE(sequence.isCancelValidationInProgress());
        automatedServing = false;
        waits.reset();
        m_screen.reset();
        adjustPorts = {};
    }
}
