#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frame/RunThreads.h"
#include "platform/Logger.h"
#include "tintor/DIRIEngWrapper.h"

// Records what the engine asks of the application through the callbacks.
class FakeApplication {
public:
    std::vector<int> statuses() {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    int count(const char* what) {
        std::lock_guard lock(m_mutex);
        int total = 0;
        for (const char* call : m_calls) total += (std::string_view(call) == what) ? 1 : 0;
        return total;
    }
    // Waits until `what` has been called `times` times; false after `limit`.
    bool waitFor(const char* what, int times, std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] {
            int total = 0;
            for (const char* call : m_calls) total += (std::string_view(call) == what) ? 1 : 0;
            return total >= times;
        });
    }

    // While held, the instrument's calibration callback does not return: the run
    // stays inside it (bounded, so a failing test cannot hang).
    void hold() {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    void waitWhileHeld() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return !m_held; });
    }

    void record(const char* what, int status = 0) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(what);
        if (std::string_view(what) == kStatus) m_statuses.push_back(status);
        m_changed.notify_all();
    }

    // Fills the wrapper's callback fields with this application's recorders.
    void install(DIRIEngWrapper& wrapper) {
        wrapper.pfnOnError = [](void* context, T_ERROR_MCC code) {
            static_cast<FakeApplication*>(context)->record(kStatus, code);
            return 0;
        };
        wrapper.pfnReInitCalibrator = [](void* context) {
            static_cast<FakeApplication*>(context)->record(kReInit);
            return 0;
        };
        wrapper.pfnCalibrateCalibrator = [](void* context) {
            auto* application = static_cast<FakeApplication*>(context);
            application->record(kCalibrate);
            application->waitWhileHeld();
            return 0;
        };
        wrapper.pfnClearRWMutex = [](void* context) {
            static_cast<FakeApplication*>(context)->record(kClearMutex);
            return 0;
        };
        wrapper.pfnUnInitCalibrator = [](void* context) {
            static_cast<FakeApplication*>(context)->record(kUnInit);
            return 0;
        };
    }

    static constexpr const char* kStatus = "status";
    static constexpr const char* kReInit = "reinit calibrator";
    static constexpr const char* kCalibrate = "calibrate calibrator";
    static constexpr const char* kClearMutex = "clear device lock";
    static constexpr const char* kUnInit = "uninit calibrator";

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<const char*> m_calls;
    std::vector<int> m_statuses;
    bool m_held = false;
};

// An initialised wrapper whose callbacks go to a FakeApplication.
class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::log::setEchoToStandardError(false);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
        application.install(*wrapper);
        ASSERT_EQ(wrapper->InitializeEngWrapper(&application), 0);
    }
    // A stopped detached run may still be ending: let it end while its own
    // application is installed, so it never reaches the next test's.
    void TearDown() override {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (tintor::frame::isRunThreadRunning(wrapper->m_hEngineThread) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ReleaseMCCEngWrapperObj(wrapper);
    }

    DIRIEngWrapper* wrapper = nullptr;
    FakeApplication application;
};
