// A walk through every screen of the program on the lab. Each screen is
// screenshot under <build>/screenshots/screen_walk/ and fails, naming the
// screen and the widget, for each fault ScreenFaults.h lists: a text key shown
// in place of its text, a missing picture, a control outside its window,
// overlapping texts or panels, a text cut by its control, a screen underneath
// showing beside the one on top.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ScreenFaults.h"
#include "ScreenShots.h"
#include "engine/values/LocalizedText.h"
#include "lab/description/LabDescription.h"
#include "platform/Clock.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/ProgramTexts.h"
#include "screens/hdr_target/HdrKneeEditor.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunWizardView.h"
#include "shell/window/MainWindowController.h"
#include "updates/AutoUpdateWindowController.h"
#include "widgets/BarGraphView.h"
#include "widgets/CalibrationProcessView.h"
#include "widgets/HDRTextField.h"
#include "widgets/ImageStore.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

constexpr char kSuite[] = "screen_walk";

// Paints the screen (so that its pictures are asked for), saves its
// screenshot and fails for each of its faults.
void checkScreen(const std::string& screen, QWidget& window) {
    app::widgets::ImageStore::shared().clearMissedNames();
    QApplication::processEvents();
    EXPECT_TRUE(screen_test::saveScreenshot(window.grab().toImage(), kSuite, screen)) << screen;
    for (const std::string& fault : screen_walk::faultsOf(window)) ADD_FAILURE() << screen << ": " << fault;
}

app::window::MainWindowController& mainWindow() { return *ProgramHarness::mainWindow(); }
QWidget& programWindow() { return *mainWindow().window(); }

// One screen of the walk: how it is reached (false with the reason when it
// was not), the window that shows it, and how the walk leaves it.
struct Screen {
    std::string name;
    std::function<bool(std::string* why)> open;
    std::function<QWidget*()> window = [] { return &programWindow(); };
    std::function<void()> leave = [] {};
    // Whether the lab's monitor offers the screen at all.
    std::function<bool()> offered = [] { return true; };
};

void walk(const std::vector<Screen>& screens) {
    for (const Screen& screen : screens) {
        if (!screen.offered()) continue;
        std::string why;
        if (!screen.open(&why)) {
            ADD_FAILURE() << screen.name << " was not reached: " << why;
            continue;
        }
        QWidget* window = screen.window();
        if (window == nullptr) {
            ADD_FAILURE() << screen.name << " has no window";
            continue;
        }
        checkScreen(screen.name, *window);
        screen.leave();
    }
}

bool reached(bool done, const std::string& what, std::string* why) {
    if (!done) *why = what + ProgramHarness::describeState();
    return done;
}

// As the user sees a tab once it has read the monitor: the busy indicator gone
// and, on the HDR tab, the peak-brightness level read back.
bool waitUntilTabSettled() {
    const auto settled = [] {
        const auto* peak = qobject_cast<app::widgets::KestPopUpButton*>(
            ProgramHarness::findNamed(QStringLiteral("m_PeakBrightnessComboBox")));
        return !mainWindow().isAnimationRunning() && (peak == nullptr || (peak->isEnabled() && !peak->title().isEmpty()));
    };
    return ProgramHarness::waitFor(settled, 60s);
}

// The set-up tab behind the tab button `button`, as the pointer opens it.
Screen setupTab(const char* name, const char* button, std::int32_t state) {
    Screen screen{name, [button, state](std::string* why) {
                      if (ProgramHarness::openSetupTab(QString::fromLatin1(button), state, why) == nullptr) return false;
                      return reached(waitUntilTabSettled(), std::string("the ") + button + " tab stayed busy", why);
                  }};
    screen.offered = [button] { return ProgramHarness::findNamed(QString::fromLatin1(button)) != nullptr; };
    return screen;
}

Screen tutorial() {
    return {"tutorial",
            [](std::string* why) {
                QWidget* tab = ProgramHarness::findNamed(QStringLiteral("Tutorial"));
                return reached(tab != nullptr &&
                                   ProgramHarness::press(*tab, [] { return mainWindow().isTutorialViewOpen(); }, 10s),
                               "the Tutorial tab opened no tutorial", why);
            },
            [] { return &programWindow(); }, [] { mainWindow().closeTutorialViewController(); }};
}

Screen reservation() {
    return {"reservation",
            [](std::string* why) {
                UIManager::sharedManager().launchConfigureReservationPopUp();
                return reached(ProgramHarness::waitFor([] { return mainWindow().isConfigureReservationViewOpen(); }, 10s),
                               "the reservation pop-up did not open", why);
            },
            [] { return &programWindow(); }, [] { mainWindow().closeConfigureReservationUI(); }};
}

