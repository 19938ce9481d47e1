// The wrapper's run starts and stops.
#include <cerrno>
#include <string>

#include "color/NativeGammaLuts.h"
#include "frame/CallbackTable.h"
#include "frame/PublishedRecords.h"
#include "frame/RunGlobals.h"
#include "frame/RunThreads.h"
#include "icc/ProfileBuffer.h"
#include "platform/Logger.h"
#include "platform/NativeThread.h"
#include "runs/RunBodies.h"
#include "target/TargetWhitePoint.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

using tintor::frame::RunKind;

// The records a run fills start empty, in the engine and for readers alike.
void clearRecordsOfNewRun(RunKind kind) {
    // These two are reset for every kind of run, a position check included; the result records
    // below only for the run that fills them.
    tintor::resetNativeGammaLuts();
    tintor::resetTargetWhitePoint();
    if (kind == RunKind::Calibration) {
        // The working record is emptied first and then published, so readers do not see the
        // previous calibration's values as those of the new run. The published profile goes with
        // them.
        tintor::stCalibrationResult = CalibrationResultInfo{};
        tintor::publishCalibrationResult(tintor::stCalibrationResult);
        tintor::clearPublishedProfile();
    } else if (kind == RunKind::Validation) {
        // A validation leaves the calibration record and the profile alone, so both can still be
        // read afterwards.
        tintor::stValidationResult = ValidationResultInfo{};
        tintor::publishValidationResult(tintor::stValidationResult);
    }
}

// The switch has no default, which lets a compiler warn about a new kind that is not handled. Only
// a value outside the three kinds reaches the null return.
tintor::frame::RunBody bodyOf(RunKind kind) {
    switch (kind) {
        case RunKind::PositionCheck: return tintor::CheckCalibratorPosition;
        case RunKind::Calibration: return tintor::StartCalibration;
        case RunKind::Validation: return tintor::StartValidation;
    }
    return nullptr;
}

// The shape all three starts share. While another run is alive the start is
// refused and changes nothing: not the run input, not the wrapper's handle.
int startRun(DIRIEngWrapper& wrapper, RunKind kind, const AlgorithmInput& input, T_E_VALIDATION_METHOD method) {
    // Both early refusals leave m_nLastError unchanged, so a later stop still acts on the outcome
    // of the start before.
    if (!wrapper.m_bInitialized) {
        return eEngineNotInitialized;
    }
    S_MCC_CALLBACKS* table = tintor::frame::sharedCallbackTable();
    if (table == nullptr) {
        // The table was released by another wrapper: a run could report nothing.
        platform::log::plain("Engine start refused: the callback table has been released");
        return eEngineNotInitialized;
    }
    // Everything that changes engine state is gathered here and handed to startRunThread instead
    // of being done at once. Moving it out would let a start that is refused as busy overwrite the
    // input and records of the run still alive.
    const auto prepare = [&] {
        if (kind == RunKind::Calibration) {
            // The run thread itself gets at least 512 KiB (see startRunThread).
            platform::log::plain("***Stack size %li bytes",
                                 static_cast<long>(platform::NativeThread::defaultStackSize()));
        }
        // Sets up the engine before the records are cleared and before the run body, which reads
        // the stored input, begins.
        tintor::InitMCCEngine(table, input, method, 0);
        clearRecordsOfNewRun(kind);
        // A position check keeps the old handle until the new one replaces it. If its thread fails
        // to start, m_nLastError keeps the stop methods from using that old handle.
        if (kind != RunKind::PositionCheck) {
            wrapper.m_hEngineThread = 0;
        }
        if (kind == RunKind::Calibration) {
            platform::log::plain("threadCreate - StartCalibration");
        }
    };
    const tintor::frame::RunStart start = tintor::frame::startRunThread(kind, bodyOf(kind), prepare);
    // m_nLastError is not touched here: it still describes the earlier start, so a stop can still
    // reach the run that is alive.
    if (start.outcome == tintor::frame::StartOutcome::EngineBusy) {
        platform::log::plain("Engine start refused: %s", start.error.c_str());
        return eEngineThreadStartFailed;
    }
    if (start.outcome == tintor::frame::StartOutcome::ThreadFailed) {
        if (kind == RunKind::Calibration) {
            platform::log::plain("StartCalibrationProcess Failed to create Thread");
        }
        platform::log::plain("%s", start.error.c_str());
        // `prepare` has already initialised the engine by now, and no run body exists to release
        // it at its end, so it is released here.
        tintor::releaseMCCEngine();
        wrapper.m_nLastError = eEngineThreadStartFailed;
        return eEngineThreadStartFailed;
    }
    // Handle and last error are set together; the stop methods read both to decide whether there
    // is a thread to act on.
    wrapper.m_hEngineThread = start.handle;
    wrapper.m_nLastError = eEngineSuccess;
    return eEngineSuccess;
}

