#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frame/RunGlobals.h"
#include "monitor/MonitorInterface.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

// A monitor and instrument scripted by the test behind the engine's callback
// table; it records every command and every wait of the clock.
struct ScriptedMonitor {
    std::map<std::int32_t, std::uint16_t> registers;
    int failingWrites = 0;  // the next n register writes fail
    int failingReads = 0;   // the next n register reads fail
    int failingPatterns = 0;
    std::vector<std::pair<std::int32_t, std::uint16_t>> writes;
    std::vector<std::int32_t> reads;

    std::deque<std::array<double, 3>> readings;  // handed out in order; the last one repeats
    int measureResult = 0;
    std::vector<std::vector<std::uint8_t>> patternBlocks;
    std::vector<std::array<int, 3>> hostPatches;
    std::vector<bool> hostPatchTestProfile;
    std::vector<std::array<int, 3>> validationPatches;
    std::vector<float> measuringTimes;
    std::vector<int> statuses;

    std::function<int(std::uint16_t, std::uint16_t, unsigned char*, int&)> referenceReply;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> referenceRequests;

    std::vector<std::chrono::nanoseconds> waits;

    DIRIEngWrapper wrapper;

    void install() {
        wrapper.pfnSetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short value) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            if (self.failingWrites > 0) {
                --self.failingWrites;
                return 1;
            }
            self.writes.emplace_back(opcode, value);
            self.registers[opcode] = value;
            return 0;
        };
        wrapper.pfnGetOpcodeVal = [](void* c, std::int32_t opcode, unsigned short& current, unsigned short& maximum) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.reads.push_back(opcode);
            if (self.failingReads > 0) {
                --self.failingReads;
                current = 0x5555;  // garbage that a failed read must not pass on
                return 1;
            }
            current = self.registers[opcode];
            maximum = 0xFFFF;
            return 0;
        };
        wrapper.pfnMeasureDisplayPatch = [](void* c, CalibratorOutputInformation* record) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            if (!self.readings.empty()) {
                record->X = self.readings.front()[0];
                record->Y = self.readings.front()[1];
                record->Z = self.readings.front()[2];
                if (self.readings.size() > 1) self.readings.pop_front();
            }
            return self.measureResult;
        };
        const auto pattern = [](void* c, void* block, int length, int) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            if (self.failingPatterns > 0) {
                --self.failingPatterns;
                return 6;
            }
            const auto* bytes = static_cast<const std::uint8_t*>(block);
            self.patternBlocks.emplace_back(bytes, bytes + length);
            return 0;
        };
        wrapper.pfnDisplayPatchFor8BitRGB = pattern;
        wrapper.pfnDisplayPatchFor10BitRGB = pattern;
        wrapper.pfnDisplayPatch = [](void* c, int r, int g, int b, bool testProfile) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.hostPatches.push_back({r, g, b});
            self.hostPatchTestProfile.push_back(testProfile);
            return 0;
        };
        wrapper.pfnDisplayValidationPatch = [](void* c, int r, int g, int b) {
            static_cast<ScriptedMonitor*>(c)->validationPatches.push_back({r, g, b});
            return 0;
        };
        wrapper.pfnCalibrationMeasurementTime = [](void* c, float seconds) {
            static_cast<ScriptedMonitor*>(c)->measuringTimes.push_back(seconds);
            return 0;
        };
        wrapper.pfnOnError = [](void* c, T_ERROR_MCC code) {
            static_cast<ScriptedMonitor*>(c)->statuses.push_back(code);
            return 0;
        };
        wrapper.pfnGetXYZ = [](void* c, unsigned short start, unsigned short count, unsigned char* reply, int& length) {
            auto& self = *static_cast<ScriptedMonitor*>(c);
            self.referenceRequests.emplace_back(start, count);
            return self.referenceReply ? self.referenceReply(start, count, reply, length) : 8;
        };
    }
};

// Fixture: a scripted monitor on a clock that does not wait, with the engine's
// monitor state reset.
class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log::setEchoToStandardError(false);
        platform::Clock::setWaitObserver([this](std::chrono::nanoseconds wait) { monitor.waits.push_back(wait); });
        monitor.install();
        ASSERT_EQ(monitor.wrapper.InitializeEngWrapper(&monitor), 0);
        tintor::m_stMonitorInterface = tintor::S_MONITOR_INTERFACE{};
    }
    void TearDown() override {
        platform::Clock::setWaitObserver({});
        monitor.wrapper.ReleaseEngWrapper();
    }
    void detectScaler(std::int32_t scalerType) {
        monitor.registers[0xC8] = static_cast<std::uint16_t>(scalerType);
        ASSERT_EQ(tintor::Kest_VEDU_GetMonitorScalerModel(), scalerType);
        monitor.waits.clear();
        monitor.reads.clear();
    }
    std::chrono::milliseconds totalWait() const {
        std::chrono::nanoseconds total{0};
        for (const auto wait : monitor.waits) total += wait;
        return std::chrono::duration_cast<std::chrono::milliseconds>(total);
    }

    platform::ScopedTimeScale noWaiting{0.0};
    ScriptedMonitor monitor;
};