Screen errorPopUp() {
    return {"error_pop_up",
            [](std::string* why) {
                const QString message = app::widgets::localizedString(QStringLiteral("T_SYSTEM_LIMITATION_FOR_PELL"));
                UIManager::sharedManager().showErrorDialog(message.toStdString(), {});
                const auto shown = [] {
                    for (const auto* popUp : programWindow().findChildren<app::widgets::KestErrorPopUpViewController*>()) {
                        if (popUp->isVisible()) return true;
                    }
                    return false;
                };
                return reached(ProgramHarness::waitFor(shown, 5s), "the error pop-up did not open", why);
            },
            [] { return &programWindow(); },
            [] {
                std::string why;
                EXPECT_TRUE(ProgramHarness::closeShownMessages(programWindow(), &why)) << why;
            }};
}

// The update window as the update check makes it, on an address that answers nothing.
Screen updateWindow() {
    static std::unique_ptr<app::settings::updates::AutoUpdateWindowController> window;
    return {"update_window",
            [](std::string*) {
                app::settings::updates::AutoUpdateWindowController::DownloadSource source;
                source.latestVersionUrl = QUrl(QStringLiteral("http://127.0.0.1:9/"));
                source.openUrl = [](const std::string&) {};
                window = std::make_unique<app::settings::updates::AutoUpdateWindowController>(std::move(source));
                window->showWindow();
                return true;
            },
            [] { return static_cast<QWidget*>(window.get()); }, [] { window.reset(); }};
}

QWidget* shownRunScreen(bool validation) {
    app::window::IRunScreenController* screen =
        validation ? mainWindow().validationProcess() : mainWindow().calibrationProcess();
    return screen != nullptr ? screen->view()->window() : nullptr;
}

// The lab's pace while a run is checked as it goes (a tenth of real time).
constexpr double kRunningPace = 0.1;
std::optional<platform::ScopedTimeScale> runningPace;

// The size the run screen had before the walk showed its compact form.
QSize compactShown;

// The compact form: the information line, bar and time left in place of the patch area.
void setCompact(app::run::RunWizardView& frame, bool compact) {
    frame.compactPanel->setVisible(compact);
    for (QWidget* widget : {static_cast<QWidget*>(frame.patchView), static_cast<QWidget*>(frame.info),
                            static_cast<QWidget*>(frame.progressBar), static_cast<QWidget*>(frame.timeRemaining),
                            static_cast<QWidget*>(frame.picture)}) {
        widget->setVisible(!compact);
    }
}

// The calibration run screen at its first step, then running, then its result.
std::vector<Screen> calibration() {
    return {
        {"calibration_run_first_step",
         [](std::string* why) {
             ProgramHarness::setTarget(screen_test::labWhiteTarget());
             mainWindow().launchCalibrationProcessViewController();
             return reached(shownRunScreen(false) != nullptr, "the calibration run screen did not open", why);
         },
         [] { return shownRunScreen(false); }},
        {"calibration_run_running",
         [](std::string* why) {
             // Slow enough that the run is still going when the screen is checked.
             runningPace.emplace(kRunningPace);
             return ProgramHarness::startCalibrationRun(2min, why);
         },
         [] { return shownRunScreen(false); }},
        // The run screen at window size (1024 x 738) in the compact form a monitor that
        // draws its own patches shows while it measures (no lab monitor does).
        {"calibration_run_compact",
         [](std::string* why) {
             app::run::CalibrationProcessViewController* screen = ProgramHarness::calibrationRunScreen();
             if (screen == nullptr) return reached(false, "the calibration run screen closed", why);
             app::run::RunWizardView& frame = screen->frame();
             compactShown = frame.size();
             frame.resize(1024, 738);
             screen->updateUIForWidth(1024, 738);
             setCompact(frame, true);
             return true;
         },
         [] { return &ProgramHarness::calibrationRunScreen()->frame(); },
         [] {
             app::run::CalibrationProcessViewController* screen = ProgramHarness::calibrationRunScreen();
             if (screen != nullptr) {
                 app::run::RunWizardView& frame = screen->frame();
                 setCompact(frame, false);
                 frame.resize(compactShown);
                 screen->updateUIForWidth(compactShown.width(), compactShown.height());
             }
             runningPace.reset();
         }},
        {"calibration_result",
         [](std::string* why) {
             const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
             return reached(ProgramHarness::waitFor(
                                [] {
                                    return ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")) !=
                                           nullptr;
                                },
                                5min),
                            "the calibration did not reach its result", why);
         }},
    };
}