// Asks the last started run to stop, when the last start made one.
void signalLastRun(const DIRIEngWrapper& wrapper, const char* failureLog) {
    // After a failed thread start there is no run behind the handle, so no request is made. A
    // request that fails is only logged, and the caller goes on to wait or join.
    if (wrapper.m_nLastError == eEngineThreadStartFailed) {
        return;
    }
    if (!tintor::frame::requestRunStop(wrapper.m_hEngineThread)) {
        platform::log::plain("%s", failureLog);
    }
}

}  // namespace

// Runs with an empty input and the basic method. No thread handle is given out; the stop uses the
// one kept in the wrapper.
int DIRIEngWrapper::CheckCalibratorPositionProcess() {
    return startRun(*this, RunKind::PositionCheck, AlgorithmInput{}, eValidationMethodBasic);
}

int DIRIEngWrapper::StartCalibrationProcess(AlgorithmInput input, EngineThreadHandle* outThread) {
    const int result = startRun(*this, RunKind::Calibration, input, eValidationMethodBasic);
    // `outThread` is written only on success, so after a failure it still holds what the caller
    // put there.
    if (result == eEngineSuccess && outThread != nullptr) {
        *outThread = m_hEngineThread;
    }
    return result;
}

int DIRIEngWrapper::StartValidationProcess(AlgorithmInput input, T_E_VALIDATION_METHOD method,
                                           EngineThreadHandle* outThread) {
    const int result = startRun(*this, RunKind::Validation, input, method);
    // Also requires a handle other than 0, so the caller's variable is never overwritten with an
    // empty one.
    if (result == eEngineSuccess && outThread != nullptr && m_hEngineThread != 0) {
        *outThread = m_hEngineThread;
    }
    return result;
}

// Asks the check to stop, then waits for its end up to kStoppedRunEndLimit. Unlike the other two
// stops it can fail, because the wait has a limit where a join has none.
int DIRIEngWrapper::StopPositionChkProcess() {
    if (!m_bInitialized) {
        return eEngineNotInitialized;
    }
    platform::log::plain("StopPositionChkProcess before pthread_cancel");
    platform::log::plain("StopPositionChkProcess after pthread_cancel");
    signalLastRun(*this, "StopPositionChkProcess Failed to cancel the thread ");
    platform::log::plain("StopPositionChkProcess ******Wait for the thread to join******");
    // The detached check cannot be joined: the stop returns once it has ended,
    // so that nothing of the check calls the application after it.
    if (m_nLastError != eEngineThreadStartFailed &&
        !tintor::frame::awaitRunThreadEnd(m_hEngineThread, tintor::frame::kStoppedRunEndLimit)) {
        platform::log::plain("StopPositionChkProcess: the stopped thread did not end");
        return eEngineOperationFailed;
    }
    return eEngineSuccess;
}

// Blocks until the run thread has ended, so it must not be called from that thread, for example
// inside a callback the run makes. The argument has no effect.
int DIRIEngWrapper::StopCalibrationProcess(bool /*userInitiated*/) {
    if (!m_bInitialized) {
        return eEngineNotInitialized;
    }
    platform::log::plain("StopCalibrationProcess --> Stop Called");
    platform::log::plain("Stop calibration process");
    signalLastRun(*this, "Failed to cancel the thread ");
    platform::log::plain("******Wait for the thread to join******");
    // After a failed thread start there is nothing to join, and the stop still reports success.
    if (m_nLastError != eEngineThreadStartFailed) {
        const int joinResult = tintor::frame::joinRunThread(m_hEngineThread);
        // A run joined by an earlier stop is gone: nothing to join, nothing to report.
        if (joinResult != 0 && joinResult != ESRCH) {
            platform::log::plain("Failed to join the calibration thread:: %d", joinResult);
        }
    }
    platform::log::plain("Exiting Stop calibration process");
    // A failed join is only logged, so success here does not prove that the thread was joined.
    return eEngineSuccess;
}

// Follows the calibration stop: signal first, then join. Joining without the signal would wait for
// the validation to finish by itself.
int DIRIEngWrapper::StopValidationProcess() {
    if (!m_bInitialized) {
        return eEngineNotInitialized;
    }
    platform::log::plain("StopValidationProcess Before pthread cancel");
    signalLastRun(*this, "StopValidationProcess Failed to cancel the thread");
    platform::log::plain("StopValidationProcess Before pthread_join");
    if (m_nLastError != eEngineThreadStartFailed) {
        // The join result is ignored, so a second stop, finding the thread already joined, also
        // ends in success.
        tintor::frame::joinRunThread(m_hEngineThread);
    }
    return eEngineSuccess;
}
