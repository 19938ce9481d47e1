#pragma once

#include <string>

#include "tintor/DIRIEngWrapper.h"

// Run threads: start, stop request and join, by handle.
namespace tintor::frame {

enum class RunKind { PositionCheck, Calibration, Validation };

using RunBody = void* (*)(void*);

// Starts `body` on a new thread of `kind` and makes it the run thread whose
// stop requests are honoured. Answers the new handle, or 0 when no thread could
// be started (with the reason in `error`).
EngineThreadHandle startRunThread(RunKind kind, RunBody body, std::string* error);

// Asks a run thread to stop at its next stop point. False when the handle
// names no thread that is still running or waiting to be joined.
bool requestRunStop(EngineThreadHandle handle);

// Waits for a joinable run thread to end. 0 when joined; ESRCH for a handle
// that names no thread, EINVAL for a detached one.
int joinRunThread(EngineThreadHandle handle);

// True while the run thread has not ended.
bool isRunThreadRunning(EngineThreadHandle handle);

namespace testing {
// Makes the next thread start fail, as a failed thread creation would.
void failNextRunThreadStart();
}

}  // namespace tintor::frame
