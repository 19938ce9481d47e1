/*
 * Drives the real program, inside the test's own process, through its standard calibration tab.
 * startOn writes an altered lab description, starts the harness on it and leaves `tab` pointing at
 * the opened tab. The helpers that type, pick and press look their widgets up through that
 * pointer, so startOn has to succeed first. Fatal assertions leave just the function they stand
 * in, so a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "StandardTabProgram.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "facade/OrbelEngine.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "manager/DIRIAppManager.h"
#include "metrova/CalibratorTypes.h"
#include "platform/NotificationCenter.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/PaintedButton.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"

namespace standard_e2e {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

void StandardTabProgram::startOn(const std::string& labFile, int panelInformation) {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr) << "made by the test support";
    std::string description = readText(lab::labDataFolder() / labFile);
    const std::string field = "\"panelInformation\": ";
    const auto at = description.find(field);
    ASSERT_NE(at, std::string::npos) << labFile;
    // The number is taken as the text up to the next comma, so another entry has to follow it in
    // the description.
    const auto end = description.find(',', at);
    const std::size_t from = at + field.size();
    // The OR keeps bits that are already set: a word of 1 with 0x1080 (4224) added becomes 4225,
    // and adding 0 leaves the word as it was.
    const int word = std::stoi(description.substr(from, end - from)) | panelInformation;
    description.replace(from, end - from, std::to_string(word));
    const auto lab = home() / labFile;
    writeText(lab, description);
    // Set before the harness is made, so that the program starts on the changed copy and the
    // shared description stays untouched.
    setVariable("LUMIVANE_LAB", lab.string());

    program = std::make_unique<ProgramHarness>();
    program->start();
    ASSERT_NE(program->lab(), nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(60s, &why)) << why;
    ASSERT_TRUE(ProgramHarness::prepareWindowAndInstrument(&why)) << why;
    // The instrument's arrival, as the tabs hear of it.
    platform::NotificationCenter::defaultCenter().post("CalibratorListUpdated");
    auto* window = dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
    ASSERT_NE(window, nullptr);
    // The offscreen screen is smaller than the program asks for: its message is closed.
    ASSERT_TRUE(ProgramHarness::closeShownMessages(*window->window(), &why)) << why;
    ASSERT_NO_FATAL_FAILURE(reopenTab());
}

void StandardTabProgram::TearDown() {
    // The main view owns the tab, so the pointer is dropped before the program goes. The program
    // in turn ends before the base class tears down the home folder that holds its lab copy.
    tab = nullptr;
    program.reset();
    HomeFolderTest::TearDown();
}

void StandardTabProgram::reopenTab() {
    std::string why;
    // The cast gives null both when no tab opened and when the controller is of another type; the
    // assertion below covers both.
    tab = dynamic_cast<app::setup::CalibrationViewController*>(
        ProgramHarness::openSetupTab(QStringLiteral("1DLUT"), eUIState1DLUTTab, &why));
    ASSERT_NE(tab, nullptr) << "the main window made no standard tab: " << why;
}

void StandardTabProgram::backToMainView() {
    QWidget* result = ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController"));
    ASSERT_NE(result, nullptr) << "no calibration result shown";
    auto* main = result->findChild<app::widgets::PaintedButton*>(QStringLiteral("m_GotoMainBtn"));
    ASSERT_NE(main, nullptr);
    // The condition looks the screen up by name each time instead of using `result`, which may be
    // gone once the press has worked.
    ASSERT_TRUE(ProgramHarness::press(
        *main, [] { return ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController")) == nullptr; }, 10s))
        << "the result screen stayed";
}

void StandardTabProgram::type(const char* name, const QString& text) {
    auto* field = child<app::widgets::KestTextField>(name);
    ASSERT_NE(field, nullptr) << name;
    // A user could not reach a hidden or disabled field, so the test stops here instead of sending
    // it keys.
    ASSERT_TRUE(field->isVisible() && field->isEnabled()) << name << " cannot be typed into";
    field->activateWindow();
    field->setFocus(Qt::TabFocusReason);
    field->clear();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void StandardTabProgram::pickGamut(const QString& title) {
    auto* popUp = child<app::widgets::KestPopUpButton>("m_ColorGamutComboBox");
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(popUp->indexOfItemWithTitle(title), -1) << title.toStdString();
    // The entry is selected before the signal is emitted, so that slots run by the signal find the
    // new choice.
    popUp->selectItemWithTitle(title);
    Q_EMIT popUp->actionTriggered();
}

namespace {

// The program's chooser (a file dialog) once it is shown; null when none came.
QFileDialog* shownChooser() {
    QFileDialog* found = nullptr;
    // The wait's own answer is not needed: on a timeout `found` is still null, and the caller
    // asserts on that.
    ProgramHarness::waitFor(
        [&found] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog != nullptr && dialog->isVisible()) found = dialog;
            }
            return found != nullptr;
        },
        10s);
    return found;
}

}  // namespace

void StandardTabProgram::loadThroughChooser(const std::filesystem::path& file) {
    auto* popUp = child<app::widgets::KestPopUpButton>("m_ColorGamutComboBox");
    ASSERT_NE(popUp, nullptr);
    // The load entry is the last in the list: with 5 entries it has index 4.
    popUp->selectItemAtIndex(popUp->numberOfItems() - 1);
    Q_EMIT popUp->actionTriggered();
    // The emit above has to return while the chooser is still open, since the search for it starts
    // only here.
    QFileDialog* chooser = shownChooser();
    ASSERT_NE(chooser, nullptr) << "the load entry opened no chooser";
    chooser->selectFile(QString::fromStdString(file.string()));
    // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's own version still runs.
    static_cast<QDialog*>(chooser)->accept();  // as its Open button does
    // QPointer turns null when the dialog is deleted, so this waits for its destruction and not
    // just for its closing.
    ProgramHarness::waitFor([chooser = QPointer<QFileDialog>(chooser)] { return chooser.isNull(); }, 5s);
}

std::array<QString, 6> StandardTabProgram::primaryTexts() const {
    const char* names[] = {"m_RedXValue", "m_RedYValue", "m_GreenXValue", "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};
    std::array<QString, 6> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* field = child<app::widgets::KestTextField>(names[i]);
        // A field that is not found gives an empty text, which compares equal to that of an
        // emptied field.
        texts[i] = field != nullptr ? field->text() : QString();
    }
    return texts;
}

bool StandardTabProgram::pressStart() {
    auto* start = child<app::widgets::KestCustomButton>("m_ObjCalibrationButton");
    return start != nullptr && ProgramHarness::pressToRunScreen(*start);
}

std::optional<screen_test::AfterRunMeasurements> StandardTabProgram::runAndMeasure(std::string* why) {
    // A reading that fails after the run also gives nullopt, but adds nothing to `why`.
    if (!ProgramHarness::calibrateToResult(180s, why)) return std::nullopt;
    return screen_test::measureAfterRun(screen_test::labMeasuringPorts(*program->lab()));
}

}  // namespace standard_e2e
