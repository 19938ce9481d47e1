/*
 * Drives error pop-ups through the main window and, in the last two tests, through a presenter on
 * its own. A call to show an error only queues the panel; a later pass of the event loop builds
 * it, so the tests show, process events, press or close, and then read the results. The tray's
 * service calls land in `log` and the completions' calls in `closings`, which lets a test check
 * both what was called and how often.
 */
#include "shell/program/ErrorPopupPresenter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

#include "HelperTestSupport.h"
#include "ProgramTestDoubles.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "shell/PreferenceManager.h"
#include "shell/hub/UIManager.h"
#include "shell/program/ProgramWindow.h"
#include "shell/window/MainWindowController.h"
#include "widgets/CustomImageButton.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace {

using app::program::ErrorPopupPresenter;
using app::program::TrayMenu;

// One call of a completion: the name the test gave it and the two numbers it received.
struct Closing {
    std::string completion;
    std::int32_t origin;
    std::int32_t flow;
};

// The program's main window (without an engine) with a tray, and every
// completion that was called.
class ErrorPopupTest : public helpers_test::HomeFolderTest {
protected:
    // The order matters: the hub takes the preferences, and the window takes both by reference, so
    // each must exist before the next is built.
    void SetUp() override {
        HomeFolderTest::SetUp();
        preferences = std::make_unique<app::shell::PreferenceManager>(preferenceFile());
        hub = std::make_unique<UIManager>(*preferences);
        programWindow = std::make_unique<app::program::ProgramWindow>(app::program::ProgramWindowParts{
            .hub = *hub,
            .tray = tray,
            .distributed = distributed,
            .center = center,
            .dispatcher = dispatcher,
            .preferences = *preferences,
        });
        tray.createTrayMenuBar();
        hub->loadMainWindow();
        window().window()->resize(800, 600);
        QCoreApplication::processEvents();
        // Creating the tray already logs "allow sleep" and "clear progress". Clearing last leaves
        // only what the test itself causes.
        log.calls.clear();
    }
    // Destroys in the reverse order of SetUp, so nothing outlives an object it was given by
    // reference. The base class goes last, after all that was set up on top of it.
    void TearDown() override {
        programWindow.reset();
        hub.reset();
        preferences.reset();
        HomeFolderTest::TearDown();
    }

    app::window::MainWindowController& window() const { return *programWindow->window(); }
    const ErrorPopupPresenter& errorPopup() const { return programWindow->errorPopup(); }

    // Each returned completion holds its own copy of the name but points to this fixture's
    // `closings`, so it may only run while the fixture lives. It appends on every call, which
    // makes a repeated call visible as a second entry.
    IMainWindowController::PopupCompletion completion(std::string name) {
        return [this, name = std::move(name)](std::int32_t origin, std::int32_t flow) {
            closings.push_back({name, origin, flow});
        };
    }
    // Tests assert isErrorDialogOpen() before they use this pointer.
    app::widgets::KestErrorPopUpViewController* popup() const { return errorPopup().popup(); }

    // Must stay declared before `tray`: the tray's services point into this object, and members
    // are built in declaration order and destroyed in reverse.
    TrayServiceLog log;
    TrayMenu tray{log.services()};
    platform::qt::DistributedNotifications distributed;
    platform::NotificationCenter center;
    platform::qt::MainThreadDispatcher dispatcher;
    std::unique_ptr<app::shell::PreferenceManager> preferences;
    std::unique_ptr<UIManager> hub;
    std::unique_ptr<app::program::ProgramWindow> programWindow;
    std::vector<Closing> closings;
};

TEST_F(ErrorPopupTest, OpensOnALaterPassCentredOverTheContentViewWithTrayStateOne) {
    // Hiding the items first shows that the error brings them back: the open item is expected to
    // be visible again below, though disabled.
    tray.hidTrayMenuDuringAppInit(true);
    window().showErrorDialog("The monitor is not connected.", completion("first"));
    // The panel is not there yet, but mouse tracking and the tray have already changed within the
    // call.
    EXPECT_FALSE(errorPopup().isErrorDialogOpen());
    EXPECT_FALSE(window().isTrackingEnabled());
    EXPECT_TRUE(tray.openItem()->isVisible());
    EXPECT_FALSE(tray.openItem()->isEnabled());
    EXPECT_TRUE(tray.exitItem()->isEnabled());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"allow sleep", "clear progress"}));

    QCoreApplication::processEvents();
    ASSERT_TRUE(errorPopup().isErrorDialogOpen());
    EXPECT_EQ(popup()->parentWidget(), window().contentView());
    EXPECT_EQ(popup()->readCurrentMessage(), QStringLiteral("The monitor is not connected."));
    // The panel's geometry is relative to its parent, the content view, so it can be compared with
    // that view's own rect.
    const QRect host = window().contentView()->rect();
    EXPECT_EQ(popup()->geometry().center().x(), host.center().x());
    EXPECT_TRUE(popup()->isVisible());
}

