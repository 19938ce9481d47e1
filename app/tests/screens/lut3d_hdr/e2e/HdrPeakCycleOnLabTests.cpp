// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "LabPeakMonitor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "../TabFixtures.h"
#include "TargetTabProgram.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;

constexpr std::int32_t kPictureMode = 6;  // (HDR) BT.2100 PQ

using lut3d_hdr_tests::tr;

// The peak-brightness cycle on the test's clock, writing and reading the lab
// monitor's level through the engine and the facade.
struct LabPeakCycle {
    void start(std::uint16_t monitorStartLevel) {
        ASSERT_NO_FATAL_FAILURE(monitor.start(monitorStartLevel));
        target->PictureMode = kPictureMode;
        PeakBrightnessPorts ports;
        ports.timer = timer;
        ports.runOnWorker = [](std::function<void()> task) { task(); };
        ports.postToMain = [](std::function<void()> task) { task(); };
        ports.writePeak = [this](std::int32_t mode, std::uint16_t level) {
            return monitor.facade().setPeakBrightness(mode, level);
        };
        ports.readPeak = [this](std::int32_t mode) { return monitor.facade().getPeakBrightness(mode); };
        ports.modelInfo = [] {
            app::models::T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::fullModel();
            model.stPeakBrightnessInfo.dTargetPeakBrightness = {
                {app::models::PeakBrightnessOPTION(1), 400}, {app::models::PeakBrightnessOPTION(2), 500},
                {app::models::PeakBrightnessOPTION(3), 400}, {app::models::PeakBrightnessOPTION(4), 500},
                {app::models::PeakBrightnessOPTION(5), 600}};
            return model;
        };
        ports.extendedLevels = [this] { return extended; };
        ports.displayChangeInProgress = [this] { return monitor.displayChange; };
        ports.busy = [this](bool on) { busy = on; };
        ports.updateKneePoint = [this](int table) { knees.push_back(table); };
        cycle = std::make_unique<PeakBrightnessCycle>(target, std::move(ports));
        cycle->buildMenu();
    }
    void at(double seconds) {
        timer->advanceTo(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
    }

    lut3d_hdr_e2e::LabPeakMonitor monitor;
    std::shared_ptr<lut3d_hdr_tests::ManualTimer> timer = std::make_shared<lut3d_hdr_tests::ManualTimer>();
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    std::unique_ptr<PeakBrightnessCycle> cycle;
    bool extended = false;
    bool busy = false;
    std::vector<int> knees;
};

// A monitor at high of the standard levels, the extended levels asked for:
// 0x101 is written at 2 s and the tab settles on it at 5 s.
TEST_F(E2E, HdrPeakCycleAlignsTheLabMonitorsRange) {
    LabPeakCycle bench;
    ASSERT_NO_FATAL_FAILURE(bench.start(1));
    bench.extended = true;
    bench.cycle->setPeakBrightnessComboBox();
    bench.at(1.9);
    EXPECT_EQ(bench.monitor.level(), std::nullopt);
    bench.at(2.0);
    EXPECT_EQ(bench.monitor.level(), std::optional<std::uint16_t>(0x101));
    bench.at(4.9);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 0);
    bench.at(5.0);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 4);
    EXPECT_EQ(bench.target->brightness, 500);
    EXPECT_EQ(bench.cycle->title, tr("T_HIGH"));
    EXPECT_TRUE(bench.cycle->titles.contains(tr("T_VERY_HIGH")));
    EXPECT_EQ(bench.knees, std::vector<int>{1});
}

// A choice of High reaches the monitor at once; the read-back 11 s (+2 s) later
// shows the monitor's level in the pop-up, the target and the knee table.
TEST_F(E2E, HdrPeakCycleChoiceIsWrittenAndReadBack) {
    LabPeakCycle bench;
    ASSERT_NO_FATAL_FAILURE(bench.start(0));
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    EXPECT_EQ(bench.monitor.level(), std::optional<std::uint16_t>(1));
    EXPECT_TRUE(bench.busy);
    bench.at(12.9);
    EXPECT_EQ(bench.cycle->selectedItem, 0);
    EXPECT_EQ(bench.monitor.reads, 0);
    bench.at(13.0);
    EXPECT_EQ(bench.cycle->selectedItem, 2);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 2);
    EXPECT_EQ(bench.target->brightness, 500);
    EXPECT_EQ(bench.knees, std::vector<int>{1});
    EXPECT_FALSE(bench.busy);
}

// Two quick choices: the monitor ends on the second, and only its read-back runs.
TEST_F(E2E, HdrPeakCycleTwoQuickChoicesLeaveTheLabOnTheSecond) {
    LabPeakCycle bench;
    ASSERT_NO_FATAL_FAILURE(bench.start(0));
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    bench.at(5.0);
    bench.cycle->onPeakBrightnessComboSelection(tr("T_NORMAL"));
    bench.at(17.9);
    EXPECT_EQ(bench.monitor.reads, 0) << "the first choice's read-back was replaced";
    bench.at(18.0);
    EXPECT_EQ(bench.monitor.level(), std::optional<std::uint16_t>(0));
    EXPECT_EQ(bench.cycle->selectedItem, 1);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 1);
    EXPECT_EQ(bench.target->brightness, 400);
}

// A display change within the 15 s after a choice: the monitor is not read again.
TEST_F(E2E, HdrPeakCycleNoReadBackDuringADisplayChange) {
    LabPeakCycle bench;
    ASSERT_NO_FATAL_FAILURE(bench.start(0));
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    bench.monitor.displayChange = true;
    bench.at(30.0);
    EXPECT_EQ(bench.monitor.reads, 0);
    EXPECT_EQ(bench.monitor.level(), std::optional<std::uint16_t>(1));
    EXPECT_EQ(bench.cycle->selectedItem, 0);
}

}  // namespace
