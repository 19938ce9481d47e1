/*
 * Builds the fixture for window tests: a hub with a real MainWindowController whose screens,
 * ports, error dialog and delay timer are fakes. open() has the hub load its main window, for
 * which it uses the factory installed in SetUp. From then on the controller's questions are
 * answered from the fixture's fields, its requests are written to m_log, and its screens come from
 * FakeScreens, which remembers them by raw pointer. A test sets fields, acts on the window and
 * then reads the records.
 */
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "HubTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/qt/DistributedNotifications.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "platform/qt/testing/FakeDelayTimer.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/TutorialViewController.h"

namespace window_test {

using app::window::IMainViewController;
using app::window::IResultScreenController;
using app::window::IRunScreenController;
using app::window::IScreenController;
using app::window::MainWindowController;

// A screen that only has a view and counts what it is asked.
template <class Interface>
class FakeScreen : public Interface {
public:
    // The object name lets a test recognise which screen's view the window is holding.
    explicit FakeScreen(std::string name) : m_view(std::make_unique<QWidget>()) {
        m_view->setObjectName(QString::fromStdString(name));
    }
    QWidget* view() override { return m_view.get(); }
    void enableTracking(bool on) override { tracking = on; }
    // Starts as true, so a test sees false only after enableTracking(false) has been called.
    bool tracking = true;

private:
    std::unique_ptr<QWidget> m_view;
};

class FakeRunScreen final : public FakeScreen<IRunScreenController> {
public:
    using FakeScreen::FakeScreen;
    void setValidationSource(std::int32_t value) override { source = value; }
    void handleOnSuccess() override { ++successes; }
    std::int32_t source = 0;
    int successes = 0;
};

class FakeResultScreen final : public FakeScreen<IResultScreenController> {
public:
    using FakeScreen::FakeScreen;
};

class FakeMainView final : public FakeScreen<IMainViewController> {
public:
    using FakeScreen::FakeScreen;
    // Keeps the flags in call order, so the vector's size is also the number of initialisations.
    void initializeView(bool drop) override { initializations.push_back(drop); }
    // Replaces the earlier list, so hidden shows only the latest call.
    void updatedSupportedCalibrationForMonitor(const std::vector<std::int32_t>& list) override { hidden = list; }
    void updateViewWithDesiredView() override { ++refreshes; }
    void open3DLUTTabView() override {}
    void openDICOMTabView() override {}
    void updateBrightnessSlider(std::int32_t) override {}
    void selectTab(std::int64_t menuType) override { selected = menuType; }
    std::vector<bool> initializations;
    std::vector<std::int32_t> hidden;
    int refreshes = 0;
    // Stays -1 until the first selectTab call.
    std::int64_t selected = -1;
};

// Makes fake screens and keeps a pointer to the last one of each kind.
class FakeScreens final : public app::window::IScreenFactory {
public:
    // The delegate is ignored here and for the run screens, so these fakes never call back into
    // the window. The real tutorial is the one screen that is handed its delegate.
    std::unique_ptr<IMainViewController> makeMainView(app::window::IMainViewDelegate&) override {
        return keep(mainView, "MainViewController");
    }
    std::unique_ptr<IRunScreenController> makeCalibrationProcess(app::window::IRunScreenDelegate&) override {
        return keep(calibrationRun, "CalibrationProcessViewController");
    }
    std::unique_ptr<IResultScreenController> makeCalibrationResult() override {
        return keep(calibrationResult, "CalibrationResultViewController");
    }
    std::unique_ptr<IRunScreenController> makeValidationProcess(app::window::IRunScreenDelegate&) override {
        return keep(validationRun, "ValidationProcessViewController");
    }
    std::unique_ptr<IResultScreenController> makeValidationResult() override {
        return keep(validationResult, "ValidationResultViewController");
    }
    std::unique_ptr<IScreenController> makeTutorial(app::window::ITutorialDelegate& delegate) override {
        // The real controller does not go through keep(), so made and tutorial stay unchanged and
        // realTutorial alone points to it.
        if (useRealTutorial) {
            auto real = std::make_unique<app::window::TutorialViewController>(&delegate);
            realTutorial = real.get();
            return real;
        }
        return keep(tutorial, "TutorialViewController");
    }
    std::unique_ptr<IScreenController> makeConfigureReservation() override {
        return keep(reservation, "ConfigureReservationViewController");
    }

