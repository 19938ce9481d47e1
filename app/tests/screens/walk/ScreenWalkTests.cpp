// A walk through every screen of the program on the lab. Each screen is
// screenshot under <build>/screenshots/screen_walk/ and fails, naming the
// screen and the widget, for a text key shown in place of its text, a picture
// the image store could not draw, a control not wholly inside its window and
// two labels whose texts overlap.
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
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ScreenShots.h"
#include "engine/values/LocalizedText.h"
#include "lab/description/LabDescription.h"
#include "platform/Clock.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/ProgramTexts.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/run/CalibrationProcessViewController.h"
#include "screens/run/RunWizardView.h"
#include "shell/window/MainWindowController.h"
#include "updates/AutoUpdateWindowController.h"
#include "widgets/CalibrationProcessView.h"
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

// "QLabel 'm_objLblInformation'" for failure texts.
std::string describe(const QWidget& widget) {
    return std::string(widget.metaObject()->className()) + " '" + widget.objectName().toStdString() + "'";
}

// A widget's rectangle in `window`'s coordinates, cut to what its ancestors show.
struct Placement {
    QRect rect;     // where the widget lies
    QRect visible;  // the part of the window its ancestors leave it
};

Placement placementIn(const QWidget& widget, const QWidget& window, const QRect& local) {
    Placement placement{QRect(widget.mapTo(&window, local.topLeft()), local.size()), window.rect()};
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
         parent = parent->parentWidget()) {
        placement.visible &= QRect(parent->mapTo(&window, QPoint(0, 0)), parent->size());
    }
    return placement;
}

// The rectangle a label's text is painted in, in the label's coordinates; empty without text.
QRect paintedTextRect(const QLabel& label) {
    QString text = label.text();
    if (text.trimmed().isEmpty()) return {};
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    const QRect contents = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return label.fontMetrics().boundingRect(contents, flags, text) & label.rect();
}

// The texts a widget paints: a label's, a button's title, a field's text and
// prompt, a pop-up's items.
QStringList paintedTexts(const QWidget& widget) {
    QStringList texts;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts << button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) texts << field->text() << field->placeholderText();
    if (const auto* popUp = qobject_cast<const app::widgets::KestPopUpButton*>(&widget)) {
        if (popUp->menu() != nullptr) {
            for (const QAction* item : popUp->menu()->actions()) texts << item->text();
        }
    }
    return texts;
}

bool isControl(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr;
}

// Every fault of the screen shown in `window`, one line each.
std::vector<std::string> faultsOf(QWidget& window) {
    static const QRegularExpression textKey(QStringLiteral("^T_[A-Z0-9_]+"), QRegularExpression::MultilineOption);
    std::vector<std::string> faults;
    struct ShownLabel {
        const QLabel* label;
        QRect text;
    };
    std::vector<ShownLabel> labels;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) continue;
        for (const QString& text : paintedTexts(*widget)) {
            const QRegularExpressionMatch key = textKey.match(text);
            if (key.hasMatch()) faults.push_back(describe(*widget) + " shows the text key " + key.captured().toStdString());
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        const QRect local = label != nullptr ? paintedTextRect(*label) : (isControl(*widget) ? widget->rect() : QRect());
        if (local.isEmpty()) continue;
        const Placement placement = placementIn(*widget, window, local);
        if (!placement.visible.contains(placement.rect)) {
            const QRect shown = placement.rect & placement.visible;
            faults.push_back(describe(*widget) + " lies outside its window: " + std::to_string(shown.width()) + " x " +
                             std::to_string(shown.height()) + " of " + std::to_string(placement.rect.width()) + " x " +
                             std::to_string(placement.rect.height()) + " shown, at (" +
                             std::to_string(placement.rect.x()) + ", " + std::to_string(placement.rect.y()) + ")");
        }
        if (label != nullptr) labels.push_back({label, placement.rect & placement.visible});
    }
    // A message shown over the screen covers the labels beneath it.
    std::vector<const QWidget*> messages;
    for (const auto* message : window.findChildren<app::widgets::KestErrorPopUpViewController*>()) {
        if (message->isVisible()) messages.push_back(message);
    }
    const auto covered = [&](const ShownLabel& shown) {
        return std::any_of(messages.begin(), messages.end(), [&](const QWidget* message) {
            return !message->isAncestorOf(shown.label) &&
                   placementIn(*message, window, message->rect()).rect.intersects(shown.text);
        });
    };
    std::erase_if(labels, covered);
    for (std::size_t first = 0; first < labels.size(); ++first) {
        for (std::size_t second = first + 1; second < labels.size(); ++second) {
            const QRect both = labels[first].text & labels[second].text;
            if (!both.isEmpty()) {
                faults.push_back(describe(*labels[first].label) + " \"" + labels[first].label->text().toStdString() +
                                 "\" overlaps " + describe(*labels[second].label) + " \"" +
                                 labels[second].label->text().toStdString() + "\" at (" + std::to_string(both.x()) +
                                 ", " + std::to_string(both.y()) + ")");
            }
        }
    }
    for (const QString& name : app::widgets::ImageStore::shared().missedNames()) {
        faults.push_back("the picture \"" + name.toStdString() + "\" is missing");
    }
    return faults;
}