// The validation run screen at its first step (checked as the run's
// preparation), then its result.
std::vector<Screen> validation() {
    return {
        {"validation_run_and_result",
         [](std::string* why) {
             return ProgramHarness::validateToResult(5min, why, [](QWidget& screen) {
                 checkScreen("validation_run_first_step", *screen.window());
             });
         }},
    };
}

// A DICOM calibration from the DICOM tab's Start, then its validation to the
// result screen, which shows the DICOM page with its graphs.
Screen dicomValidationResult() {
    return {"dicom_validation_result",
            [](std::string* why) {
                app::window::ISetupScreenController* tab =
                    ProgramHarness::openSetupTab(QStringLiteral("DICOM"), eUIStateDICOMTab, why);
                auto* start = tab != nullptr ? tab->view()->findChild<app::widgets::KestCustomButton*>(
                                                   QStringLiteral("m_ObjCalibrationButton"))
                                             : nullptr;
                if (start == nullptr) return reached(false, "the DICOM tab has no Start", why);
                if (!ProgramHarness::pressToRunScreen(*start)) {
                    return reached(false, "the DICOM tab's Start did not open the run screen", why);
                }
                if (!ProgramHarness::calibrateToResult(5min, why) || !ProgramHarness::validateToResult(5min, why)) {
                    return false;
                }
                // The result's values and graphs come after the screen.
                const auto filled = [] {
                    const auto* bars = programWindow().findChild<app::widgets::BarGraphView*>(
                        QStringLiteral("m_DicomGrayBarGraphView"));
                    return bars != nullptr && !bars->colorKeys().empty();
                };
                return reached(ProgramHarness::waitFor(filled, 30s), "the DICOM result never showed its graphs", why);
            },
            [] { return &programWindow(); }, [] { mainWindow().closeValidationResultUI(); }};
}

class ScreenWalk : public screen_test::ProgramE2ETest {
protected:
    void beforeStart() override { app::program::installProgramTexts(); }
    void TearDown() override {
        app::values::setLocalizedTextLookup({});
        ProgramE2ETest::TearDown();
    }
};

// The main view's tabs as the default lab's monitor offers them, the
// tutorial, the settings, the pop-ups and both runs to their results.
TEST_F(ScreenWalk, EveryScreenOnAnSdrMonitorIsCompleteAndReadable) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    std::vector<Screen> screens = {
        setupTab("tab_1d_lut", "1DLUT", eUIState1DLUTTab),
        setupTab("tab_dicom", "DICOM", eUIStateDICOMTab),
        setupTab("settings", "Settings", eUIStateSettingsTab),
        tutorial(),
        setupTab("tab_1d_lut_again", "1DLUT", eUIState1DLUTTab),
        reservation(),
        errorPopUp(),
        updateWindow(),
    };
    for (std::vector<Screen> run : {calibration(), validation()}) screens.insert(screens.end(), run.begin(), run.end());
    // The main view after a calibration, with its last-calibration block.
    screens.push_back({"main_view_after_runs", [](std::string* reason) {
                           mainWindow().closeValidationResultUI();
                           return ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, reason) != nullptr;
                       }});
    screens.push_back(dicomValidationResult());
    walk(screens);
}

class ScreenWalkOnHdr : public ScreenWalk {
protected:
    void beforeStart() override {
        ScreenWalk::beforeStart();
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "hdr-pq-1000.json").string());
    }
};

// The set-up tab of `button` (UI state `state`) as it was opened last.
app::lut3d_hdr::SetupTabView* shownSetupTab(const char* button, std::int32_t state, std::string* why) {
    app::window::ISetupScreenController* tab = ProgramHarness::openSetupTab(QString::fromLatin1(button), state, why);
    if (auto* lut3d = dynamic_cast<app::lut3d_hdr::_3DLUTCalibrationViewController*>(tab)) return &lut3d->tabView();
    if (auto* hdr = dynamic_cast<app::lut3d_hdr::HDRCalibrationViewController*>(tab)) {
        ProgramHarness::waitFor(
            [hdr] { return hdr->peakBrightness().selectedItem != 0 && !hdr->peakBrightness().busyShown; }, 30s);
        return &hdr->tabView();
    }
    return nullptr;
}

// Presses the tab's Calibrate as the pointer does; the run screen then shows its first step.
bool pressCalibrate(app::lut3d_hdr::SetupTabView& tab, std::string* why) {
    if (!ProgramHarness::pressToRunScreen(*tab.calibrateButton)) {
        return reached(false, "the tab's Calibrate did not open the run screen", why);
    }
    return true;
}