// `flow` is both the number the completion must receive and the choice of button: 2 presses OK,
// anything else presses Close.
struct ButtonCase {
    const char* name;
    std::int32_t flow;
};

class ErrorPopupButtons : public ErrorPopupTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ErrorPopupButtons, CloseCallsTheCompletionOnceWithItsFlow) {
    window().showErrorDialog("Message", completion("only"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(errorPopup().isErrorDialogOpen());
    // The pointer is fetched once because the second press comes after the pop-up has closed. The
    // panel must therefore survive its own button's handler, and deleting it right there would
    // break this test.
    app::widgets::KestErrorPopUpViewController* shown = popup();
    if (GetParam().flow == 2) {
        shown->okButton()->actionTriggered();
        shown->okButton()->actionTriggered();
    } else {
        shown->closeButton()->actionTriggered();
        shown->closeButton()->actionTriggered();
    }
    // Two presses, one entry: the second press must find no completion left to call.
    ASSERT_EQ(closings.size(), 1u);
    EXPECT_EQ(closings[0].origin, 0);
    EXPECT_EQ(closings[0].flow, GetParam().flow);
    EXPECT_FALSE(errorPopup().isErrorDialogOpen());
    EXPECT_TRUE(window().isTrackingEnabled());
}

INSTANTIATE_TEST_SUITE_P(ErrorPopup, ErrorPopupButtons,
                         ::testing::Values(ButtonCase{"Ok", 2}, ButtonCase{"Close", 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The second pop-up comes before the first was built, or over the open first one.
class ErrorPopupReplacement : public ErrorPopupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ErrorPopupReplacement, ShowsOnlyTheSecondAndNeverCallsTheFirstCompletion) {
    const bool isFirstBuilt = GetParam();
    window().showErrorDialog("First", completion("first"));
    // With true the first panel is built and open before the second call; with false the first is
    // still queued when the second arrives.
    if (isFirstBuilt) QCoreApplication::processEvents();
    window().showErrorDialog("Second", completion("second"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(errorPopup().isErrorDialogOpen());
    EXPECT_EQ(popup()->readCurrentMessage(), QStringLiteral("Second"));
    // Visible panels are counted, not children, so a replaced panel may still exist as a hidden
    // child.
    const auto popups = window().contentView()->findChildren<app::widgets::KestErrorPopUpViewController*>();
    int visible = 0;
    for (const auto* each : popups) visible += each->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);

    popup()->okButton()->actionTriggered();
    // A single entry, named "second", also proves that the first completion was not called at the
    // time of the replacement.
    ASSERT_EQ(closings.size(), 1u);
    EXPECT_EQ(closings[0].completion, "second");
    EXPECT_EQ(closings[0].flow, 2);
}

INSTANTIATE_TEST_SUITE_P(ErrorPopup, ErrorPopupReplacement, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "OverTheOpenFirst" : "BeforeTheFirstIsBuilt"; });

TEST_F(ErrorPopupTest, ClosingByTheProgramCallsNoCompletion) {
    window().showErrorDialog("Message", completion("only"));
    QCoreApplication::processEvents();
    window().closeErrorDialog();
    EXPECT_FALSE(errorPopup().isErrorDialogOpen());
    EXPECT_TRUE(window().isTrackingEnabled());
    // A further pass would deliver a completion that closing had only queued, so the empty list
    // covers late calls too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closings.empty());
}

// The position is not clamped to the host. The host is 100 wide, so its middle is 50, and a panel
// 300 wide would start at 50 - 150 = -100.
TEST(ErrorPopup, APanelLargerThanItsHostIsStillCentredOnIt) {
    QWidget host;
    host.resize(100, 80);
    ErrorPopupPresenter presenter;
    presenter.showErrorDialog("Message", &host, {});
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter.isErrorDialogOpen());
    const QRect panel = presenter.popup()->geometry();
    EXPECT_LT(panel.x(), 0);
    EXPECT_EQ(panel.x(), 50 - panel.width() / 2);
}

// The inner scope destroys the host while the panel is still queued. The later pass must notice
// this and build nothing on the dead widget.
TEST(ErrorPopup, AHostGoneBeforeThePanelIsBuiltShowsNothing) {
    ErrorPopupPresenter presenter;
    {
        QWidget host;
        presenter.showErrorDialog("Message", &host, {});
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(presenter.isErrorDialogOpen());
}

}  // namespace
