#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "tintor/DIRIEngWrapper.h"

// Run threads: start, stop request and join, by handle. At most one run of the
// engine is alive at a time.
namespace tintor::frame {

enum class RunKind { PositionCheck, Calibration, Validation };

using RunBody = void* (*)(void*);

enum class StartOutcome {
    Started,
    EngineBusy,    // another run is still alive; nothing was changed
    ThreadFailed,  // the thread could not be created
};

struct RunStart {
    StartOutcome outcome = StartOutcome::ThreadFailed;
    EngineThreadHandle handle = 0;
    std::string error;
};

// Starts `body` on a new thread of `kind` and makes it the run thread whose stop
// requests are honoured. A run that has ended but was not joined yet is joined
// first; a run that is ending (its outcome reported, or asked to stop) is waited
// for, a bounded time. While another run is alive nothing happens: `prepare` is
// not called and the start answers EngineBusy. Otherwise `prepare` runs once,
// before the thread exists.
RunStart startRunThread(RunKind kind, RunBody body, const std::function<void()>& prepare);

// Called on a run thread before it reports its outcome: from here on it only
// releases what it holds and ends, so a new start waits for it.
void markRunEnding();

// Asks a run thread to stop at its next stop point. False when the handle
// names no thread that is still running or waiting to be joined.
bool requestRunStop(EngineThreadHandle handle);

// Waits for a joinable run thread to end. 0 when joined; ESRCH for a handle
// that names no thread (or one already joined), EINVAL for a detached one.
int joinRunThread(EngineThreadHandle handle);

// How long a stopper waits for a stopped run to end. The wait is for a thread
// to end, so it is real time, not lab time.
inline constexpr std::chrono::milliseconds kStoppedRunEndLimit{20000};

// Waits, at most `limit`, until the run thread has ended: from then on it calls
// nothing of the application. True when it has ended or names no thread. A run
// thread asking about itself is answered true at once: it ends at its next
// stop point, after the caller returns.
bool awaitRunThreadEnd(EngineThreadHandle handle, std::chrono::milliseconds limit);

// Asks every run still alive (other than the caller's own) to stop, waits, at
// most `limit`, until each has ended, and joins the joinable ones that have.
// True when none is alive any more.
bool stopRunsAndAwaitTheirEnd(std::chrono::milliseconds limit);

// True while the run thread has not ended.
bool isRunThreadRunning(EngineThreadHandle handle);

// Number of run threads that exist: alive, or ended and not yet joined.
int runThreadCount();

namespace testing {
// Makes the next thread start fail, as a failed thread creation would.
void failNextRunThreadStart();
}

}  // namespace tintor::frame
