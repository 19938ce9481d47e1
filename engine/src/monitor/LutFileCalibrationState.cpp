/*
 * Holds the entry command in an atomic pointer that starts as Kest_VEDU_InitCalibration and is
 * never null.
 */
#include "monitor/LutFileCalibrationState.h"

#include <atomic>

#include "monitor/CalibrationControl.h"
#include "monitor/Registers.h"

namespace tintor::monitor {
namespace {

std::int32_t calibrationStateNotAvailable() {
    return kMonitorSequenceFailed;
}

std::atomic<CalibrationStateEntry> currentEntry{&Kest_VEDU_InitCalibration};

}  // namespace

std::int32_t enterCalibrationStateForLutFile() {
    return currentEntry.load()();
}

CalibrationStateEntry setCalibrationStateEntry(CalibrationStateEntry entry) {
    // The swap is one atomic step, and the returned entry lets a caller restore the earlier
    // command.
    return currentEntry.exchange(entry != nullptr ? entry : &calibrationStateNotAvailable);
}

}  // namespace tintor::monitor