    // These pointers own nothing. Each is null until a screen of its kind is made, moves on to the
    // next one made, and is valid only while the receiver of the unique_ptr keeps that screen
    // alive.
    FakeMainView* mainView = nullptr;
    FakeRunScreen* calibrationRun = nullptr;
    FakeResultScreen* calibrationResult = nullptr;
    FakeRunScreen* validationRun = nullptr;
    FakeResultScreen* validationResult = nullptr;
    FakeScreen<IScreenController>* tutorial = nullptr;
    FakeScreen<IScreenController>* reservation = nullptr;
    int made = 0;
    bool useRealTutorial = false;
    app::window::TutorialViewController* realTutorial = nullptr;

private:
    // The type of the field passed in decides which fake is built. The raw pointer is stored
    // before ownership leaves with the return value.
    template <class Fake>
    std::unique_ptr<Fake> keep(Fake*& last, const char* name) {
        auto screen = std::make_unique<Fake>(name);
        last = screen.get();
        ++made;
        return screen;
    }
};

// What the window asked of the ports.
struct PortLog {
    std::vector<std::int32_t> trayStates;
    std::vector<std::string> errors;
    std::vector<bool> displayChanges;
    std::vector<std::int32_t> reselected;
    int unInits = 0;
    int kestInits = 0;
    int kestResets = 0;
    bool errorOpen = false;
    // The callback of the latest pop-up, held until pressErrorOk() runs it. Another pop-up shown
    // before that replaces it, and the earlier callback is not run.
    IMainWindowController::PopupCompletion completion;
};

// A hub that owns a real main window controller on fake screens and ports.
class WindowTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Nothing is built yet: the lambda runs when the hub asks for its window, so ports(),
        // screenFactory() and errors() see the fixture as it is at that moment.
        m_hub->setMainWindowFactory([this] {
            auto window = std::make_unique<MainWindowController>(*m_hub, ports(), screenFactory(), errors(), m_dispatcher, &m_center);
            // Ownership passes to the hub with the return, so the raw pointer is kept here for the
            // tests.
            m_controller = window.get();
            return window;
        });
    }

    // The window as the hub makes it; `prepare` may change the ports first.
    MainWindowController& open() {
        // Relies on loadMainWindow() running the factory before it returns, because that is what
        // sets m_controller.
        m_hub->loadMainWindow();
        return *m_controller;
    }

    // Virtual, like ports(), so that a derived fixture can supply its own.
    virtual app::window::IScreenFactory& screenFactory() { return m_screens; }

    virtual app::window::WindowPorts ports() {
        // The lambdas capture the fixture and not the values. A test that sets hdr = false after
        // open() therefore changes the answer to the window's next question.
        app::window::WindowPorts ports;
        ports.canOrbelUIEnable = [this] { return canEnable; };
        ports.getOrbelExceptionalType = [this] { return exceptionalType; };
        ports.isCurrentMonitorSupportsDicom = [this] { return dicom; };
        ports.is3DLUTSupportedMonitor = [this] { return lut3d; };
        ports.isHDRSupportedMonitor = [this] { return hdr; };
        ports.getSelectedCalibratorType = [this] { return calibratorType; };
        ports.unInitCalibrator = [this] { ++m_log.unInits; };
        ports.setActiveCalibrator = [this](std::int32_t type) { m_log.reselected.push_back(type); };
        ports.isCalibratorConnected = [](std::int32_t) { return true; };
        ports.postInitKestCalibrator = [this] { ++m_log.kestInits; };
        ports.resetKestCalibrator = [this] { ++m_log.kestResets; };
        ports.readCurrentOrbelScreen = [this] { return orbelScreen; };
        ports.triggerDisplayChangeEvent = [this](bool in) { m_log.displayChanges.push_back(in); };
        ports.displayChangeCount = [this] { return displayChangeCount; };
        ports.isAppInitInProgress = [this] { return appInitInProgress; };
        ports.enableTrayMenu = [this](std::int32_t state) { m_log.trayStates.push_back(state); };
        return ports;
    }

    // Closing through the port only clears the flag. The stored completion is neither run nor
    // dropped by it.
    app::window::ErrorDialogPort errors() {
        return {
            .show = [this](const std::string& text, QWidget*, IMainWindowController::PopupCompletion done) {
                // Returns without running the completion, so a test can look at the window while
                // the pop-up counts as open.
                m_log.errors.push_back(text);
                m_log.errorOpen = true;
                m_log.completion = std::move(done);
            },
            .close = [this] { m_log.errorOpen = false; },
            .isOpen = [this] { return m_log.errorOpen; },
        };
    }

    // The user closes the open pop-up with OK.
    void pressErrorOk() {
        // The completion is taken out and the flag cleared before the call. If the completion
        // opens another pop-up, the new text, flag and callback are then not overwritten
        // afterwards.
        auto done = std::move(m_log.completion);
        m_log.errorOpen = false;
        // A pop-up may be shown without a completion, and then there is nothing to run.
        if (done) done(0, 2);
    }

    // Gives null when no screen has the name, as can happen on a platform without the offscreen
    // layout.
    static QScreen* screenNamed(const char* name) {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == QLatin1String(name)) return screen;
        }
        return nullptr;
    }

    // Handles the events already waiting, such as those of a window move, before the test goes on
    // to read the outcome.
    static void settle() { QCoreApplication::processEvents(); }

    bool canEnable = true;
    std::int64_t exceptionalType = 0;
    bool dicom = true;
    bool lut3d = true;
    bool hdr = true;
    std::int32_t calibratorType = 0;
    int displayChangeCount = 0;
    bool appInitInProgress = false;
    QScreen* orbelScreen = nullptr;

    // Declared before the dispatcher because members are initialised in this order and the
    // dispatcher takes the clock.
    std::shared_ptr<platform::qt::testing::FakeDelayTimer> m_clock =
        std::make_shared<platform::qt::testing::FakeDelayTimer>();
    platform::qt::MainThreadDispatcher m_dispatcher{m_clock};
    platform::NotificationCenter m_center;
    // The engine's run notifications (these tests run without a session bus).
    platform::qt::DistributedNotifications m_distributed;
    FakeScreens m_screens;
    PortLog m_log;
    // Owned by the hub and null until the factory has run.
    MainWindowController* m_controller = nullptr;
};

}  // namespace window_test
