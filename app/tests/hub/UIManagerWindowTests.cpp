/*
 * Hub navigation calls are checked by the text that the recording main window controller notes for
 * each call it receives. Loading the main window creates that controller, so the tests load it
 * first and then clear the notes left by loading. A display change closes the error dialog,
 * refreshes the view and resets the menu type. When it is reported from another thread, that work
 * waits for the main thread's event loop.
 */
#include "HubTestSupport.h"

#include <functional>
#include <thread>

#include <QCoreApplication>

#include "engine/values/LocalizedText.h"

namespace {

using UIManagerWindow = HubTest;
using Calls = std::vector<std::string>;

TEST_F(UIManagerWindow, MakesTheMainWindowOnceAndShowsIt) {
    m_hub->closeCalibrationResultUI();  // no window yet: nothing to reach
    m_hub->loadMainWindow();
    RecordingMainWindowController* first = m_window;
    m_hub->loadMainWindow();
    EXPECT_EQ(m_window, first);
    EXPECT_EQ(m_hub->readMainWindowController(), first);
    // The second load shows the existing window again instead of making another.
    EXPECT_EQ(first->calls(), (Calls{"showWindow", "showWindow"}));
}

TEST_F(UIManagerWindow, ForwardsNavigationToTheMainWindow) {
    m_hub->loadMainWindow();
    m_window->clearCalls();
    // Each hub call is paired with the note it must leave, with arguments after the name and
    // separated by spaces. Some calls arrive under another name: launchConfigureReservationPopUp
    // becomes loadDesiredView with 11.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { m_hub->launchCalibrationResultUI(); }, "launchCalibrationResultUI"},
        {[&] { m_hub->closeCalibrationResultUI(); }, "closeCalibrationResultUI"},
        {[&] { m_hub->closeCalibrationProcessViewController(true, false); },
         "closeCalibrationProcessViewController true false"},
        {[&] { m_hub->launchValidationProcessViewController(2); }, "launchValidationProcessViewController 2"},
        {[&] { m_hub->closeValidationProcessViewController(false); }, "closeValidationProcessViewController false"},
        {[&] { m_hub->launchValidationResultUI(); }, "launchValidationResultUI"},
        {[&] { m_hub->closeValidationResultUI(); }, "closeValidationResultUI"},
        {[&] { m_hub->closeTutorialViewController(); }, "closeTutorialViewController"},
        {[&] { m_hub->switchFullSCreenViewControllerToWindowSize(3); }, "normalizeFullScreenForViewController 3"},
        {[&] { m_hub->monitorUSBCablePluggedIn(); }, "monitorUSBCablePluggedIn"},
        {[&] { m_hub->monitorUSBCablePluggedOut(); }, "monitorUSBCablePluggedOut"},
        {[&] { m_hub->hideMainWindowView({1, 4}); }, "hideMainWindowView 1 4"},
        {[&] { m_hub->movePellAppToMainScreenUM(); }, "movePellAppToMainScreen"},
        {[&] { m_hub->launchConfigureReservationPopUp(); }, "loadDesiredView 11"},
        {[&] { m_hub->closeConfigureReservationPopUp(); }, "closeConfigureReservationUI"},
        {[&] { m_hub->launchCalibrationProcessViewController(); }, "launchCalibrationProcessViewController"},
    };
    for (const auto& [call, expected] : cases) {
        // Clearing in each pass makes the comparison demand exactly one note, with no extra calls.
        m_window->clearCalls();
        call();
        EXPECT_EQ(m_window->calls(), Calls{expected});
    }
}

TEST_F(UIManagerWindow, RefusesACalibrationWithTwoInstrumentsOfOneKind) {
    // The lookup is set through a free function and outlives the fixture, so the test clears it at
    // the end.
    app::values::setLocalizedTextLookup([](const char* key) {
        return QStringLiteral("text of %1").arg(QString::fromUtf8(key));
    });
    m_hub->loadMainWindow();
    m_window->clearCalls();
    m_engine->sameKindAttached = true;
    m_hub->launchCalibrationProcessViewController();
    // The error dialog is the only call that arrives; the calibration process view is not
    // launched.
    EXPECT_EQ(m_window->calls(), Calls{"showErrorDialog text of T_SYSTEM_LIMITATION_FOR_PELL"});
    EXPECT_TRUE(m_window->closeErrorDialogByUser(0, 2));
    // Closing the dialog leaves no further note, so the refused calibration does not start
    // afterwards either.
    EXPECT_EQ(m_window->calls().size(), 1U);
    app::values::setLocalizedTextLookup({});
}

TEST_F(UIManagerWindow, ResetsTheMainViewAfterADisplayChange) {
    m_hub->loadMainWindow();
    // A nonzero type makes the reset visible: going back to 0 shifts 3 into the previous type.
    m_hub->setCurrentCalibrationMenuType(3);
    bool completionCalled = false;
    m_hub->showErrorDialog("Lost monitor", [&](std::int32_t, std::int32_t) { completionCalled = true; });
    m_window->clearCalls();

    m_hub->handleDisplayChange();

    EXPECT_EQ(m_window->calls(), (Calls{"closeErrorDialog", "refreshMainWindowView", "initiailizeView"}));
    EXPECT_FALSE(m_window->isErrorDialogOpen());
    // Closing the dialog from the program must not run the completion, which would report an
    // answer the user never gave.
    EXPECT_FALSE(completionCalled);
    EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), 0);
    EXPECT_EQ(m_hub->getPreviousCalibrationMenuType(), 3);
}

}  // namespace

namespace {

TEST_F(UIManagerWindow, HandlesADisplayChangeFromAnotherThreadOnTheMainThread) {
    // QCoreApplication keeps referring to argc and argv for its whole life, so they are static and
    // not temporaries.
    static int argc = 1;
    static char name[] = "app_hub_tests";
    static char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    m_hub->loadMainWindow();
    m_window->clearCalls();

    // After the join the worker has finished, so an empty list shows that the work was queued and
    // not run there. Joining first also keeps the two threads from touching the list at once.
    std::thread([&] { m_hub->handleDisplayChange(); }).join();
    EXPECT_TRUE(m_window->calls().empty());

    // The queued work is delivered here, on the thread that created the application object.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->calls(), (Calls{"closeErrorDialog", "refreshMainWindowView", "initiailizeView"}));
}

}  // namespace
