#include <chrono>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "platform/qt/SerialWorkQueue.h"
#include "screens/lut3d_hdr/PeakBrightnessCycle.h"
#include "models/PeakBrightnessLevels.h"
#include "widgets/Localiser.h"

namespace {

using namespace app::lut3d_hdr;
using app::models::levelForCode;
using app::models::levelTarget;
using std::chrono::milliseconds;

using lut3d_hdr_tests::ManualTimer;

// The monitor's peak-brightness level per picture mode, with the time of each write.
struct FakeMonitor {
    std::map<std::int32_t, std::uint16_t> level;
    std::vector<std::pair<milliseconds, std::uint16_t>> writes;
    int reads = 0;
};

app::models::T_S_MONITOR_MODEL_INFORMATION peakModel() {
    auto model = lut3d_hdr_tests::fullModel();
    model.stPeakBrightnessInfo.dTargetPeakBrightness = {
        {app::models::PeakBrightnessOPTION(1), 600}, {app::models::PeakBrightnessOPTION(2), 1000},
        {app::models::PeakBrightnessOPTION(3), 600}, {app::models::PeakBrightnessOPTION(4), 1000},
        {app::models::PeakBrightnessOPTION(5), 1500}};
    return model;
}

struct CycleBench {
    std::shared_ptr<ManualTimer> timer = std::make_shared<ManualTimer>();
    FakeMonitor monitor;
    std::shared_ptr<MainViewData> target = std::make_shared<MainViewData>();
    app::models::T_S_MONITOR_MODEL_INFORMATION model = peakModel();
    bool extended = false;
    bool displayChange = false;
    std::vector<int> knees;
    std::vector<bool> busy;
    bool trackingOn = true;
    std::vector<bool> operationFlags;
    int previewHides = 0;
    int levelReads = 0;
    std::unique_ptr<PeakBrightnessCycle> cycle;

    CycleBench() {
        target->PictureMode = 6;
        PeakBrightnessPorts ports;
        ports.timer = timer;
        ports.writePeak = [this](std::int32_t mode, std::uint16_t code) {
            monitor.level[mode] = code;
            monitor.writes.emplace_back(std::chrono::duration_cast<milliseconds>(timer->now()), code);
            return true;
        };
        ports.readPeak = [this](std::int32_t mode) {
            ++monitor.reads;
            return monitor.level[mode];
        };
        ports.modelInfo = [this] { return model; };
        ports.extendedLevels = [this] { return extended; };
        ports.displayChangeInProgress = [this] { return displayChange; };
        ports.busy = [this](bool on) { busy.push_back(on); };
        ports.tracking = [this](bool on) { trackingOn = on; };
        ports.updateKneePoint = [this](int table) { knees.push_back(table); };
        ports.operationState = [this](bool on) { operationFlags.push_back(on); };
        ports.hidePreview = [this] { ++previewHides; };
        ports.levelRead = [this] { ++levelReads; };
        cycle = std::make_unique<PeakBrightnessCycle>(target, std::move(ports));
        cycle->buildMenu();
    }
    void at(double seconds) { timer->advanceTo(std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds))); }
};

using lut3d_hdr_tests::tr;

TEST(Screens, HdrPeakLevelTable) {
    const struct {
        std::uint16_t code;
        std::int32_t option;
        int knee;
    } rows[] = {{0, 1, 0}, {1, 2, 1}, {0x100, 3, 0}, {0x101, 4, 1}, {0x102, 5, 2}};
    for (const auto& row : rows) {
        const auto level = levelForCode(row.code);
        ASSERT_TRUE(level) << row.code;
        EXPECT_EQ(level->option, row.option);
        EXPECT_EQ(level->kneeTable, row.knee);
    }
    EXPECT_FALSE(levelForCode(2));
    EXPECT_FALSE(levelForCode(0x103));
    EXPECT_EQ(levelTarget(peakModel(), 5), 1500);
    EXPECT_EQ(levelTarget(lut3d_hdr_tests::plainModel(), 2), 0);
    // Standard codes are 0 and 1; with the extended set off every other code,
    // unknown ones too, is brought back to 1.
    const struct {
        std::uint16_t code;
        bool extended;
        std::optional<std::uint16_t> written;
    } alignments[] = {
        {1, true, 0x101},       {0, true, 0x101},      {0x100, false, 1},     {0x102, false, 1},
        {2, false, 1},          {0x1FF, false, 1},     {0x101, true, std::nullopt},
        {2, true, std::nullopt}, {1, false, std::nullopt}, {0, false, std::nullopt},
    };
    for (const auto& row : alignments) {
        EXPECT_EQ(alignmentCode(row.code, row.extended), row.written) << row.code << " extended " << row.extended;
    }
}

