#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QTimer>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "ProgramHarness.h"
#include "ProgramOnItsOwnDisplay.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "tintor/StatusCodes.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

constexpr auto mainWindow = &ProgramHarness::mainWindow;
constexpr auto runScreen = &ProgramHarness::calibrationRunScreen;

QString localized(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }

// Opens the run screen and presses its Next as the pointer does until `done` (bounded).
bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    mainWindow()->launchCalibrationProcessViewController();
    return ProgramHarness::waitFor(
        [&done] {
            if (done()) return true;
            if (auto* screen = runScreen()) {
                auto* next = screen->view()->findChild<app::widgets::KestCustomButton*>(QStringLiteral("m_objBtnNext"));
                if (next != nullptr && next->isVisible() && next->mbIsEnabled() && next->hoverTracking() &&
                    next->height() > 0) {
                    ProgramHarness::clickAsPointer(*next);
                }
            }
            ProgramHarness::waitFor([] { return false; }, 50ms);
            return done();
        },
        limit);
}

// What the run screen showed, looked at on every turn of the event loop: each
// new text of its information label, and the ticks lit when last seen.
class RunScreenWatch {
public:
    RunScreenWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(0);
    }
    const std::vector<QString>& texts() const { return m_texts; }
    const std::vector<bool>& ticks() const { return m_ticks; }

private:
    void look() {
        app::run::CalibrationProcessViewController* screen = runScreen();
        if (screen == nullptr) return;
        const QString shown = screen->frame().info->text();
        if (m_texts.empty() || m_texts.back() != shown) m_texts.push_back(shown);
        m_ticks.assign(app::run::kIndicatorEntries, false);
        for (int entry = 0; entry < app::run::kIndicatorEntries; ++entry) {
            m_ticks[static_cast<std::size_t>(entry)] = screen->frame().steps->isTickShown(entry);
        }
    }
    QTimer m_timer;
    std::vector<QString> m_texts;
    std::vector<bool> m_ticks;
};

// The percentage of "<text>...NN%" when the text is `key`'s; nothing otherwise.
std::optional<int> percentageOf(const QString& shown, const char* key) {
    const QString prefix = localized(key) + QStringLiteral("...");
    if (!shown.startsWith(prefix) || !shown.endsWith(QLatin1Char('%'))) return std::nullopt;
    bool ok = false;
    const int value = shown.mid(prefix.size(), shown.size() - prefix.size() - 1).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The program with an X server of the test's own (when Xvfb is installed),
// whose root window carries a profile of the session's before the program starts.
class E2E : public screen_test::ProgramWithASessionProfile {
protected:
    void startOnTheLab() {
        ASSERT_NE(harness->lab(), nullptr);
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
        ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
        ProgramHarness::setTarget(screen_test::labWhiteTarget());
    }
};

// A 1D LUT run pressed through on the lab: the label climbs to the check
// status and ends at "<completed>...100%", the 1D LUT list's ticks 7 to 12 are
// lit, and the white and the grey ramp measured afterwards meet the target.
TEST_F(E2E, RunStatusLabelTicksAndTheMonitorAfterAWholeRun) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    RunScreenWatch watch;
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    UIManager& hub = UIManager::sharedManager();
    ASSERT_TRUE(runUntil([&hub] { return hub.getCurrentUIState() == eUIStateCalibrationResult; }, 3min))
        << "no result (UI state " << hub.getCurrentUIState() << ")";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());

    ASSERT_FALSE(watch.texts().empty());
    EXPECT_EQ(watch.texts().back(), localized("T_CALIBRATION_COMPLETED") + QStringLiteral("...100%"));
    int highest = -1;
    for (const QString& shown : watch.texts()) {
        const std::optional<int> value = percentageOf(shown, "T_CALIBRATION_IN_PROGRESS");
        if (!value) continue;
        EXPECT_GE(*value, highest) << shown.toStdString() << ": the percentage never falls in a 1D LUT run";
        highest = std::max(highest, *value);
    }
    EXPECT_GE(highest, 88) << "the check status was reached in progress";
    // The 1D LUT list (entries 7 to 13) lights what the run went through: check
    // meter, grey balance, white point and check status always; gamut mapping and
    // brightness when the engine reported their start (the default lab's monitor
    // maps no gamut and has no separate brightness stage).
    const std::vector<int> reported = harness->lab()->statuses();
    auto reportedCode = [&reported](int code) {
        return std::find(reported.begin(), reported.end(), code) != reported.end();
    };
    std::vector<bool> expected(app::run::kIndicatorEntries, false);
    for (const int entry : {7, 9, 10, 12}) expected[static_cast<std::size_t>(entry)] = true;
    expected[8] = reportedCode(MCC_STAGE_GAMUT_STARTED);
    expected[11] = reportedCode(MCC_STAGE_NOVATEK_WHITE_POINT_DONE);
    EXPECT_EQ(watch.ticks(), expected);

    const std::optional<screen_test::AfterRunMeasurements> measured =
        screen_test::measureAfterRun(screen_test::labMeasuringPorts(*harness->lab()));
    ASSERT_TRUE(measured.has_value());
    EXPECT_NEAR(measured->white.Y, 120.0, 120.0 * 0.02);
    EXPECT_NEAR(measured->white.x(), 0.3127, 0.005);
    EXPECT_NEAR(measured->white.y(), 0.3290, 0.005);
    // Each grey step's share of the white (black taken off) is the target's gamma
    // 2.2 curve within 2 % of the white, steps 2 to 19 (codes 25 to 242).
    const double black = measured->greys[0].Y;
    for (int step = 2; step < screen_test::kGreySteps - 1; ++step) {
        const double code = std::round(255.0 * step / 20.0) / 255.0;
        const double share = (measured->greys[static_cast<std::size_t>(step)].Y - black) / (measured->white.Y - black);
        EXPECT_NEAR(share, std::pow(code, 2.2), 0.02) << "grey step " << step;
    }
}

