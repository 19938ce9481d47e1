/*
 * Tests the main view's tabs and the UI state they record, first alone and then inside the main
 * window. The MainView fixture builds the view on ports whose lambdas read the fixture's fields at
 * call time, so a case changes a field, calls the view, and reads the hub, the shown set-up screen
 * or the recorded calls. Set-up screens are fakes that note how they were initialised.
 * MainViewInWindow places the same view in the window among fake screens, to check that a covering
 * screen keeps its UI state.
 */
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowTestKit.h"
#include "shell/hub/HubTypes.h"
#include "engine/values/LocalizedText.h"
#include "shell/window/MainViewController.h"

namespace window_test {
namespace {

using app::window::ISetupScreenController;
using app::window::MainViewController;
using Tab = MainViewController::Tab;

// A set-up screen that records the argument of each initializeView() call. The number of entries
// tells how often its tab was loaded, the values how.
class FakeSetup final : public FakeScreen<ISetupScreenController> {
public:
    using FakeScreen::FakeScreen;
    void initializeView(bool drop) override { initializations.push_back(drop); }
    std::vector<bool> initializations;
};

// Counts what the view asks of its window and opens nothing itself. It always reports the window
// as visible, so the view behaves as it would on screen.
struct FakeMainViewDelegate : app::window::IMainViewDelegate {
    void launchOrbelTutorial() override { ++tutorials; }
    void showAnimationIcon(bool show) override { icons.push_back(show); }
    void removeAnimation() override { ++removals; }
    bool isWindowVisible() const override { return true; }
    int tutorials = 0;
    int removals = 0;
    std::vector<bool> icons;
};

// A main view on fake set-up screens, ports and delegate, with its own hub.
class MainView : public WindowTest {
protected:
    // The view is built on the hub and the notification centre, so the base fixture is set up
    // before make() runs.
    void SetUp() override {
        WindowTest::SetUp();
        make();
    }
    // The lambdas capture the fixture, so a field set later in a case takes effect at the view's
    // next query without making the view again. exceptionalType and dicom are read here too but
    // belong to the base fixture.
    void make() {
        app::window::MainViewPorts ports;
        ports.peakBrightnessSetOperationState = [this](bool) { ++peakIdles; };
        ports.isPeakBrightnessModified = [this] { return peakModified; };
        ports.getOrbelExceptionalType = [this] { return exceptionalType; };
        ports.isCurrentMonitorSupportsDicom = [this] { return dicom; };
        ports.numberOfConnectedCalibrators = [this] { return instruments; };
        ports.isLastCalibratedDataAvailable = [this] { return recordReadable; };
        // The date and the instrument name are fixed, whatever type is asked for; the
        // last-calibration case expects exactly these texts.
        ports.fetchLastCalibratedDate = [] { return std::pair<std::int32_t, std::string>{7, "2026-12-01"}; };
        ports.calibratorNameForType = [](std::int32_t) { return std::string("i1Display Pro"); };
        ports.postDistributed = [this](const std::string& name) { posted.push_back(name); };
        ports.makeSetupScreen = [this](std::int32_t state) {
            auto screen = std::make_unique<FakeSetup>("setup" + std::to_string(state));
            // The view owns the screen; only a plain pointer is kept here. It is valid as long as
            // the view keeps that screen, and a second screen made for the same state would
            // replace it, which the count in `made` would show.
            setups[state] = screen.get();
            ++made[state];
            return screen;
        };
        view = std::make_unique<MainViewController>(*m_hub, ports, &delegate, &m_center);
    }
    void TearDown() override {
        // The view is destroyed before the base fixture takes down the hub it was built on.
        view.reset();
        WindowTest::TearDown();
    }
    // Finds the state by comparing the view's shown screen with the pointers kept when the screens
    // were made. Gives -1 when the view shows none of them, as it does for an exception.
    std::int32_t shownState() const {
        for (const auto& [state, screen] : setups) {
            if (view->shownSetupScreen() == screen) return state;
        }
        return -1;
    }