// Opening the tab on a monitor that reports 1 with the extended set on: 0x101
// is written after 2 s and the level settles after 3 s more.
TEST(Screens, HdrPeakAlignsTheMonitorsRange) {
    CycleBench bench;
    bench.extended = true;
    bench.monitor.level[6] = 1;
    bench.cycle->setPeakBrightnessComboBox();
    EXPECT_FALSE(bench.trackingOn);
    bench.at(1.9);
    EXPECT_TRUE(bench.monitor.writes.empty());
    bench.at(2.0);
    ASSERT_EQ(bench.monitor.writes.size(), 1U);
    EXPECT_EQ(bench.monitor.writes[0], std::make_pair(milliseconds(2000), std::uint16_t{0x101}));
    // The facade knows a peak-brightness write is under way, and the preference was read again.
    EXPECT_EQ(bench.operationFlags, std::vector<bool>{true});
    EXPECT_EQ(bench.levelReads, 1);
    bench.at(4.9);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 0);
    bench.at(5.0);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 4);
    EXPECT_EQ(bench.target->brightness, 1000);
    EXPECT_EQ(bench.cycle->title, tr("T_HIGH"));
    EXPECT_TRUE(bench.cycle->titles.contains(tr("T_VERY_HIGH")));
    EXPECT_EQ(bench.knees, std::vector<int>{1});
    EXPECT_TRUE(bench.trackingOn);
}

// Choosing High writes it, blocks the tab, and the read-back at 11 s (+2 s) shows the monitor's level.
TEST(Screens, HdrPeakChoiceIsConfirmedByReadBack) {
    CycleBench bench;
    bench.target->iNoOfKneePoints = 7;
    for (float& knee : bench.target->fKneePoints) knee = 9.0F;
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    EXPECT_EQ(bench.monitor.level[6], 1);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 2);
    EXPECT_EQ(bench.target->brightness, 1000);
    EXPECT_EQ(bench.cycle->brightnessText, tr("Max"));
    EXPECT_EQ(bench.target->iNoOfKneePoints, 0);
    EXPECT_EQ(bench.target->fKneePoints[4], 0.0F);
    EXPECT_EQ(bench.target->fKneePoints[5], 9.0F);
    EXPECT_EQ(bench.busy, std::vector<bool>{true});
    EXPECT_FALSE(bench.trackingOn);
    bench.at(10.9);
    EXPECT_EQ(bench.monitor.reads, 0);
    EXPECT_EQ(bench.previewHides, 0);
    bench.at(11.0);
    EXPECT_EQ(bench.previewHides, 1) << "the 11 s step hides the preview";
    bench.at(13.0);
    // The level is read after 2 s, and once more by the read-back when it fits the preference.
    EXPECT_EQ(bench.monitor.reads, 2);
    EXPECT_EQ(bench.cycle->selectedItem, 2);
    EXPECT_EQ(bench.knees, std::vector<int>{1});
    EXPECT_EQ(bench.busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(bench.trackingOn);
    // The same title again does nothing.
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    EXPECT_EQ(bench.monitor.writes.size(), 1U);
}

// The 3 s and 11 s waits are timers of their own, and a read's 2 s wait is
// never cancelled: a choice during the alignment's 3 s leaves its read-back
// due, and a read started during a choice's 11 s leaves that timer running.
TEST(Screens, HdrPeakTimersOfTheirOwn) {
    CycleBench bench;
    bench.extended = true;
    bench.monitor.level[6] = 1;
    bench.cycle->setPeakBrightnessComboBox();
    bench.at(2.0);  // 0x101 written, the 3 s timer runs
    ASSERT_EQ(bench.monitor.writes.size(), 1U);
    bench.at(3.0);
    bench.cycle->onPeakBrightnessComboSelection(tr("T_NORMAL"));
    const int readsAtChoice = bench.monitor.reads;
    bench.at(5.0);
    EXPECT_EQ(bench.monitor.reads, readsAtChoice + 1) << "the alignment's read-back still ran at 5 s";

    // A read asked for during the choice's 11 s: after 2 s it reads the level
    // (0x100 fits, so the read-back follows at once), and the 11 s timer still fires.
    bench.at(6.0);
    bench.cycle->setPeakBrightnessComboBox();
    bench.at(8.0);
    EXPECT_EQ(bench.monitor.reads, readsAtChoice + 3);
    EXPECT_EQ(bench.previewHides, 0);
    bench.at(14.0);
    EXPECT_EQ(bench.previewHides, 1) << "the choice's 11 s timer was not replaced by the read";
    bench.at(16.0);
    EXPECT_EQ(bench.monitor.reads, readsAtChoice + 5) << "its read after 2 s and the read-back";
}

