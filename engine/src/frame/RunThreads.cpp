#include "frame/RunThreads.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "platform/Logger.h"
#include "platform/NativeThread.h"

namespace tintor::frame {
namespace {

constexpr std::size_t kCalibrationMinimumStackBytes = 512 * 1024;

struct RunThread {
    EngineThreadHandle handle = 0;
    bool detached = false;
    std::stop_source stop;
    std::atomic<bool> running{true};
    platform::NativeThread thread;
};

// Runs stay registered until joined; detached runs remove themselves when they end.
// The registry is never destroyed, so a detached run may outlive static destruction.
struct Registry {
    std::mutex mutex;
    std::map<EngineThreadHandle, std::shared_ptr<RunThread>> runs;
    EngineThreadHandle nextHandle = 1;
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

std::atomic<bool> failNextStart{false};

std::shared_ptr<RunThread> findRun(EngineThreadHandle handle) {
    auto& runs = registry();
    std::lock_guard lock(runs.mutex);
    const auto found = runs.runs.find(handle);
    return found == runs.runs.end() ? nullptr : found->second;
}

void forgetRun(EngineThreadHandle handle) {
    auto& runs = registry();
    std::lock_guard lock(runs.mutex);
    runs.runs.erase(handle);
}

// What a stopped run does at its stop point: release what the application
// holds for the run and end, when it is still the run whose stop is honoured.
void endStoppedRun(EngineThreadHandle handle) {
    platform::log::plain("\n SIGUSER1 Received\n");
    if (g_pthreadHandle.load() != handle) {
        return;
    }
    callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnClearRWMutex);
    callApplicationUnstoppable(&S_MCC_CALLBACKS::pfnUnInitCalibrator);
    releaseMCCEngine();
    g_pthreadHandle.store(0);
    platform::log::plain("Exit the calibration thread\n");
}

void runThreadEntry(const std::shared_ptr<RunThread>& run, void* (*body)(void*)) {
    {
        RunThreadScope scope(run->stop.get_token());
        try {
            body(nullptr);
        } catch (const RunStopped&) {
            endStoppedRun(run->handle);
        }
    }
    run->running.store(false);
    if (run->detached) {
        forgetRun(run->handle);
    }
}

}  // namespace

EngineThreadHandle startRunThread(RunKind kind, RunBody body, std::string* error) {
    auto run = std::make_shared<RunThread>();
    run->detached = (kind == RunKind::PositionCheck);
    {
        auto& runs = registry();
        std::lock_guard lock(runs.mutex);
        run->handle = runs.nextHandle++;
        runs.runs.emplace(run->handle, run);
    }
    // Honour this run's stop before its body can reach a stop point.
    g_pthreadHandle.store(run->handle);

    platform::NativeThread::Options options;
    options.detached = run->detached;
    options.minimumStackBytes = (kind == RunKind::Calibration) ? kCalibrationMinimumStackBytes : 0;
    bool started = false;
    if (failNextStart.exchange(false)) {
        if (error) *error = "thread creation: refused for a test";
    } else {
        started = run->thread.start([run, body] { runThreadEntry(run, body); }, options, error);
    }
    if (!started) {
        g_pthreadHandle.store(0);
        forgetRun(run->handle);
        return 0;
    }
    return run->handle;
}

bool requestRunStop(EngineThreadHandle handle) {
    const auto run = findRun(handle);
    if (!run) {
        return false;
    }
    run->stop.request_stop();
    return true;
}

int joinRunThread(EngineThreadHandle handle) {
    const auto run = findRun(handle);
    if (!run) {
        return ESRCH;
    }
    if (run->detached) {
        return EINVAL;
    }
    const int result = run->thread.join();
    if (result == 0) {
        forgetRun(handle);
    }
    return result;
}

bool isRunThreadRunning(EngineThreadHandle handle) {
    const auto run = findRun(handle);
    return run && run->running.load();
}

namespace testing {
void failNextRunThreadStart() {
    failNextStart.store(true);
}
}  // namespace testing

}  // namespace tintor::frame
