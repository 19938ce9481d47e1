// The lab's headers first: its panel model has a member named like a Qt keyword.
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/harness/LabProtocolInstruments.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lab/simulators/BuiltInSensorSimulator.h"
#include "lab/simulators/CA410Simulator.h"
#include "lab/simulators/CR100Simulator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include "../lab/SimulatedInstruments.h"
#include "LabMeasurements.h"
#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "ScreenShots.h"
#include "facade/OrbelEngine.h"
#include "manager/DIRIAppManager.h"
#include "metrova/KestUsbIds.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/panelink/PanelinkCodes.h"
#include "screens/instrument_prep/CAChannelPanel.h"
#include "widgets/KestCustomButton.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/program/Program.h"
#include "usb/InstrumentIdentity.h"
#include "usb/InstrumentList.h"
#include "shell/window/MainWindowController.h"
#include "widgets/KestErrorPopUpViewController.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/Localiser.h"
#include "widgets/PaintedButton.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

constexpr QSize kScreenshotSize{1024, 768};

// The program on the lab with the monitor's built-in sensor behind its serial
// bridge and a CA-410 on its own port, each answered by the simulator the
// program's lab serves it with; the target names the instrument a run uses.
// Built-in-sensor tests run on a monitor whose model has the reference sensor,
// the others on the default lab.
class E2E : public screen_test::ProgramE2ETest {
protected:
    void beforeStart() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (test.rfind("BuiltInSensor", 0) == 0) {
            ASSERT_NO_FATAL_FAILURE(useSensorLab());
        }
    }

    // The scaler-20 lab (a model whose record names the reference sensor) with the
    // panel's built-in-sensor bit on: the monitor keeps the reference readings.
    void useSensorLab() {
        std::ifstream shipped(lab::labDataFolder() / "scaler-20.json");
        ASSERT_TRUE(shipped.good());
        std::string text{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
        const std::string off = "\"panelInformation\": 0,";
        const std::size_t at = text.find(off);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, off.size(), "\"panelInformation\": 256,");
        const std::filesystem::path path = dataFolder().parent_path() / "sensor-lab.json";
        std::ofstream(path) << text;
        setVariable("LUMIVANE_LAB", path.string());
    }

    // What the monitor keeps from its own reference sensor: one reading per
    // internal pattern shown since the OSD's validation start, here the twelve
    // patches the correction asks for, in its order.
    void storeMonitorReferenceReadings() {
        constexpr std::uint16_t kSeriesStart = 2;
        constexpr std::uint16_t kSeriesStop = 3;
        constexpr std::uint8_t kPatches[12][3] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                                  {32, 32, 32},    {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
                                                  {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {0, 255, 255}};
        lab::VirtualMonitor& monitor = harness->lab()->monitor();
        ASSERT_EQ(monitor.writeRegister(eOpcodeOsdState, kSeriesStart), lab::MonitorAnswer::Ok);
        for (const auto& patch : kPatches) {
            const std::array<std::uint8_t, 7> block{patch[0], patch[1], patch[2], 0, 0, 0, 0};
            ASSERT_EQ(monitor.receiveBlock(platform::panelink::BlockTransfer::EightBitPattern, block, 0, 0),
                      lab::MonitorAnswer::Ok);
        }
        ASSERT_EQ(monitor.writeRegister(eOpcodeOsdState, kSeriesStop), lab::MonitorAnswer::Ok);
        ASSERT_EQ(monitor.sensorReadings().size(), 12U);
    }

    // Waits for the engine, then places the simulated instruments on the lab's monitor.
    void startOnTheLab(std::int32_t instrument) {
        std::string why;
        ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
        ASSERT_NE(harness->lab(), nullptr);
        lab::LabProtocolInstruments* served = harness->program().labProtocolInstruments();
        ASSERT_NE(served, nullptr);
        sensor = served->builtInSensor();
        ca410 = served->ca410();
        ASSERT_TRUE(sensor != nullptr && ca410 != nullptr) << "the lab serves both";
        // Only the correction the program measures makes the sensor's raw values read light.
        prep_lab::giveOwnRawScale(*sensor);
        prep_lab::nameChannelsByNumber(*ca410);
        // The user's choice in the set-up tab's instrument list.
        app::usb::InstrumentList& instruments = harness->program().instrumentList();
        const std::string name = app::usb::readCalibratorNameForType(instrument);
        ASSERT_TRUE(ProgramHarness::waitFor(
            [&] {
                instruments.setSelectedCalibrator(name);
                return instruments.getSelectedCalibratorType() == instrument;
            },
            30s))
            << name << " is listed";
        MainViewData target = screen_test::labWhiteTarget();
        target.calibratorInfo = instrument;
        ProgramHarness::setTarget(target);
    }

    // The user picks channel 5 of the CA-410 on a run screen's channel panel and
    // presses Initialize, which sets that channel and zero calibrates.
    void pickChannelFiveAndInitialize(QWidget& screen, const std::string& shots) {
        app::prep::CAChannelPanel* panel = nullptr;
        ASSERT_TRUE(ProgramHarness::waitFor(
            [&] {
                // By name: the panel's class has no meta-object of its own.
                panel = static_cast<app::prep::CAChannelPanel*>(
                    screen.findChild<QWidget*>(QStringLiteral("m_objViewCAChannelList")));
                if (panel != nullptr && panel->isVisible()) return panel->isFilled();
                // A step before it (the validation's picture-mode choice) ends with Next.
                auto* next = screen.findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnNext"));
                if (next != nullptr && next->isVisible() && next->isEnabled() && next->hoverTracking()) {
                    ProgramHarness::clickAsPointer(*next);
                }
                return false;
            },
            30s))
            << "the channel panel is filled";
        ASSERT_EQ(panel->channels().size(), 100U);

        // The user picks channel 5 from the pop-up, as its menu does.
        app::widgets::KestPopUpButton& popUp = *panel->popUpButton();
        popUp.selectItemAtIndex(6);
        popUp.setTitle(popUp.itemTitleAtIndex(6));
        panel->btnCAChannelsDropdownClicked();
        EXPECT_TRUE(panel->channelTitle().endsWith(QStringLiteral("05"))) << panel->channelTitle().toStdString();
        auto* initialize = screen.findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnInitialize"));
        auto* next = screen.findChild<app::widgets::PaintedButton*>(QStringLiteral("m_objBtnNext"));
        ASSERT_NE(initialize, nullptr);
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(ProgramHarness::waitFor([&] { return initialize->isEnabled(); }, 10s)) << "a pick enables Initialize";
        EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(screen, kScreenshotSize), "preparation",
                                                shots + "-channel-picked"));

        ASSERT_TRUE(ProgramHarness::press(*initialize, [&] { return ca410->selectedChannel() == 5 && next->isEnabled(); },
                                          30s))
            << "Initialize sets channel 5 and zero calibrates, then Next is on";
        EXPECT_EQ(ca410->selectedChannel(), 5);
        EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(screen, kScreenshotSize), "preparation",
                                                shots + "-initialized"));
    }

    // The lab instrument's reading count and the count of readings the simulated instrument sent.
    struct Readings {
        int lab = 0;
        int sent = 0;
    };
    Readings ca410Readings() const {
        const std::vector<std::string> commands = ca410->receivedCommands();
        return {harness->lab()->instrument().measurementCount(),
                static_cast<int>(std::count(commands.begin(), commands.end(), std::string("XYZ,1")))};
    }
    // Every reading the run asked of the instrument was one of the lab's instrument, and there were a run's worth.
    static void expectTheRunsReadingsWereTheLabs(const Readings& before, const Readings& after) {
        EXPECT_EQ(after.lab - before.lab, after.sent - before.sent);
        EXPECT_GE(after.sent - before.sent, 20) << "the run's patches were measured";
    }

    // White measured afterwards through the lab's reference instrument meets the target.
    void expectWhiteOnTarget() {
        const screen_test::MeasuringPorts lab = screen_test::labMeasuringPorts(*harness->lab());
        lab.showPatch(255, 255, 255);
        const std::optional<screen_test::Reading> white = lab.measure();
        ASSERT_TRUE(white.has_value());
        EXPECT_NEAR(white->Y, 120.0, 120.0 * 0.02);
        EXPECT_NEAR(white->x(), 0.3127, 0.005);
        EXPECT_NEAR(white->y(), 0.3290, 0.005);
    }

    // Opens the calibration run screen in the shown window, as the main view's Calibrate does.
    static void openRunScreen(QWidget*& screen) {
        auto* window =
            dynamic_cast<app::window::MainWindowController*>(UIManager::sharedManager().readMainWindowController());
        ASSERT_NE(window, nullptr);
        if (window->window() == nullptr || !window->window()->isVisible()) window->showWindow();
        if (window->isTutorialViewOpen()) window->closeTutorialViewController();
        window->launchCalibrationProcessViewController();
        ASSERT_NE(window->calibrationProcess(), nullptr);
        screen = window->calibrationProcess()->view();
    }

    std::shared_ptr<lab::simulators::BuiltInSensorSimulator> sensor;
    std::shared_ptr<lab::simulators::CA410Simulator> ca410;
};