    // Counts the view's calls of peakBrightnessSetOperationState, whatever their argument, so an
    // unchanged count shows that a tab was not loaded again.
    int peakIdles = 0;
    bool peakModified = false;
    int instruments = 0;
    bool recordReadable = false;
    std::vector<std::string> posted;
    std::map<std::int32_t, FakeSetup*> setups;
    std::map<std::int32_t, int> made;
    FakeMainViewDelegate delegate;
    std::unique_ptr<MainViewController> view;
};

TEST_F(MainView, TabRowsHiddenByKindOnTopOfAllShown) {
    struct Case {
        std::vector<std::int32_t> hidden;
        std::vector<Tab> zero;
    };
    // Kind 0 hides DICOM, 2 3DLUT, 3 HDR and 4 validation; 1, 5 and 9 hide no row. The order of
    // the cases matters: after the first has hidden four rows, {0, 3} must leave only two hidden,
    // so each update has to start from all rows shown.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, {Tab::kDICOM, Tab::k3DLUT, Tab::kHDR, Tab::kValidation}},
        {{0, 3}, {Tab::kDICOM, Tab::kHDR}},
        {{1, 5, 9}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        view->updatedSupportedCalibrationForMonitor(c.hidden);
        // Every tab is checked, not just the listed ones, so a row hidden by mistake or left over
        // from the case before fails.
        for (int tab = 0; tab < MainViewController::kTabCount; ++tab) {
            const bool hidden = std::find(c.zero.begin(), c.zero.end(), tab) != c.zero.end();
            EXPECT_EQ(view->rowHeight(static_cast<Tab>(tab)), hidden ? 0 : MainViewController::kRowHeight) << tab;
        }
    }
}

TEST_F(MainView, ValidationButtonFollowsInstrumentsAndARecord) {
    struct Case {
        int instruments;
        bool record;
        bool enabled;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}, Case{2, true, true}}) {
        instruments = c.instruments;
        recordReadable = c.record;
        // The new counts reach the button through this event, which makes the view ask its ports
        // again. The button needs at least one instrument and a readable record together.
        m_center.post("CalibratorListUpdated");
        EXPECT_EQ(view->isEnabled(Tab::kValidation), c.enabled) << c.instruments << " " << c.record;
    }
}

TEST_F(MainView, DefaultTabRule) {
    struct Case {
        std::vector<std::int64_t> menus;  // set in order; the last is current
        bool dicom;
        bool peak;
        std::int32_t state;
        Tab selected;
    };
    // Validation and the tutorial have no set-up tab, so the menu chosen before them decides: HDR
    // then validation gives HDR. When that one has no tab either, as with tutorial then
    // validation, 1D LUT is used, as it is for DICOM on a monitor without it. A modified peak
    // brightness outranks the menu: settings is current in the last case, yet HDR opens.
    const std::vector<Case> cases = {
        {{eCalibrationMenu1DLUT}, true, false, eUIState1DLUTTab, Tab::k1DLUT},
        {{eCalibrationMenuDICOM}, true, false, eUIStateDICOMTab, Tab::kDICOM},
        {{eCalibrationMenuDICOM}, false, false, eUIState1DLUTTab, Tab::k1DLUT},
        {{eCalibrationMenu3DLUT}, true, false, eUIState3DLUTTab, Tab::k3DLUT},
        {{eCalibrationMenuSettings}, true, false, eUIStateSettingsTab, Tab::kSettings},
        {{eCalibrationMenuHDR, eCalibrationMenuValidation}, true, false, eUIStateHDRTab, Tab::kHDR},
        {{eCalibrationMenu3DLUT, eCalibrationMenuTutorial}, true, false, eUIState3DLUTTab, Tab::k3DLUT},
        {{eCalibrationMenuTutorial, eCalibrationMenuValidation}, true, false, eUIState1DLUTTab, Tab::k1DLUT},
        {{eCalibrationMenuSettings}, true, true, eUIStateHDRTab, Tab::kHDR},
    };
    for (const Case& c : cases) {
        // The hub keeps its menu types from one case to the next, so cases that depend on the
        // previous menu set both in order.
        for (std::int64_t menu : c.menus) m_hub->setCurrentCalibrationMenuType(menu);
        dicom = c.dicom;
        peakModified = c.peak;
        view->updateViewWithDesiredView();
        EXPECT_EQ(m_hub->getCurrentUIState(), c.state) << c.menus.back();
        EXPECT_EQ(shownState(), c.state) << c.menus.back();
        EXPECT_TRUE(view->isSelected(c.selected)) << c.menus.back();
        EXPECT_FALSE(view->isExceptionShown());
    }
}

