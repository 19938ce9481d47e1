/*
 * Scaffolding for the automated-request tests: a task queue cranked by hand, and a fixture that
 * builds the protocol on lambdas over the fixture's own fields. A test sets the inputs (run in
 * progress, attached types, result codes), drives the protocol or something built on it, then
 * reads what the lambdas recorded: the kelvin asked for, the names selected and the notifications
 * posted. The lambdas capture `this`, so a field changed after SetUp() counts from the next call.
 * Time is a field too and moves only when a test changes it.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HubTestSupport.h"
#include "autotest/AutoRunMessages.h"
#include "autotest/AutoTestCompleteCalibrationData.h"
#include "autotest/AutoTestProtocol.h"
#include "metrova/CalibratorTypes.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

namespace autotest_test {

using namespace std::chrono_literals;

// Delayed main-thread tasks, run when the test says.
class PendingTasks {
public:
    void post(platform::Clock::Duration delay, std::function<void()> task) {
        // The delay is kept as data and not waited for, so a one-second pause costs a test no
        // time.
        m_tasks.push_back({delay, std::move(task)});
    }
    // Runs the tasks posted so far (and none posted meanwhile), in posting order.
    void runPosted() {
        auto tasks = std::move(m_tasks);
        // A moved-from vector has no specified content, so the clear makes sure the queue is empty
        // before a running task posts into it.
        m_tasks.clear();
        for (auto& [delay, task] : tasks) {
            // Delays add up over successive runPosted() calls; nothing here resets them.
            m_delays.push_back(delay);
            task();
        }
    }
    std::size_t size() const { return m_tasks.size(); }
    const std::vector<platform::Clock::Duration>& delaysRun() const { return m_delays; }

private:
    std::vector<std::pair<platform::Clock::Duration, std::function<void()>>> m_tasks;
    std::vector<platform::Clock::Duration> m_delays;
};

// A hub with a fake facade, an engine at start state 1 with a SpyderX
// attached, a white point for every colour temperature, and the replies the
// protocol posts recorded.
class AutoTestFixture : public HubTest {
protected:
    static constexpr double kWhiteX = 0.3127;
    static constexpr double kWhiteY = 0.3290;

    void SetUp() override {
        HubTest::SetUp();
        m_engine->startState = 1;
        m_engine->modelName = kPlainModel;
        app::autotest::AutoTestEnginePorts ports{
            .isCalibrationInProgress = [this] { return runInProgress; },
            .whitePointFromCct =
                [this](float kelvin, double* x, double* y) {
                    requestedKelvin = kelvin;
                    // The outputs are written only for code 0, so a simulated failure leaves the
                    // caller's x and y untouched.
                    if (whitePointCode == 0) {
                        *x = kWhiteX;
                        *y = kWhiteY;
                    }
                    return whitePointCode;
                },
            .isHDRSupportedMonitor = [this] { return hdrSupported; },
            .isRequestedCalibratorConnected = [this](int type) { return attachedTypes.count(type) > 0; },
            .setSelectedCalibrator =
                [this](const std::string& name) {
                    // The name is recorded even when selectionCode reports a failure, so a test
                    // can tell a refused selection from one never tried.
                    selected.push_back(name);
                    return selectionCode;
                },
        };
        m_protocol = std::make_unique<app::autotest::AutoTestProtocol>(
            *m_hub, ports,
            [this](const platform::Notification& notification) {
                posted.push_back(notification);
                return true;
            },
            [this] { return now; });
    }

    // A complete, valid "1D LUT" request for the SpyderX.
    static platform::UserInfo validRequest() {
        return {
            {"calibrator", platform::Value("SpyderX")},
            {"tabNumber", platform::Value(std::int32_t{7})},
            {"tab", platform::Value("1D LUT")},
            {"targetPictureMode", platform::Value("sRGB")},
            {"targetGamut", platform::Value("sRGB")},
            {"targetBrightness", platform::Value(std::int32_t{120})},
            {"targetColorTemperature", platform::Value(std::int32_t{6500})},
            {"targetGamma", platform::Value("2.2")},
        };
    }

    std::vector<std::string> errorTexts() const {
        std::vector<std::string> texts;
        for (const auto& notification : posted) {
            if (notification.name != app::autotest::kErrorReply) continue;
            const auto found = notification.userInfo.find(app::autotest::kErrorMessageKey);
            // An error reply without a text still adds an entry, so the list's size equals the
            // number of error replies.
            texts.push_back(found == notification.userInfo.end() ? "<no text>" : found->second.toString());
        }
        return texts;
    }
    std::size_t completeReplies() const {
        std::size_t count = 0;
        for (const auto& notification : posted) count += notification.name == app::autotest::kCompleteReply ? 1 : 0;
        return count;
    }

    bool runInProgress = false;
    int whitePointCode = 0;
    float requestedKelvin = 0.0F;
    bool hdrSupported = false;
    std::set<int> attachedTypes{static_cast<int>(e_CALIBRATOR_SPYDERX)};
    int selectionCode = 0;
    std::vector<std::string> selected;
    std::vector<platform::Notification> posted;
    platform::Date now = platform::Date(std::chrono::milliseconds(1'800'000'000'000));
    // Declared last and so destroyed first, before the fields its lambdas refer to.
    std::unique_ptr<app::autotest::AutoTestProtocol> m_protocol;
};

}  // namespace autotest_test
