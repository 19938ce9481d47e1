#include "frame/RunThreads.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "platform/Logger.h"
#include "platform/NativeThread.h"

namespace tintor::frame {
namespace {

constexpr std::size_t kCalibrationMinimumStackBytes = 512 * 1024;
// How long a start waits for a run that is only releasing and ending. The wait
// is for a thread to end, so it is real time, not lab time.
constexpr auto kEndingRunWait = std::chrono::seconds(20);

struct RunThread {
    EngineThreadHandle handle = 0;
    bool detached = false;
    std::stop_source stop;
    std::atomic<bool> running{true};
    std::atomic<bool> ending{false};
    std::mutex joinMutex;  // one join per thread, whoever asks first
    bool joined = false;
    platform::NativeThread thread;
};

// Runs stay registered until joined; detached runs remove themselves when they end.
// The registry is never destroyed, so a detached run may outlive static destruction.
struct Registry {
    std::mutex startMutex;  // one start at a time: the check and the start are one step
    std::mutex mutex;
    std::condition_variable runEnded;
    std::map<EngineThreadHandle, std::shared_ptr<RunThread>> runs;
    EngineThreadHandle nextHandle = 1;
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

thread_local RunThread* currentRun = nullptr;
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

int joinRun(RunThread& run) {
    std::lock_guard lock(run.joinMutex);
    if (run.joined) {
        return ESRCH;
    }
    const int result = run.thread.join();
    if (result == 0) {
        run.joined = true;
        forgetRun(run.handle);
    }
    return result;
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

void runThreadEntry(const std::shared_ptr<RunThread>& run, RunBody body) {
    currentRun = run.get();
    {
        RunThreadScope scope(run->stop.get_token());
        try {
            body(nullptr);
        } catch (const RunStopped&) {
            endStoppedRun(run->handle);
        }
    }
    currentRun = nullptr;
    auto& runs = registry();
    {
        std::lock_guard lock(runs.mutex);
        run->running.store(false);
        if (run->detached) {
            runs.runs.erase(run->handle);
        }
    }
    runs.runEnded.notify_all();
}

// True once no run is alive. Runs that are only ending are waited for; a run
// that is still working, or one that outlasts the wait, makes it false.
bool waitUntilNoRunIsAlive() {
    if (currentRun != nullptr) {
        return false;  // a run cannot wait for itself
    }
    auto& runs = registry();
    std::unique_lock lock(runs.mutex);
    const auto deadline = std::chrono::steady_clock::now() + kEndingRunWait;
    for (;;) {
        bool alive = false;
        for (const auto& [handle, run] : runs.runs) {
            if (!run->running.load()) continue;
            if (!run->ending.load() && !run->stop.stop_requested()) {
                return false;
            }
            alive = true;
        }
        if (!alive) {
            return true;
        }
        if (runs.runEnded.wait_until(lock, deadline) == std::cv_status::timeout) {
            return false;
        }
    }
}

// Joins every joinable run that has ended, so no thread is left unjoined.
void joinEndedRuns() {
    std::vector<std::shared_ptr<RunThread>> ended;
    {
        auto& runs = registry();
        std::lock_guard lock(runs.mutex);
        for (const auto& [handle, run] : runs.runs) {
            if (!run->detached && !run->running.load()) ended.push_back(run);
        }
    }
    for (const auto& run : ended) {
        joinRun(*run);
    }
}

}  // namespace

RunStart startRunThread(RunKind kind, RunBody body, const std::function<void()>& prepare) {
    auto& runs = registry();
    std::lock_guard startLock(runs.startMutex);
    RunStart outcome;
    if (!waitUntilNoRunIsAlive()) {
        outcome.outcome = StartOutcome::EngineBusy;
        outcome.error = "another run of the engine is still in progress";
        return outcome;
    }
    joinEndedRuns();
    prepare();

    auto run = std::make_shared<RunThread>();
    run->detached = (kind == RunKind::PositionCheck);
    {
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
        outcome.error = "thread creation: refused for a test";
    } else {
        started = run->thread.start([run, body] { runThreadEntry(run, body); }, options, &outcome.error);
    }
    if (!started) {
        g_pthreadHandle.store(0);
        forgetRun(run->handle);
        outcome.outcome = StartOutcome::ThreadFailed;
        return outcome;
    }
    outcome.outcome = StartOutcome::Started;
    outcome.handle = run->handle;
    return outcome;
}

void markRunEnding() {
    if (currentRun != nullptr) {
        currentRun->ending.store(true);
    }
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
    return joinRun(*run);
}

bool awaitRunThreadEnd(EngineThreadHandle handle, std::chrono::milliseconds limit) {
    const auto run = findRun(handle);
    if (!run) {
        return true;
    }
    if (run.get() == currentRun) {
        return true;  // a run cannot wait for itself
    }
    auto& runs = registry();
    std::unique_lock lock(runs.mutex);
    return runs.runEnded.wait_for(lock, limit, [&run] { return !run->running.load(); });
}

bool stopRunsAndAwaitTheirEnd(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<RunThread>> alive;
    {
        auto& runs = registry();
        std::lock_guard lock(runs.mutex);
        for (const auto& [handle, run] : runs.runs) {
            if (run->running.load() && run.get() != currentRun) alive.push_back(run);
        }
    }
    for (const auto& run : alive) {
        run->stop.request_stop();
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool allEnded = true;
    for (const auto& run : alive) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        allEnded = awaitRunThreadEnd(run->handle, std::max(left, std::chrono::milliseconds(0))) && allEnded;
    }
    joinEndedRuns();
    return allEnded;
}

bool isRunThreadRunning(EngineThreadHandle handle) {
    const auto run = findRun(handle);
    return run && run->running.load();
}

int runThreadCount() {
    auto& runs = registry();
    std::lock_guard lock(runs.mutex);
    return static_cast<int>(runs.runs.size());
}

namespace testing {
void failNextRunThreadStart() {
    failNextStart.store(true);
}
}  // namespace testing

}  // namespace tintor::frame