// The shown error pop-up with `message` (the program may show others, such as its resolution notice).
app::widgets::KestErrorPopUpViewController* shownErrorPopUp(const QString& message) {
    app::window::MainWindowController* window = mainWindow();
    if (window == nullptr || window->window() == nullptr) return nullptr;
    for (auto* popUp : window->window()->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
        if (popUp->isVisible() && popUp->readCurrentMessage() == message) return popUp;
    }
    return nullptr;
}

// The instrument stops answering while the run measures: the meter pop-up,
// laid over the run screen, with the run still counted as in progress; its OK
// closes the run screen, ends the run and gives the display its own profile back.
TEST_F(E2E, RunStatusInstrumentFailureShowsTheMeterPopUpAndRestoresTheProfile) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    lab::LabApplication& lab = *harness->lab();
    auto* engine = app::facade::OrbelEngine::sharedManager();
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    const int before = lab.instrument().measurementCount();
    ASSERT_TRUE(runUntil(
        [&lab, before] {
            const auto* screen = runScreen();
            return screen != nullptr && screen->subState() == app::run::kSubStateMeasuring &&
                   lab.instrument().measurementCount() >= before + 5;
        },
        1min))
        << "the run did not measure";
    // The window's content shown again beneath the run screen left the state alone.
    EXPECT_EQ(UIManager::sharedManager().getCurrentUIState(), eUIStateCalibrationRun)
        << "the run screen's UI state while the run measures";
    lab.instrument().setFailing(true);
    app::widgets::KestErrorPopUpViewController* popUp = nullptr;
    const QString meter = localized("T_COMMUNICATION_ERROR_WITH_METER");
    const bool shown =
        ProgramHarness::waitFor([&popUp, &meter] { return (popUp = shownErrorPopUp(meter)) != nullptr; }, 1min);
    lab.instrument().setFailing(false);
    ASSERT_TRUE(shown) << "no meter pop-up";
    ASSERT_NE(runScreen(), nullptr) << "the screen waits for the pop-up";
    EXPECT_TRUE(runScreen()->view()->isAncestorOf(popUp)) << "the pop-up lies over the run screen, where it is seen";
    EXPECT_TRUE(engine->isCalibrationInProgress()) << "the run ends with the pop-up's close, not with its opening";

    ASSERT_TRUE(ProgramHarness::press(
        *popUp->okButton(), [engine] { return runScreen() == nullptr && !engine->isCalibrationInProgress(); }, 1min))
        << "the run screen stayed after the pop-up";
    if (server == nullptr) GTEST_SKIP() << "Xvfb is not installed: the display's profile is not checked";
    EXPECT_EQ(rootProfile(), original) << "the display's own profile is back";
}

// A pop-up left over the main view when the run starts (the warning of a
// small screen, say) goes as the run screen opens: it would lie under the run
// screen, unseen, and the screen, which acts on no report while a pop-up is
// open, would wait for ever.
TEST_F(E2E, RunStatusAPopUpLeftOverTheMainViewDoesNotHoldBackTheRun) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    const QString message = QStringLiteral("a message left over the main view");
    UIManager& hub = UIManager::sharedManager();
    hub.showErrorDialog(message.toStdString(), {});
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return shownErrorPopUp(message) != nullptr; }, 10s));
    ASSERT_TRUE(runUntil([&hub] { return hub.getCurrentUIState() == eUIStateCalibrationResult; }, 1min))
        << "the run stayed held back" << ProgramHarness::describeState();
    EXPECT_EQ(shownErrorPopUp(message), nullptr);
}