// The stored correction files under the history folder.
std::vector<std::filesystem::path> correctionFiles(const std::filesystem::path& history) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(history)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(history)) {
        if (entry.is_regular_file() &&
            entry.path().filename().string().rfind("COLOR_CALIBRATION_SENSOR_CorrectionMatrix_", 0) == 0) {
            files.push_back(entry.path());
        }
    }
    return files;
}

// A calibration with the built-in sensor from the program's run screen: the
// reference-sensor correction is measured first and its file written; the
// sensor then reads the light on its spot, and the run brings white to target;
// a validation follows through the same sensor.
TEST_F(E2E, BuiltInSensorCorrectionIsMeasuredThenTheRunMeetsTheTarget) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab(e_CALIBRATOR_BUILT_IN_SENSOR));
    ASSERT_NO_FATAL_FAILURE(storeMonitorReferenceReadings());
    const std::filesystem::path history = dataFolder() / "Lumivane" / "Calibration History";
    ASSERT_TRUE(correctionFiles(history).empty());

    // The run screen's first step, as the user sees it before Next starts the correction.
    QWidget* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRunScreen(screen));
    EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(*screen, kScreenshotSize), "preparation",
                                            "built-in-sensor-first-step"));

    std::string why;
    const lab::VirtualInstrument& spot = harness->program().labProtocolInstruments()->builtInSensorSpot();
    const int beforeCalibration = spot.measurementCount();
    ASSERT_TRUE(ProgramHarness::calibrateToResult(4min, &why)) << why;
    EXPECT_GE(spot.measurementCount() - beforeCalibration, 20) << "the run measured through the sensor's spot";
    const std::vector<std::filesystem::path> files = correctionFiles(history);
    ASSERT_EQ(files.size(), 1U) << "one correction file under " << history;
    EXPECT_EQ(files.front().parent_path().parent_path(), history) << "one folder inside the history";

    // Readings through the built-in sensor match the light on its spot.
    lumivane::manager::DIRIAppManager* manager = app::facade::OrbelEngine::sharedManager()->m_ptrObjMCCAppManager();
    ASSERT_NE(manager, nullptr);
    for (const lab::HostPatch patch : {lab::HostPatch{255, 255, 255}, lab::HostPatch{200, 40, 90}}) {
        SCOPED_TRACE(std::to_string(patch.red) + "," + std::to_string(patch.green) + "," + std::to_string(patch.blue));
        harness->lab()->showHostPatch(patch.red, patch.green, patch.blue);
        const lab::Xyz truth = harness->lab()->monitor().emissionAt(lab::VirtualMonitor::kBuiltInSensorPosition);
        CalibratorOutputInformation reading;
        ASSERT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 0);
        EXPECT_NEAR(reading.X, truth.X, 0.02 * std::max(1.0, truth.X));
        EXPECT_NEAR(reading.Y, truth.Y, 0.02 * std::max(1.0, truth.Y));
        EXPECT_NEAR(reading.Z, truth.Z, 0.02 * std::max(1.0, truth.Z));
    }
    expectWhiteOnTarget();

    const int beforeValidation = spot.measurementCount();
    ASSERT_TRUE(ProgramHarness::validateToResult(4min, &why)) << why;
    EXPECT_GE(spot.measurementCount() - beforeValidation, 20) << "the validation measured through the sensor's spot";
}

