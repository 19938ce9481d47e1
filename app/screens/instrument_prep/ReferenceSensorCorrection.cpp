/*
 * Decides whether a calibration run needs a new correction matrix for the built-in sensor, and
 * measures, computes, stores and reloads that matrix. The decision leaves the manager's flag on
 * when a matrix was loaded or still has to be measured; the measurement switches it off again on
 * every outcome but Stored. The worker job and the GUI thread share only two atomic flags, one for
 * cancellation and one for progress. An unset port counts as a no, an empty value or a failure
 * code.
 */
#include "screens/instrument_prep/ReferenceSensorCorrection.h"

#include <cmath>
#include <cstring>

#include "platform/Logger.h"
#include "shell/Ports.h"

namespace app::prep {
namespace {

// Gives the last patch a fixed zero reference, since the monitor or table is asked only for the
// entries before it.
void setBlackOffset(T_stMeasuredValueOfSensor& entry) {
    entry.iRed = entry.iGreen = entry.iBlue = -1;
    entry.dReferenceX = entry.dReferenceY = entry.dReferenceZ = 0.0;
}

// Entries start as NaN, so a value nobody filled in fails the finite test even when the call that
// should have filled it reported success.
bool referencesMeasured(const S_MEASURED_VALUE_LIST& list, int count) {
    for (int i = 0; i < count; ++i) {
        const T_stMeasuredValueOfSensor& entry = list.entries[i];
        if (!std::isfinite(entry.dReferenceX) || !std::isfinite(entry.dReferenceY) ||
            !std::isfinite(entry.dReferenceZ)) {
            return false;
        }
    }
    return true;
}

bool sensorValuesMeasured(const S_MEASURED_VALUE_LIST& list, int count) {
    for (int i = 0; i < count; ++i) {
        const T_stMeasuredValueOfSensor& entry = list.entries[i];
        if (!std::isfinite(entry.dSensorX) || !std::isfinite(entry.dSensorY) || !std::isfinite(entry.dSensorZ)) {
            return false;
        }
    }
    return true;
}

}  // namespace

S_MEASURED_VALUE_LIST freshMeasuredList() {
    S_MEASURED_VALUE_LIST list;
    // All bits set reads as -1 in a two's-complement integer and as NaN in an IEEE double; the
    // finite checks in measure() depend on this to find unfilled entries.
    std::memset(static_cast<void*>(list.entries.data()), 0xFF, sizeof(list.entries));
    return list;
}

ReferenceSensorCorrection::ReferenceSensorCorrection(CorrectionPorts ports) : m_ports(std::move(ports)) {
    app::ports::audit("CorrectionPorts", m_ports);
}

ReferenceSensorCorrection::~ReferenceSensorCorrection() { cancel(); }

void ReferenceSensorCorrection::flag(bool on) {
    if (m_ports.setReferenceSensorSupported) m_ports.setReferenceSensorSupported(on);
}

// Leaves the flag alone, so the caller has to act on the returned state. The manager receives a
// matrix only for Loaded; otherwise it keeps whatever it held before.
StoredCorrection ReferenceSensorCorrection::loadStored() {
    const std::optional<std::filesystem::path> path =
        m_ports.correctionMatrixPath ? m_ports.correctionMatrixPath() : std::nullopt;
    // Reported as Unreadable rather than Missing, so that no measurement is started whose result
    // would have no place to be stored.
    if (!path) {
        LV_LOG("No correction-matrix path for this monitor and sensor");
        return StoredCorrection::Unreadable;
    }
    const StoredCorrectionRead read = readCorrectionMatrix(*path);
    if (read.state == StoredCorrection::Loaded && m_ports.fillCorrectionMatrix) {
        m_ports.fillCorrectionMatrix(read.matrix.values, read.matrix.count);
    }
    return read.state;
}

bool ReferenceSensorCorrection::appliesToRun() {
    // Off before anything is checked, so a run with another instrument or model does not inherit
    // the setting of the previous run.
    flag(false);
    const bool recordSupports = m_ports.modelSupportsReferenceSensor && m_ports.modelSupportsReferenceSensor();
    const std::int32_t type = m_ports.selectedCalibratorType ? m_ports.selectedCalibratorType() : 0;
    return recordSupports && type == kBuiltInSensor;
}

bool ReferenceSensorCorrection::needsMeasurement() {
    const std::string model = m_ports.currentModelName ? m_ports.currentModelName() : std::string();
    // The table is consulted only when the monitor reports no stored values; either source is
    // enough.
    const bool supported = (m_ports.monitorStoresReferenceValues && m_ports.monitorStoresReferenceValues()) ||
                           (m_ports.isTableModel && m_ports.isTableModel(model));
    if (!supported) {
        flag(false);
        return false;
    }
    // Stays on for Missing too, so the measurement that follows runs with the flag set; measure()
    // clears it if it fails.
    flag(true);
    switch (loadStored()) {
    case StoredCorrection::Loaded:
        return false;
    case StoredCorrection::Missing:
        return true;
    case StoredCorrection::Unreadable:
    case StoredCorrection::Unusable:
        // Converting with a stale or empty matrix would falsify every reading.
        LV_LOG("The stored correction matrix is not usable: the run measures without correction");
        flag(false);
        return false;
    }
    return false;
}

CorrectionOutcome ReferenceSensorCorrection::measure(std::stop_token stop) {
    // Every return before the final Stored goes through here, so no failed or cancelled
    // measurement leaves the flag on.
    const auto give = [this](CorrectionOutcome outcome) {
        if (outcome != CorrectionOutcome::Stored) flag(false);
        return outcome;
    };
    const std::string model = m_ports.currentModelName ? m_ports.currentModelName() : std::string();
    S_MEASURED_VALUE_LIST reference = freshMeasuredList();
    S_MEASURED_VALUE_LIST target = freshMeasuredList();
    CorrectionValues matrix{};

    // The table takes precedence: a model listed there is never asked for its stored values here,
    // even if the monitor has some.
    const bool fromTable = m_ports.isTableModel && m_ports.isTableModel(model);
    if (fromTable) {
        if (!m_ports.fillTableReference || !m_ports.fillTableReference(model, reference, kReferencePatchCount)) {
            return give(CorrectionOutcome::NoReference);
        }
    } else {
        const int code = m_ports.requestReferenceFromMonitor
                             ? m_ports.requestReferenceFromMonitor(reference, kReferencePatchCount)
                             : kMonitorDidNotDeliver;
        if (code != 0) {
            LV_LOG("The monitor delivered no reference values (%d)", code);
            return give(CorrectionOutcome::NoReference);
        }
    }
    // Index 12 of 13. Without this its reference would still be NaN when the list reaches the
    // matrix calculation.
    setBlackOffset(reference.entries[kPatchCount - 1]);
    if (stop.stop_requested()) return give(CorrectionOutcome::Cancelled);

    const int measured = m_ports.requestBuiltInSensorValues
                             ? m_ports.requestBuiltInSensorValues(target, kPatchCount, fromTable, stop)
                             : -1;
    // Checked before the result code, because a stopped measurement may answer with a failure and
    // would otherwise be reported as MeasurementFailed.
    if (stop.stop_requested()) return give(CorrectionOutcome::Cancelled);
    // Logged before the checks below, so the values of a failed measurement can be read in the log
    // as well.
    for (int i = 0; i < kPatchCount; ++i) {
        const T_stMeasuredValueOfSensor& t = target.entries[i];
        const T_stMeasuredValueOfSensor& r = reference.entries[i];
        platform::log::plain("The value of ADC is %f, %f, %f", t.dSensorX, t.dSensorY, t.dSensorZ);
        platform::log::plain("The value of XYZ is %f, %f, %f", r.dReferenceX, r.dReferenceY, r.dReferenceZ);
        platform::log::plain("The value of RGB is %d, %d, %d(measuredRefSensorArr)", r.iRed, r.iGreen, r.iBlue);
        platform::log::plain("The value of RGB is %d, %d, %d(measuredTargetSensorArr)", t.iRed, t.iGreen, t.iBlue);
    }
    // A zero code alone is not enough: 12 references and all 13 sensor readings must also be
    // finite. The thirteenth reference was set to zero above and needs no check.
    if (measured != 0 || !referencesMeasured(reference, kReferencePatchCount) ||
        !sensorValuesMeasured(target, kPatchCount)) {
        LV_LOG("The sensor measurement failed (%d) or left patches unmeasured", measured);
        return give(CorrectionOutcome::MeasurementFailed);
    }

    const int computed = m_ports.calculateCorrectionMatrix
                             ? m_ports.calculateCorrectionMatrix(reference, target, kPatchCount, matrix)
                             : -1;
    if (computed != 0 || !isUsableCorrectionMatrix(matrix)) {
        LV_LOG("No usable correction matrix (%d)", computed);
        return give(CorrectionOutcome::NoMatrix);
    }
    // Last point at which a stop prevents the file from being written. A later one can still end
    // as Stored, and start() then holds back the callback.
    if (stop.stop_requested()) return give(CorrectionOutcome::Cancelled);

    const std::optional<std::filesystem::path> path =
        m_ports.correctionMatrixPath ? m_ports.correctionMatrixPath() : std::nullopt;
    std::string error;
    if (!path || !saveCorrectionMatrix(*path, matrix, &error)) {
        LV_LOG("The correction matrix could not be stored: %s", path ? error.c_str() : "no path");
        return give(CorrectionOutcome::NotStored);
    }
    // The manager converts with the matrix as stored (six decimals per value).
    if (loadStored() != StoredCorrection::Loaded) return give(CorrectionOutcome::NotStored);
    return CorrectionOutcome::Stored;
}

void ReferenceSensorCorrection::start(std::function<void(std::function<void()>)> toMainThread,
                                      std::function<void()> whenDone) {
    // Ends any earlier job first; the new flags below belong to this job alone, so the earlier one
    // stays cancelled.
    cancel();
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_measuring->store(true);
    // The job holds its own references to both flags, so a callback still queued on the main
    // thread can test for cancellation without touching this object.
    m_worker.add([this, cancelled = m_cancelled, measuring = m_measuring, toMainThread = std::move(toMainThread),
                  whenDone = std::move(whenDone)](std::stop_token stop) {
        const CorrectionOutcome outcome = measure(stop);
        // Cleared before the hand-over, so the finished job no longer counts as measuring when
        // whenDone runs.
        measuring->store(false);
        platform::log::plain("Reference-sensor correction ended (%d)", static_cast<int>(outcome));
        // Failures other than cancellation still report completion; the flag is off by then, so
        // the caller can go on without a correction.
        if (outcome == CorrectionOutcome::Cancelled || cancelled->load() || !toMainThread) return;
        toMainThread([cancelled, whenDone] {
            // Tested again because cancel() may run on the GUI thread between the hand-over and
            // this call.
            if (!cancelled->load() && whenDone) whenDone();
        });
    });
}

void ReferenceSensorCorrection::cancel() {
    m_cancelled->store(true);
    m_worker.cancelAll();
    // A measurement that was dropped before it began never clears its own flag.
    m_measuring->store(false);
    // A job that is still winding down keeps the old flag, so its late store cannot clear the
    // progress of a measurement started afterwards.
    m_measuring = std::make_shared<std::atomic<bool>>(false);
}

}  // namespace app::prep