TEST_F(MainView, ExceptionShowsItsMessageAndNoScreen) {
    // Type 2 leads to the one-monitor message. The update that otherwise loads a tab then shows no
    // set-up screen, though the 1D LUT tab is still marked as selected.
    exceptionalType = 2;
    view->updateViewWithDesiredView();
    EXPECT_TRUE(view->isExceptionShown());
    EXPECT_EQ(view->exceptionText(), app::values::localizedText("T_SUPPORTS_ONLY_ONE_MONITOR"));
    EXPECT_EQ(view->shownSetupScreen(), nullptr);
    EXPECT_TRUE(view->isSelected(Tab::k1DLUT));
}

TEST_F(MainView, ClickingTheCurrentCalibrationTabChangesNothing) {
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    view->updateViewWithDesiredView();
    const auto initialisations = setups[eUIStateHDRTab]->initializations.size();
    const int idles = peakIdles;
    // The state is changed by hand as a marker: loading the HDR tab again would write its own
    // state back, so finding the marker afterwards shows that the click was ignored.
    m_hub->setCurrentUIState(eUIStateMainView);
    view->btnHDRLUTClicked();
    EXPECT_EQ(setups[eUIStateHDRTab]->initializations.size(), initialisations);
    EXPECT_EQ(peakIdles, idles);
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateMainView) << "nothing reloaded";

    // A click on a different tab does load: one screen is made and initialised once, with true.
    view->btn3DLUTClicked();
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIState3DLUTTab);
    EXPECT_EQ(m_hub->readCurrentCalibrationMode(), eCalibrationMode3DLUT);
    EXPECT_EQ(setups[eUIState3DLUTTab]->initializations, std::vector<bool>{true});
    EXPECT_EQ(made[eUIState3DLUTTab], 1);
}

TEST_F(MainView, TabButtonsRecordTheirChoice) {
    struct Case {
        void (MainViewController::*click)();
        std::int64_t menu;
        std::int32_t state;
    };
    // No tab follows itself in this list, since a click on the current calibration tab changes
    // nothing and would prove nothing.
    const std::vector<Case> cases = {
        {&MainViewController::btnDICOMClicked, eCalibrationMenuDICOM, eUIStateDICOMTab},
        {&MainViewController::btnSettingsClicked, eCalibrationMenuSettings, eUIStateSettingsTab},
        {&MainViewController::btn1DLUTClicked, eCalibrationMenu1DLUT, eUIState1DLUTTab},
        {&MainViewController::btnHDRLUTClicked, eCalibrationMenuHDR, eUIStateHDRTab},
        {&MainViewController::btnTutorialClicked, eCalibrationMenuTutorial, eUIStateTutorial},
    };
    for (const Case& c : cases) {
        ((*view).*c.click)();
        EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), c.menu);
        EXPECT_EQ(m_hub->getCurrentUIState(), c.state);
    }
    // The fake delegate only counts, so the tutorial state checked in the loop was recorded
    // without any tutorial screen being opened.
    EXPECT_EQ(delegate.tutorials, 1);
}

TEST_F(MainView, PendingPictureModeChangeKeepsCalibrationScreensOut) {
    m_engine->pictureModeChangeAfterCalibration = true;
    for (std::int32_t state : {eUIState1DLUTTab, eUIState3DLUTTab, eUIStateHDRTab}) {
        view->loadDesiredView(state);
        EXPECT_EQ(view->shownSetupScreen(), nullptr) << state;
    }
    // The pending change holds back only the three calibration tabs; DICOM still loads while the
    // flag is set.
    view->loadDesiredView(eUIStateDICOMTab);
    EXPECT_EQ(shownState(), eUIStateDICOMTab);
}

TEST_F(MainView, SchedulerIsToldOnceWhenTheViewIsInitialisedForANewMonitor) {
    // The argument decides whether anything is posted: false leaves the list empty, and the single
    // call with true adds exactly one name.
    view->initializeView(false);
    EXPECT_TRUE(posted.empty());
    view->initializeView(true);
    EXPECT_EQ(posted, std::vector<std::string>{"LOGIN_SCHEDULE_NOTIFY_PELL"});
}