// A calibration with the CA-410 on channel 5: the run screen lists the probe's
// channels, the user picks "CH05", Initialize sets that channel and zero
// calibrates, Next runs; every reading the run takes is the lab's, and white
// measured afterwards meets the target.
TEST_F(E2E, CA410OnAChosenChannelRunsToTheTarget) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab(e_CALIBRATOR_CA410));
    QWidget* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRunScreen(screen));

    ASSERT_NO_FATAL_FAILURE(pickChannelFiveAndInitialize(*screen, "ca410"));

    std::string why;
    const Readings beforeCalibration = ca410Readings();
    ASSERT_TRUE(ProgramHarness::calibrateToResult(4min, &why)) << why;
    const Readings afterCalibration = ca410Readings();
    expectTheRunsReadingsWereTheLabs(beforeCalibration, afterCalibration);
    expectWhiteOnTarget();
}

// The validation after it, on the same channel: the validation screen selects
// the instrument again and lists its channels before the user picks one.
TEST_F(E2E, CA410ValidationOnAChosenChannelReachesItsResult) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab(e_CALIBRATOR_CA410));
    QWidget* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRunScreen(screen));
    ASSERT_NO_FATAL_FAILURE(pickChannelFiveAndInitialize(*screen, "ca410"));
    std::string why;
    ASSERT_TRUE(ProgramHarness::calibrateToResult(4min, &why)) << why;

    const Readings beforeValidation = ca410Readings();
    ASSERT_TRUE(ProgramHarness::validateToResult(
        4min, &why, [this](QWidget& validation) { pickChannelFiveAndInitialize(validation, "ca410-validation"); }))
        << why;
    expectTheRunsReadingsWereTheLabs(beforeValidation, ca410Readings());
    EXPECT_EQ(ca410->selectedChannel(), 5) << "the validation keeps the chosen channel";
}

