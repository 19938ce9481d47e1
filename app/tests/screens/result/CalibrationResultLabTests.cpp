#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CompletionTestKit.h"
#include "manager/RunReportPayloads.h"
#include "RunsTestBench.h"
#include "screens/result/CalibrationResultViewController.h"

namespace {

using namespace std::chrono_literals;

// The manager's bench on the default lab, driven from inside a screen test.
class LabBench : public runstest::RunsBench {
public:
    void TestBody() override {}
    void open() { SetUp(); }
    void close() { TearDown(); }
    using RunsBench::calibrateOnce;
    using RunsBench::connectAndSelect;
    using RunsBench::registerWrites;
    using RunsBench::log;
    using RunsBench::manager;
    using RunsBench::lab;
};

// Keeps the engine's result of a calibration.
class ResultCapture final : public lumivane::manager::IRunReports {
public:
    void onStatus(T_ERROR_MCC) override {}
    void onCalibrationResult(const CalibrationResultInfo& result) override {
        std::lock_guard lock(m_mutex);
        m_result = result;
        m_ended.notify_all();
    }
    void onValidationResult(const ValidationResultInfo&) override {}
    int onCalibrationComplete() override { return 0; }
    int onValidationComplete() override { return 0; }
    // A bound on a broken run, not a timing check.
    std::optional<CalibrationResultInfo> wait() {
        std::unique_lock lock(m_mutex);
        m_ended.wait_for(lock, std::chrono::minutes(2), [this] { return m_result.has_value(); });
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::optional<CalibrationResultInfo> m_result;
};

// Correlated colour temperature of a chromaticity by McCamy's formula.
double mcCamy(double x, double y) {
    const double n = (x - 0.3320) / (0.1858 - y);
    return 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33;
}

// Before and After reach the monitor through the application manager: the lab
// sees the pre- and post-calibration LUT states written, and a second click
// within the 3 s lock writes nothing.
TEST_F(Screens, CalibrationResultBeforeAndAfterReachTheLabMonitor) {
    LabBench bench;
    bench.open();
    ASSERT_NO_FATAL_FAILURE(bench.connectAndSelect());
    ASSERT_NO_FATAL_FAILURE(bench.calibrateOnce());

    std::vector<std::function<void()>> locks;
    app::result::ResultScreenPorts ports;
    ports.setMonitorInPreCalibrationMode = [&bench] { return bench.manager->SetMonitorInPreCalibrationMode(); };
    ports.setMonitorInPostCalibrationMode = [&bench] { return bench.manager->SetMonitorInPostCalibrationMode(); };
    ports.postAfter = [&locks](platform::Clock::Duration delay, std::function<void()> task) {
        if (delay == 3s) locks.push_back(std::move(task));
    };
    auto screen = std::make_unique<app::result::CalibrationResultViewController>(ports, nullptr);

    bench.log.clear();
    screen->btnBeforeClicked();
    screen->btnAfterClicked();
    screen->btnBeforeClicked();
    EXPECT_EQ(bench.registerWrites(), std::vector<std::string>{"SetProperty 0xE4=6"});
    for (auto& unlock : locks) unlock();
    bench.log.clear();
    screen->btnAfterClicked();
    EXPECT_EQ(bench.registerWrites(), std::vector<std::string>{"SetProperty 0xE4=7"});
    screen.reset();
    bench.close();
}

// A run on the lab, its result carried as the program carries it (the posted
// array, decoded by the completion), shown by the screen; the screen's result
// texts agree with the white measured through the virtual instrument afterwards.
TEST_F(Screens, CalibrationResultTextsAgreeWithTheWhiteMeasuredOnTheLab) {
    LabBench bench;
    bench.open();
    ASSERT_NO_FATAL_FAILURE(bench.connectAndSelect());
    ResultCapture capture;
    bench.manager->setRunReports(&capture);
    EngineThreadHandle handle = 0;
    ASSERT_EQ(bench.manager->StartCalibration(managertest::sdrTarget(), &handle), 0);
    const auto engineResult = capture.wait();
    ASSERT_TRUE(engineResult);
    EXPECT_EQ(bench.manager->StopCalibration(true), 0);
    bench.manager->setRunReports(nullptr);

    // The fixture's ports keep the stored record in `stored`.
    app::result::CalibrationRunCompletion completion(*preferences, ports());
    const platform::Value::Array array = lumivane::manager::calibrationResultPayload(*engineResult);
    ASSERT_TRUE(completion.receivedCalibrationResult({{"CalibrationResult", platform::Value(array)}}, 2));

    app::result::ResultScreenPorts screenPorts;
    screenPorts.currentResult = [this] { return stored; };
    screenPorts.currentCalibrationMode = [] { return std::int32_t{2}; };
    auto screen = std::make_unique<app::result::CalibrationResultViewController>(screenPorts, nullptr);

    bench.lab->monitor().clearInternalPattern();
    bench.lab->showHostPatch(255, 255, 255);
    const auto white = bench.lab->instrument().measure();
    ASSERT_TRUE(white);
    const double sum = white->X + white->Y + white->Z;
    const double measuredCct = mcCamy(white->X / sum, white->Y / sum);

    const int shownBrightness = screen->texts().currentBrightness.section(QLatin1Char(' '), 0, 0).toInt();
    const int shownCct = screen->texts().currentColorTemp.section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_EQ(screen->texts().targetBrightness, QStringLiteral("120 cd/m²"));
    EXPECT_EQ(screen->texts().targetColorTemp, QStringLiteral("6500 °K"));
    // The text truncates; 3 % and 100 K cover the lab's measurement noise and McCamy's approximation.
    EXPECT_NEAR(shownBrightness, white->Y, 0.03 * white->Y + 1.0);
    EXPECT_NEAR(shownCct, measuredCct, 100.0);
    EXPECT_NEAR(measuredCct, 6500.0, 150.0);
    screen.reset();
    bench.close();
}

}  // namespace
