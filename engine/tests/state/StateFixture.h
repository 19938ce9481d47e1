#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../monitor/ScriptedMonitor.h"
#include "monitor/CalibrationControl.h"
#include "monitor/ProgressBar.h"

using Steps = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// One command on one scaler with the exact steps and result it must give.
struct CommandCase {
    const char* command;
    std::function<std::int32_t()> run;
    std::int32_t scaler;
    Steps expected;
    std::int32_t result = 0;
};

// A scripted monitor whose step list also holds every wait ("600ms"), with the
// engine's monitor-state flags at their load values.
class StateTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        platform::Clock::setWaitObserver([this](std::chrono::nanoseconds wait) {
            monitor.waits.push_back(wait);
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
            monitor.steps.push_back(std::to_string(milliseconds) + "ms");
            blockedDuringWaits.push_back(g_bBlockToChangeProgressBar);
        });
        tintor::m_bAfterSetting = true;
        tintor::g_bHideProgressBar = false;
        g_bBlockToChangeProgressBar = false;
        tintor::sTargets = tintor::_SCalibrationTargetInformation{};
    }

    // A known scaler is detected through its register; any other value is put
    // into the record directly, as a failed detection leaves it.
    void useScaler(std::int32_t scalerType) {
        if (tintor::isKnownScalerType(scalerType)) {
            detectScaler(scalerType);
        } else {
            tintor::m_stMonitorInterface = tintor::S_MONITOR_INTERFACE{};
            tintor::m_stMonitorInterface.nScalerType = scalerType;
            monitor.registers[0xC8] = static_cast<std::uint16_t>(scalerType);
        }
        clearRecords();
    }

    void clearRecords() {
        monitor.steps.clear();
        monitor.waits.clear();
        monitor.writes.clear();
        monitor.reads.clear();
        blockedDuringWaits.clear();
    }

    void expectCommands(const std::vector<CommandCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.command << " on scaler " << c.scaler);
            useScaler(c.scaler);
            EXPECT_EQ(c.run(), c.result);
            EXPECT_EQ(monitor.steps, c.expected);
        }
    }

    // The steps repeated `times` times.
    static Steps repeated(const Steps& steps, int times) {
        Steps all;
        for (int i = 0; i < times; ++i) all.insert(all.end(), steps.begin(), steps.end());
        return all;
    }
    static Steps joined(std::initializer_list<Steps> parts) {
        Steps all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    std::vector<bool> blockedDuringWaits;
};
