#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RunsTestBench.h"
#include "manager/RunReports.h"
#include "platform/Logger.h"

namespace runstest {
namespace {

// The statuses the engine reports, waited for one at a time.
class StatusLog final : public lumivane::manager::IRunReports {
public:
    void onStatus(T_ERROR_MCC code) override {
        {
            std::lock_guard lock(m_mutex);
            m_statuses.push_back(code);
        }
        m_changed.notify_all();
    }
    void onCalibrationResult(const CalibrationResultInfo&) override {}
    void onValidationResult(const ValidationResultInfo&) override {}
    int onCalibrationComplete() override { return 0; }
    int onValidationComplete() override { return 0; }

    // A bound on a broken check, not a timing check: the lab's check takes moments.
    std::optional<int> waitForFirst() {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return !m_statuses.empty(); })) return {};
        return m_statuses.front();
    }
    std::vector<int> statuses() const {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_statuses;
};

// The engine's detached sensor-position check on the lab, its placement
// patches painted on the lab's screen, with the sensor seeing the room's light
// when it is off the screen (enough for a reading).
class PositionCheck : public RunsBench {
protected:
    void adjustLab(lab::LabDescription& description) override { description.instrument.ambientLuminance = 5.0; }

    void SetUp() override {
        RunsBench::SetUp();
        ASSERT_NO_FATAL_FAILURE(connectAndSelect());
        manager->setRunReports(&reports);
    }
    void TearDown() override {
        platform::log::setObserver({});
        if (manager) manager->setRunReports(nullptr);
        RunsBench::TearDown();
    }

    // The screen colours the instrument read, in order.
    std::vector<int> readLevels() const {
        std::vector<int> levels;
        for (const lab::MeasuredScreen& reading : lab->instrument().measurementLog()) levels.push_back(reading.red);
        return levels;
    }

    StatusLog reports;
};

TEST_F(PositionCheck, TheVerdictReachesTheRunReportsAfterTheWhiteAndBlackPatchesAreRead) {
    struct Case {
        const char* what;
        bool offScreen;
        bool failing;
        int verdict;
        std::vector<int> read;
    };
    const Case cases[] = {
        {"the sensor on the screen", false, false, MCC_SENSOR_POSITION_CONFIRMED, {255, 0}},
        {"the sensor off the screen", true, false, MCC_SENSOR_NOT_ON_SCREEN, {255, 0}},
        {"an instrument that cannot measure", false, true, MCC_POSITION_MEASUREMENT_FAILED, {255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatusLog verdicts;
        manager->setRunReports(&verdicts);
        lab->instrument().setOffScreen(c.offScreen);
        lab->instrument().setFailing(c.failing);
        const std::size_t before = lab->instrument().measurementLog().size();

        ASSERT_EQ(wrapper().CheckCalibratorPositionProcess(), 0);
        EXPECT_EQ(verdicts.waitForFirst(), std::optional<int>(c.verdict));
        // Once the check has ended its stop changes nothing.
        EXPECT_EQ(manager->StopCalibratorPositionCheckProcess(), 0);
        EXPECT_EQ(verdicts.statuses(), std::vector<int>{c.verdict}) << "one verdict, nothing after it";

        const std::vector<int> levels = readLevels();
        EXPECT_EQ(std::vector<int>(levels.begin() + static_cast<long>(before), levels.end()), c.read)
            << "the patches the instrument looked at";
        EXPECT_FALSE(manager->isApplicationLockHeld());
    }
    lab->instrument().setOffScreen(false);
    lab->instrument().setFailing(false);
}

// The stop lands while the check shows its white patch: the stop answers once
// the check has ended, before it measured anything or gave a verdict.
TEST_F(PositionCheck, AStopDuringTheCheckEndsItBeforeItMeasures) {
    std::mutex mutex;
    std::condition_variable changed;
    bool shown = false;
    bool released = false;
    manager->setDistributedPoster([&](const platform::Notification& notification) {
        if (notification.name != "AlgoCalibratorPosition") return;
        std::unique_lock lock(mutex);
        shown = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return released; });
    });
    platform::log::setObserver([&](std::string_view line) {
        if (line.find("StopPositionChkProcess ******Wait for the thread to join") == std::string_view::npos) return;
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    });
    const std::size_t before = lab->instrument().measurementLog().size();
    ASSERT_EQ(wrapper().CheckCalibratorPositionProcess(), 0);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return shown; }));
    }

    EXPECT_EQ(manager->StopCalibratorPositionCheckProcess(), 0);
    EXPECT_EQ(lab->instrument().measurementLog().size(), before) << "nothing was measured";
    EXPECT_TRUE(reports.statuses().empty()) << "a stopped check gives no verdict";
    EXPECT_FALSE(manager->isApplicationLockHeld());
    // The engine takes the next run at once: no thread of the check is alive.
    EngineThreadHandle handle = 0;
    EXPECT_EQ(manager->StartValidation(sdrTarget(), eValidationMethodBasic, &handle), 0);
    EXPECT_EQ(manager->StopValidation(), 0);
}

TEST_F(PositionCheck, WithoutAConnectionTheStopAnswersNine) {
    lumivane::manager::DIRIAppManager unconnected;
    EXPECT_EQ(unconnected.StopCalibratorPositionCheckProcess(), 9);
}

}  // namespace
}  // namespace runstest