TEST_F(MainView, LastCalibrationBlockNeedsAReadableRecord) {
    view->updateLastCalibratedDetails();
    EXPECT_TRUE(view->lastCalibrationDateText().isEmpty());
    recordReadable = true;
    view->updateLastCalibratedDetails();
    // Only the end of the text is compared, as the label before the colon is not this case's
    // concern.
    EXPECT_TRUE(view->lastCalibrationDateText().endsWith(QStringLiteral(": 2026-12-01")));
    EXPECT_TRUE(view->lastCalibrationInstrumentText().endsWith(QStringLiteral(": i1Display Pro")));
}

// The main view in the real main window; the other screens are fakes.
class MainViewInWindow : public WindowTest, public app::window::IScreenFactory {
protected:
    // The fixture is itself the window's screen factory: it makes the real main view and passes
    // the other requests on to the fake screens of the base fixture.
    app::window::IScreenFactory& screenFactory() override { return *this; }

    std::unique_ptr<IMainViewController> makeMainView(app::window::IMainViewDelegate& delegate) override {
        app::window::MainViewPorts ports;
        // No pointers to these set-up screens are kept, because the case reads only the hub's UI
        // state.
        ports.makeSetupScreen = [](std::int32_t state) {
            return std::make_unique<FakeSetup>("setup" + std::to_string(state));
        };
        return std::make_unique<MainViewController>(*m_hub, ports, &delegate, &m_center);
    }
    std::unique_ptr<IRunScreenController> makeCalibrationProcess(app::window::IRunScreenDelegate& d) override {
        return m_screens.makeCalibrationProcess(d);
    }
    std::unique_ptr<IResultScreenController> makeCalibrationResult() override { return m_screens.makeCalibrationResult(); }
    std::unique_ptr<IRunScreenController> makeValidationProcess(app::window::IRunScreenDelegate& d) override {
        return m_screens.makeValidationProcess(d);
    }
    std::unique_ptr<IResultScreenController> makeValidationResult() override { return m_screens.makeValidationResult(); }
    std::unique_ptr<IScreenController> makeTutorial(app::window::ITutorialDelegate& d) override {
        return m_screens.makeTutorial(d);
    }
    std::unique_ptr<IScreenController> makeConfigureReservation() override {
        return m_screens.makeConfigureReservation();
    }
};

// A run screen or the tutorial lies over the window, which shows its content
// again beneath it 50 ms later: the main view inside does not take that for
// its appearance, so the UI state stays the covering screen's (the tray and
// the instrument events read it). Once the screen is closed, the main view
// appears again and records its tab.
TEST_F(MainViewInWindow, ContentShownAgainUnderACoveringScreenKeepsItsUIState) {
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        std::function<void(MainWindowController&)> open;
        std::function<void(MainWindowController&)> close;
        std::int32_t state;
    };
    const Case cases[] = {
        {"calibration run", [](MainWindowController& w) { w.launchCalibrationProcessViewController(); },
         [](MainWindowController& w) { w.closeCalibrationProcessViewController(false, false); }, eUIStateCalibrationRun},
        {"validation run", [](MainWindowController& w) { w.launchValidationProcessViewController(1); },
         [](MainWindowController& w) { w.closeValidationProcessViewController(false); }, eUIStateValidationRun},
        {"tutorial", [](MainWindowController& w) { w.launchOrbelTutorial(); },
         [](MainWindowController& w) { w.closeTutorialViewController(); }, eUIStateTutorial},
    };
    // One window serves all cases, so closing a screen has to bring back the default tab's state
    // before the next case starts from it.
    MainWindowController& window = open();
    settle();
    ASSERT_EQ(m_hub->getCurrentUIState(), eUIState1DLUTTab) << "the main view shows its default tab";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(window);
        settle();
        ASSERT_EQ(m_hub->getCurrentUIState(), c.state);
        m_clock->advance(50ms);
        settle();
        // Asserted first because the state check after it would pass without testing anything if
        // the content had not been shown again.
        ASSERT_TRUE(window.contentView()->isVisible()) << "the content is shown again beneath the screen";
        EXPECT_EQ(m_hub->getCurrentUIState(), c.state);

        c.close(window);
        settle();
        EXPECT_EQ(m_hub->getCurrentUIState(), eUIState1DLUTTab) << "the main view is back with its tab";
    }
}

}  // namespace
}  // namespace window_test