// A calibration and a validation with the CR-100 the lab serves: the program
// lists it under the name the instrument gives, the user's selection makes the
// runs measure through it, and each reading it sends is one of the lab's.
TEST_F(E2E, CR100CalibratesAndValidatesThroughItsOwnProtocol) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab(e_CALIBRATOR_CR100));
    const auto cr100 = harness->program().labProtocolInstruments()->cr100();
    ASSERT_NE(cr100, nullptr);
    const auto readings = [&] { return Readings{harness->lab()->instrument().measurementCount(), cr100->measurementCount()}; };

    std::string why;
    const Readings beforeCalibration = readings();
    ASSERT_TRUE(ProgramHarness::calibrateToResult(4min, &why)) << why;
    expectTheRunsReadingsWereTheLabs(beforeCalibration, readings());
    expectWhiteOnTarget();
    const Readings beforeValidation = readings();
    ASSERT_TRUE(ProgramHarness::validateToResult(4min, &why)) << why;
    expectTheRunsReadingsWereTheLabs(beforeValidation, readings());
}

// The CA-410's cable pulled while a calibration measures (its device leaves the
// lab's bus and its line hangs up): the run ends with the instrument failure
// and its pop-up, in bounded time.
TEST_F(E2E, CA410UnpluggedMidRunEndsTheRunWithTheInstrumentFailure) {
    ASSERT_NO_FATAL_FAILURE(startOnTheLab(e_CALIBRATOR_CA410));
    QWidget* screen = nullptr;
    ASSERT_NO_FATAL_FAILURE(openRunScreen(screen));
    ASSERT_NO_FATAL_FAILURE(pickChannelFiveAndInitialize(*screen, "ca410-unplugged"));
    const platform::ScopedTimeScale pace(std::max(platform::Clock::timeScale(), screen_test::kLoadedMachinePace));
    std::string why;
    ASSERT_TRUE(ProgramHarness::startCalibrationRun(3min, &why)) << why;

    const std::vector<lab::ProtocolInstrumentDevice>& served = harness->program().labProtocolInstruments()->devices();
    const auto device = std::find_if(served.begin(), served.end(), [](const lab::ProtocolInstrumentDevice& candidate) {
        return candidate.instrument == lab::ProtocolInstrument::CA410;
    });
    ASSERT_NE(device, served.end());
    ASSERT_TRUE(harness->lab()->usbBus().unplug(device->device.location));

    const QString failure = app::widgets::localizedString(QStringLiteral("T_COMMUNICATION_ERROR_WITH_METER"));
    // The pop-up lies over the run screen, wherever the window put that screen.
    QPointer<app::widgets::KestErrorPopUpViewController> shown;
    const auto failureShown = [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* message : top->findChildren<app::widgets::KestErrorPopUpViewController*>()) {
                if (message->isVisible() && message->readCurrentMessage() == failure) shown = message;
            }
        }
        return !shown.isNull();
    };
    ASSERT_TRUE(ProgramHarness::waitFor(failureShown, 1min))
        << "the instrument failure pop-up" << ProgramHarness::describeState();

    // The user closes it; the run ends and its screen gives way to the set-up tab.
    app::facade::OrbelEngine& engine = *app::facade::OrbelEngine::sharedManager();
    ASSERT_TRUE(ProgramHarness::press(*shown->okButton(), [&] { return shown.isNull() || !shown->isVisible(); }, 10s));
    EXPECT_TRUE(ProgramHarness::waitFor(
        [&] {
            return !engine.isCalibrationInProgress() &&
                   UIManager::sharedManager().getCurrentUIState() != eUIStateCalibrationRun;
        },
        1min))
        << "run in progress " << engine.isCalibrationInProgress() << ProgramHarness::describeState();
    EXPECT_NE(UIManager::sharedManager().getCurrentUIState(), eUIStateCalibrationResult);
}

}  // namespace