// Two quick choices: the writes keep their order and only the last timer reads back.
TEST(Screens, HdrPeakTwoQuickChoicesEndOnTheSecond) {
    CycleBench bench;
    platform::qt::SerialWorkQueue worker;
    std::mutex mutex;
    std::vector<std::function<void()>> mainTasks;
    PeakBrightnessPorts ports;
    ports.timer = bench.timer;
    ports.runOnWorker = [&worker](std::function<void()> task) { worker.add([task](std::stop_token) { task(); }); };
    ports.postToMain = [&](std::function<void()> task) {
        std::lock_guard lock(mutex);
        mainTasks.push_back(std::move(task));
    };
    std::vector<std::uint16_t> writes;
    ports.writePeak = [&](std::int32_t, std::uint16_t code) {
        std::lock_guard lock(mutex);
        writes.push_back(code);
        return true;
    };
    ports.readPeak = [&](std::int32_t) {
        std::lock_guard lock(mutex);
        return writes.empty() ? std::uint16_t{0} : writes.back();
    };
    ports.modelInfo = [] { return peakModel(); };
    PeakBrightnessCycle cycle(bench.target, std::move(ports));
    cycle.buildMenu();
    cycle.onPeakBrightnessComboSelection(tr("T_HIGH"));
    bench.at(5.0);
    cycle.onPeakBrightnessComboSelection(tr("T_NORMAL"));
    bench.at(16.0);  // the first 11 s timer was replaced: nothing read yet
    bench.at(18.0);
    const auto drain = [&] {
        for (int i = 0; i < 400 && cycle.selectedItem == 0; ++i) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(mutex);
                tasks.swap(mainTasks);
            }
            for (auto& task : tasks) task();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    drain();
    std::lock_guard lock(mutex);
    EXPECT_EQ(writes, (std::vector<std::uint16_t>{1, 0}));
    EXPECT_EQ(cycle.selectedItem, 1);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 1);
}

// With the extended set off, a monitor still at very high gets a normal write;
// the read-back still unblocks the tab and removes the busy indicator while
// that new cycle runs.
TEST(Screens, HdrPeakVeryHighWithoutExtendedSet) {
    CycleBench bench;
    bench.monitor.level[6] = 0x102;
    bench.cycle->handlePeackBrightnessTimout();
    EXPECT_EQ(bench.monitor.level[6], 0);
    // The normal write's title is shown; the selection stays as it was (no very-high row).
    EXPECT_EQ(bench.cycle->title, tr("T_NORMAL"));
    EXPECT_EQ(bench.cycle->selectedItem, 0);
    // Meanwhile the tab holds level 5 of that read: its target and knee table.
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 5);
    EXPECT_EQ(bench.target->brightness, 1500);
    EXPECT_EQ(bench.cycle->brightnessText, QStringLiteral("1500"));
    EXPECT_EQ(bench.knees, std::vector<int>{2});
    EXPECT_EQ(bench.busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(bench.trackingOn);
    bench.at(13.0);
    EXPECT_EQ(bench.busy, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(bench.trackingOn);
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 1);
    EXPECT_EQ(bench.target->brightness, 600);
    EXPECT_EQ(bench.knees, (std::vector<int>{2, 0}));
}

// A display change at the read-back time leaves the monitor unread.
TEST(Screens, HdrPeakNoReadDuringDisplayChange) {
    CycleBench bench;
    bench.cycle->onPeakBrightnessComboSelection(tr("T_HIGH"));
    bench.displayChange = true;
    bench.at(20.0);
    EXPECT_EQ(bench.monitor.reads, 0);
    EXPECT_TRUE(bench.trackingOn);
}

// The write keeps the picture mode of its request, whenever the worker runs it;
// a refused write is only logged, and the read-back shows what the monitor has.
TEST(Screens, HdrPeakWriteKeepsItsRequestAndTheReadBackDecides) {
    CycleBench bench;
    std::vector<std::function<void()>> queued;
    bool refuse = false;
    PeakBrightnessPorts ports;
    ports.timer = bench.timer;
    ports.runOnWorker = [&queued](std::function<void()> task) { queued.push_back(std::move(task)); };
    ports.writePeak = [&](std::int32_t mode, std::uint16_t code) {
        if (refuse) return false;
        bench.monitor.level[mode] = code;
        return true;
    };
    ports.readPeak = [&](std::int32_t mode) { return bench.monitor.level[mode]; };
    ports.modelInfo = [] { return peakModel(); };
    ports.extendedLevels = [] { return true; };
    PeakBrightnessCycle cycle(bench.target, std::move(ports));
    cycle.buildMenu();
    const auto runQueued = [&queued] {
        while (!queued.empty()) {
            auto task = std::move(queued.front());
            queued.erase(queued.begin());
            task();
        }
    };

    cycle.onPeakBrightnessComboSelection(tr("T_HIGH"));
    bench.target->PictureMode = 7;  // changed before the worker gets to the write
    runQueued();
    EXPECT_EQ(bench.monitor.level[6], 0x101);
    EXPECT_EQ(bench.monitor.level.count(7), 0U);
    bench.target->PictureMode = 6;
    bench.at(13.0);
    runQueued();
    EXPECT_EQ(cycle.selectedItem, 2);
    EXPECT_EQ(cycle.titles.count(tr("T_VERY_HIGH")), 1);

    // Very high is refused by the monitor: the read-back shows high again, and
    // the very-high row is not added twice.
    refuse = true;
    cycle.onPeakBrightnessComboSelection(tr("T_VERY_HIGH"));
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 5);
    runQueued();
    bench.at(26.0);
    runQueued();
    EXPECT_EQ(cycle.selectedItem, 2);
    EXPECT_EQ(cycle.title, tr("T_HIGH"));
    EXPECT_EQ(bench.target->iPeakBrightnessOption, 4);
    EXPECT_EQ(bench.target->brightness, 1000);
    EXPECT_EQ(cycle.titles.count(tr("T_VERY_HIGH")), 1);
}

}  // namespace
