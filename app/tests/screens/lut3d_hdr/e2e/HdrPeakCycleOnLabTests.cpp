// The lab monitor's headers come before Qt's, which defines `emit` as a macro.
#include "lab/harness/LabApplication.h"
#include "lab/monitor/VirtualMonitor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "../TabFixtures.h"
#include "facade/PeakBrightness.h"
#include "lab/description/LabDescription.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;

constexpr std::int32_t kPictureMode = 6;  // (HDR) BT.2100 PQ

// The peak-brightness cycle on the test's clock, writing and reading the lab
// monitor's level through the engine and the facade.
class HdrPeakCycleOnTheLab : public ::testing::Test {
protected:
    void start(std::uint16_t monitorStartLevel) {
        lab::LabDescription description = *lab::loadLabDescription(lab::labDataFolder() / "hdr-pq-1000.json").description;
        description.panel.startPeakLevel = monitorStartLevel;
        lab = std::make_unique<lab::LabApplication>(description);
        lab->fillCallbacks(wrapper);
        ASSERT_EQ(wrapper.InitializeEngWrapper(lab.get()), 0);
        lab->setSdkInitialized(true);
        facade = std::make_unique<app::facade::PeakBrightness>(app::facade::PeakBrightness::Ports{
            [this] { return displayChange; },
            [this](unsigned int* level, _T_E_PICTUREMODE mode) {
                ++reads;
                return wrapper.GetPeakBrightnessWithPictureMode(level, mode);
            },
            [this](unsigned int level, _T_E_PICTUREMODE mode) {
                return wrapper.SetPeakBrightnessWithPictureMode(level, mode);
            }});

        target->PictureMode = kPictureMode;
        PeakBrightnessPorts ports;
        ports.timer = timer;
        ports.runOnWorker = [](std::function<void()> task) { task(); };
        ports.postToMain = [](std::function<void()> task) { task(); };
        ports.writePeak = [this](std::int32_t mode, std::uint16_t level) { return facade->setPeakBrightness(mode, level); };
        ports.readPeak = [this](std::int32_t mode) { return facade->getPeakBrightness(mode); };
        ports.modelInfo = [] {
            app::models::T_S_MONITOR_MODEL_INFORMATION model = lut3d_hdr_tests::fullModel();
            model.stPeakBrightnessInfo.dTargetPeakBrightness = {
                {app::models::PeakBrightnessOPTION(1), 400}, {app::models::PeakBrightnessOPTION(2), 500},
                {app::models::PeakBrightnessOPTION(3), 400}, {app::models::PeakBrightnessOPTION(4), 500},
                {app::models::PeakBrightnessOPTION(5), 600}};
            return model;
        };
        ports.extendedLevels = [this] { return extended; };
        ports.displayChangeInProgress = [this] { return displayChange; };
        ports.busy = [this](bool on) { busy = on; };
        ports.updateKneePoint = [this](int table) { knees.push_back(table); };
        cycle = std::make_unique<PeakBrightnessCycle>(target, std::move(ports));
        cycle->buildMenu();
    }
    void at(double seconds) {
        timer->advanceTo(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)));
    }
    // The level the lab monitor keeps for the tab's picture mode; nothing until one is written.
    std::optional<std::uint16_t> monitorLevel() {
        for (std::uint16_t value = 0; value < 256; ++value) {
            const auto record = lab->monitor().pictureMode(value);
            if (record && record->peakBrightness) return *record->peakBrightness;
        }
        return std::nullopt;
    }
    static QString tr(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }

    std::unique_ptr<lab::LabApplication> lab;
    DIRIEngWrapper wrapper;
    std::unique_ptr<app::facade::PeakBrightness> facade;
    std::shared_ptr<lut3d_hdr_tests::ManualTimer> timer = std::make_shared<lut3d_hdr_tests::ManualTimer>();
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    std::unique_ptr<PeakBrightnessCycle> cycle;
    bool extended = false;
    bool displayChange = false;
    bool busy = false;
    int reads = 0;
    std::vector<int> knees;
};

// A monitor at high of the standard levels, the extended levels asked for:
// 0x101 is written at 2 s and the tab settles on it at 5 s.
TEST_F(HdrPeakCycleOnTheLab, AlignsTheLabMonitorsRange) {
    ASSERT_NO_FATAL_FAILURE(start(1));
    extended = true;
    cycle->setPeakBrightnessComboBox();
    at(1.9);
    EXPECT_FALSE(monitorLevel());
    at(2.0);
    EXPECT_EQ(monitorLevel(), std::optional<std::uint16_t>(0x101));
    at(4.9);
    EXPECT_EQ(target->iPeakBrightnessOption, 0);
    at(5.0);
    EXPECT_EQ(target->iPeakBrightnessOption, 4);
    EXPECT_EQ(target->brightness, 500);
    EXPECT_EQ(cycle->title, tr("T_HIGH"));
    EXPECT_TRUE(cycle->titles.contains(tr("T_VERY_HIGH")));
    EXPECT_EQ(knees, std::vector<int>{1});
}

// A choice of High reaches the monitor at once; the read-back 11 s (+2 s) later
// shows the monitor's level in the pop-up, the target and the knee table.
TEST_F(HdrPeakCycleOnTheLab, ChoiceIsWrittenAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    EXPECT_EQ(monitorLevel(), std::optional<std::uint16_t>(1));
    EXPECT_TRUE(busy);
    at(12.9);
    EXPECT_EQ(cycle->selectedItem, 0);
    EXPECT_EQ(reads, 0);
    at(13.0);
    EXPECT_EQ(cycle->selectedItem, 2);
    EXPECT_EQ(target->iPeakBrightnessOption, 2);
    EXPECT_EQ(target->brightness, 500);
    EXPECT_EQ(knees, std::vector<int>{1});
    EXPECT_FALSE(busy);
}

// Two quick choices: the monitor ends on the second, and only its read-back runs.
TEST_F(HdrPeakCycleOnTheLab, TwoQuickChoicesLeaveTheLabOnTheSecond) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    at(5.0);
    cycle->onPeakBrightnessComboSelection(tr("T_NORMAL"));
    at(17.9);
    EXPECT_EQ(reads, 0) << "the first choice's read-back was replaced";
    at(18.0);
    EXPECT_EQ(monitorLevel(), std::optional<std::uint16_t>(0));
    EXPECT_EQ(cycle->selectedItem, 1);
    EXPECT_EQ(target->iPeakBrightnessOption, 1);
    EXPECT_EQ(target->brightness, 400);
}

// A display change within the 15 s after a choice: the monitor is not read again.
TEST_F(HdrPeakCycleOnTheLab, NoReadBackDuringADisplayChange) {
    ASSERT_NO_FATAL_FAILURE(start(0));
    cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    displayChange = true;
    at(30.0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(monitorLevel(), std::optional<std::uint16_t>(1));
    EXPECT_EQ(cycle->selectedItem, 0);
}

}  // namespace
