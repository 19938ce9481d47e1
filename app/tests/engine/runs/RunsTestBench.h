#pragma once

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "ManagerTestBench.h"
#include "manager/RunModelTables.h"
#include "manager/RunReports.h"

namespace runstest {

using managertest::sdrTarget;

inline lumivane::manager::RunModelTables shippedRunModelTables() {
    const auto data = lumivane::productdata::ProductData::loadDefault();
    if (!data) {
        ADD_FAILURE() << data.error.toStdString();
        return {};
    }
    auto tables = lumivane::manager::RunModelTables::fromProductData(*data.data);
    if (!tables.tables) ADD_FAILURE() << tables.error.toStdString();
    return tables.tables.value_or(lumivane::manager::RunModelTables{});
}

// Waits for the result of a calibration.
class CalibrationEnd final : public lumivane::manager::IRunReports {
public:
    void onStatus(T_ERROR_MCC) override {}
    // The engine's last report of a calibration is its result.
    void onCalibrationResult(const CalibrationResultInfo&) override {
        {
            std::lock_guard lock(m_mutex);
            m_hasEnded = true;
        }
        m_ended.notify_all();
    }
    void onValidationResult(const ValidationResultInfo&) override {}
    int onCalibrationComplete() override { return 0; }
    int onValidationComplete() override { return 0; }
    // A bound on a broken run, not a timing check: a lab calibration takes moments.
    bool waitForTheEnd() {
        std::unique_lock lock(m_mutex);
        return m_ended.wait_for(lock, std::chrono::minutes(2), [this] { return m_hasEnded; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_hasEnded = false;
};

// The manager's bench with the shipped per-model tables of run control; the
// patches the manager announces are painted on the lab's screen.
class RunsBench : public managertest::ManagerBench {
protected:
    void SetUp() override {
        ManagerBench::SetUp();
        manager->setRunModelTables(shippedRunModelTables());
        manager->setDistributedPoster([this](const platform::Notification& notification) { paint(notification); });
    }

    void paint(const platform::Notification& notification) {
        const auto found = notification.userInfo.find("Color");
        if (found == notification.userInfo.end() || found->second.toArray().size() < 3) return;
        const auto& color = found->second.toArray();
        const auto level = [](const platform::Value& value) {
            return static_cast<int>(std::lround(value.toReal() * 255.0));
        };
        lab->showHostPatch(level(color[0]), level(color[1]), level(color[2]));
    }

    // A whole calibration of the lab's monitor, so that the engine knows it.
    void calibrateOnce() {
        CalibrationEnd end;
        manager->setRunReports(&end);
        EngineThreadHandle handle = 0;
        ASSERT_EQ(manager->StartCalibration(sdrTarget(), &handle), 0);
        ASSERT_TRUE(end.waitForTheEnd());
        EXPECT_EQ(manager->StopCalibration(true), 0);
        manager->setRunReports(nullptr);
    }

    // The register writes and the waits, in order.
    std::vector<std::string> writesAndWaits() const {
        std::vector<std::string> entries;
        for (const std::string& entry : log.entries()) {
            if (entry.rfind("SetProperty", 0) == 0 || entry.rfind("wait", 0) == 0) entries.push_back(entry);
        }
        return entries;
    }
    std::vector<std::string> registerWrites() const {
        std::vector<std::string> entries;
        for (const std::string& entry : log.entries()) {
            if (entry.rfind("SetProperty", 0) == 0) entries.push_back(entry);
        }
        return entries;
    }
};

}  // namespace runstest