// Another part of the program shows its pop-up while the run ends: the run's
// codes wait while it is open, and its success, kept meanwhile, completes once
// the user has answered it: the profile is saved and the result screen opens.
// A success dropped while the pop-up was open would leave the finished run
// without its profile and its result.
TEST_F(E2E, RunStatusSuccessWhileAnotherPopUpIsOpenCompletesAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    // The run's codes as the engine reports them to the program's screens.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    auto codes = std::make_shared<std::vector<std::int64_t>>();
    auto codesMutex = std::make_shared<std::mutex>();
    const auto observer = center.addObserver("AlgoStatus", [codes, codesMutex](const platform::Notification& note) {
        const auto found = note.userInfo.find("Status");
        if (found == note.userInfo.end()) return;
        std::lock_guard lock(*codesMutex);
        codes->push_back(found->second.toInteger(0));
    });
    const auto reported = [codes, codesMutex](std::int64_t code) {
        std::lock_guard lock(*codesMutex);
        return std::find(codes->begin(), codes->end(), code) != codes->end();
    };
    struct Remove {
        platform::NotificationCenter& center;
        platform::NotificationCenter::ObserverId id;
        ~Remove() { center.removeObserver(id); }
    } remove{center, observer};
    ASSERT_TRUE(runUntil([&] { return reported(MCC_STAGES_FINISHED); }, 3min)) << "the run did not reach its last step";
    UIManager& hub = UIManager::sharedManager();
    hub.updateCalibratedProfileName("");
    const QString message = QStringLiteral("another part's message");
    hub.showErrorDialog(message.toStdString(), {});
    app::widgets::KestErrorPopUpViewController* popUp = nullptr;
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return (popUp = shownErrorPopUp(message)) != nullptr; }, 10s));
    ASSERT_TRUE(ProgramHarness::waitFor([&] { return reported(MCC_CALIBRATION_SUCCEEDED); }, 3min))
        << "the engine did not end the run";
    ProgramHarness::waitFor([] { return false; }, 500ms);
    ASSERT_NE(runScreen(), nullptr) << "nothing moves while the pop-up is open";
    EXPECT_NE(hub.getCurrentUIState(), eUIStateCalibrationResult);
    EXPECT_TRUE(hub.readCalibratedProfileName().empty()) << "no profile saved yet";

    ASSERT_TRUE(ProgramHarness::press(
        *popUp->okButton(), [&hub] { return hub.getCurrentUIState() == eUIStateCalibrationResult; }, 2min))
        << "the kept success did not complete" << ProgramHarness::describeState();
    EXPECT_FALSE(hub.readCalibratedProfileName().empty()) << "the run's profile was saved";
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());
}

}  // namespace

namespace {

// The instrument stops answering once the result record is delivered, so the
// run's profile cannot be built: the run still ends with a status, the monitor
// pop-up laid over the run screen, and its OK closes the screen and ends the
// run. Without that status the screen would wait for the run's end forever.
TEST_F(E2E, RunStatusAProfileThatCannotBeBuiltEndsTheRunWithTheMonitorPopUp) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab());
    lab::LabApplication& lab = *harness->lab();
    auto* engine = app::facade::OrbelEngine::sharedManager();
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    // Delivered on the run's own thread, before the profile's first reading.
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    const auto observer = center.addObserver(
        "AlgoCalibrationResult", [&lab](const platform::Notification&) { lab.instrument().setFailing(true); });
    app::widgets::KestErrorPopUpViewController* popUp = nullptr;
    const QString monitor = localized("T_COMMUNICATION_ERROR_WITH_MONITOR");
    const bool shown = runUntil([&popUp, &monitor] { return (popUp = shownErrorPopUp(monitor)) != nullptr; }, 2min);
    center.removeObserver(observer);
    lab.instrument().setFailing(false);
    ASSERT_TRUE(shown) << "no monitor pop-up: the run screen waits for a run that has ended (UI state "
                       << UIManager::sharedManager().getCurrentUIState() << ")";
    const std::vector<int> reported = lab.statuses();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), MCC_PROFILE_BUILT), 0) << "no profile was built";
    EXPECT_EQ(std::count(reported.begin(), reported.end(), MCC_CALIBRATION_SUCCEEDED), 0);
    ASSERT_NE(runScreen(), nullptr);
    EXPECT_TRUE(runScreen()->view()->isAncestorOf(popUp)) << "the pop-up lies over the run screen";

    ASSERT_TRUE(ProgramHarness::press(
        *popUp->okButton(), [engine] { return runScreen() == nullptr && !engine->isCalibrationInProgress(); }, 1min))
        << "the run screen stayed after the pop-up";
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateCalibrationResult);
}

}  // namespace