// Paints the screen (so that its pictures are asked for), saves its
// screenshot and fails for each of its faults.
void checkScreen(const std::string& screen, QWidget& window) {
    app::widgets::ImageStore::shared().clearMissedNames();
    QApplication::processEvents();
    EXPECT_TRUE(screen_test::saveScreenshot(window.grab().toImage(), kSuite, screen)) << screen;
    for (const std::string& fault : faultsOf(window)) ADD_FAILURE() << screen << ": " << fault;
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

// The set-up tab behind the tab button `button`, as the pointer opens it.
Screen setupTab(const char* name, const char* button, std::int32_t state) {
    Screen screen{name, [button, state](std::string* why) {
                      if (ProgramHarness::openSetupTab(QString::fromLatin1(button), state, why) == nullptr) return false;
                      // As the user sees it once the tab has read the monitor: the busy indicator
                      // gone and, on the HDR tab, the peak-brightness level read back.
                      const auto settled = [] {
                          const auto* peak = qobject_cast<app::widgets::KestPopUpButton*>(
                              ProgramHarness::findNamed(QStringLiteral("m_PeakBrightnessComboBox")));
                          return !mainWindow().isAnimationRunning() &&
                                 (peak == nullptr || (peak->isEnabled() && !peak->title().isEmpty()));
                      };
                      return reached(ProgramHarness::waitFor(settled, 60s),
                                     std::string("the ") + button + " tab stayed busy", why);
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
    walk(screens);
}

class ScreenWalkOnHdr : public ScreenWalk {
protected:
    void beforeStart() override {
        ScreenWalk::beforeStart();
        setVariable("LUMIVANE_LAB", (lab::labDataFolder() / "hdr-pq-1000.json").string());
    }
};

// An HDR calibration from the HDR tab's Calibrate, then its validation to the
// result screen (the monitor draws its own patches); the validation's first
// step is checked on the way.
Screen hdrValidationResult() {
    return {"hdr_lab_validation_result", [](std::string* why) {
                auto* tab = dynamic_cast<app::lut3d_hdr::HDRCalibrationViewController*>(
                    ProgramHarness::openSetupTab(QStringLiteral("HDR"), eUIStateHDRTab, why));
                if (tab == nullptr) return false;
                ProgramHarness::waitFor(
                    [tab] { return tab->peakBrightness().selectedItem != 0 && !tab->peakBrightness().busyShown; }, 30s);
                app::widgets::KestCustomButton* start = tab->tabView().calibrateButton;
                if (!ProgramHarness::waitFor([start] { return start->isVisible() && start->mbIsEnabled(); }, 20s) ||
                    !ProgramHarness::press(
                        *start, [] { return UIManager::sharedManager().getCurrentUIState() == eUIStateCalibrationRun; },
                        10s)) {
                    return reached(false, "the HDR tab's Calibrate did not start a run", why);
                }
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
// then an HDR calibration and its validation result.
TEST_F(ScreenWalkOnHdr, EverySetupTabIsCompleteAndReadable) {
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    walk({
        setupTab("hdr_lab_tab_1d_lut", "1DLUT", eUIState1DLUTTab),
        setupTab("hdr_lab_tab_dicom", "DICOM", eUIStateDICOMTab),
        setupTab("hdr_lab_tab_3d_lut", "3DLUT", eUIState3DLUTTab),
        setupTab("hdr_lab_tab_hdr", "HDR", eUIStateHDRTab),
        hdrValidationResult(),
    });
}

}  // namespace