// The HDR tab with a knee value being edited: the pointer has clicked the
// field of row 2, whose target curve the preview shows.
Screen hdrKneeEditing() {
    static QPointer<app::hdrtarget::HdrKneeEditor> knees;
    return {"hdr_lab_tab_hdr_knee_editing", [](std::string* why) {
                auto* tab = dynamic_cast<app::lut3d_hdr::HDRCalibrationViewController*>(
                    ProgramHarness::openSetupTab(QStringLiteral("HDR"), eUIStateHDRTab, why));
                knees = tab != nullptr ? tab->kneeEditor() : nullptr;
                if (knees.isNull()) return reached(false, "no HDR knee editor", why);
                if (!waitUntilTabSettled()) return reached(false, "the HDR tab stayed busy", why);
                ProgramHarness::clickAsPointer(*knees->field(1));
                return reached(ProgramHarness::waitFor([] { return knees && knees->isPreviewShown(); }, 5s),
                               "clicking a knee value showed no preview", why);
            },
            [] { return &programWindow(); },
            [] {
                if (knees) knees->hideGraphPreview();
            }};
}

// A run started from the set-up tab of `button`, checked at its first step and
// while it runs (at window size, as a monitor with internal patterns shows it),
// then taken to its result and back to the main view.
std::vector<Screen> runFromTab(const std::string& name, const char* button, std::int32_t state) {
    return {
        {name + "_first_step",
         [button, state](std::string* why) {
             app::lut3d_hdr::SetupTabView* tab = shownSetupTab(button, state, why);
             return tab != nullptr && pressCalibrate(*tab, why);
         },
         [] { return shownRunScreen(false); }},
        {name + "_running",
         [](std::string* why) {
             runningPace.emplace(kRunningPace);
             if (!ProgramHarness::startCalibrationRun(2min, why)) return false;
             return reached(ProgramHarness::waitFor([] { return !mainWindow().isFullScreenMode(); }, 60s),
                            "the running screen did not come to window size", why);
         },
         [] { return shownRunScreen(false); },
         [] {
             runningPace.reset();
             const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
             EXPECT_TRUE(ProgramHarness::waitFor(
                 [] { return ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")) != nullptr; },
                 5min))
                 << "the run did not reach its result" << ProgramHarness::describeState();
             mainWindow().closeCalibrationResultUI();
         }},
    };
}

// An HDR calibration from the HDR tab's Calibrate, then its validation to the
// result screen (the monitor draws its own patches); the validation's first
// step is checked on the way.
Screen hdrValidationResult() {
    return {"hdr_lab_validation_result", [](std::string* why) {
                app::lut3d_hdr::SetupTabView* tab = shownSetupTab("HDR", eUIStateHDRTab, why);
                if (tab == nullptr || !pressCalibrate(*tab, why)) return false;
                if (!ProgramHarness::calibrateToResult(4min, why) ||
                    !ProgramHarness::validateToResult(4min, why, [](QWidget& screen) {
                        checkScreen("hdr_lab_validation_run_first_step", *screen.window());
                    })) {
                    return false;
                }
                // The result's values and EOTF graph come after the screen: its MaxCLL choice shows with them.
                return reached(ProgramHarness::waitFor(
                                   [] { return ProgramHarness::findNamed(QStringLiteral("m_objMaxCLLDropDown")) != nullptr; },
                                   30s),
                               "the HDR validation result never showed its values", why);
            }};
}

// Each set-up tab of a monitor that offers the 3D LUT and HDR calibrations,
// the HDR tab with a knee value being edited, a 3D LUT and an HDR run at
// their first step and running, then an HDR calibration's validation result.
TEST_F(ScreenWalkOnHdr, EverySetupTabIsCompleteAndReadable) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    std::vector<Screen> screens = {
        setupTab("hdr_lab_tab_1d_lut", "1DLUT", eUIState1DLUTTab),
        setupTab("hdr_lab_tab_dicom", "DICOM", eUIStateDICOMTab),
        setupTab("hdr_lab_tab_3d_lut", "3DLUT", eUIState3DLUTTab),
        setupTab("hdr_lab_tab_hdr", "HDR", eUIStateHDRTab),
        hdrKneeEditing(),
    };
    for (std::vector<Screen> run : {runFromTab("hdr_lab_3d_lut_run", "3DLUT", eUIState3DLUTTab),
                                    runFromTab("hdr_lab_hdr_run", "HDR", eUIStateHDRTab)}) {
        screens.insert(screens.end(), run.begin(), run.end());
    }
    screens.push_back(hdrValidationResult());
    walk(screens);
}

}  // namespace
