#pragma once

#include <cstdint>

#include "tintor/StatusCodes.h"
#include "tintor/TintorExport.h"

// Steps every run body starts with, and the way a run that cannot go on ends.
namespace tintor {

// Re-initialises the maker's calibrator and lets the instrument calibrate itself,
// with the waits the instruments need after each.
void prepareInstrumentForRun();

// Clears the brightness-check flags the measurement code reads.
void clearBrightnessCheckFlags();

// Ends the run: the maker's calibrator is released, `status` sent as the final
// status, the engine released.
void endRun(T_ERROR_MCC status);
// The same with `status` sent before the calibrator is released.
void endRunReportingFirst(T_ERROR_MCC status);

// What a run reports for the outcome of its sensor-position check.
struct PositionCheckStatuses {
    T_ERROR_MCC offScreen;          // final status when the sensor is not on the screen
    T_ERROR_MCC confirmed;          // status when it is, and the run goes on
    bool recoverWhenOffScreen;      // the monitor's error recovery runs before the run ends
};

// The in-run sensor-position check. True when the sensor is on the screen
// (`confirmed` sent). Otherwise the run has ended: after a failed measurement
// with MCC_POSITION_MEASUREMENT_FAILED, sent before the calibrator is
// released; off the screen with `offScreen`, sent after it.
bool confirmSensorPosition(const PositionCheckStatuses& statuses);

}  // namespace tintor

namespace tintor {
// Shows white for the panel-frequency measurement of the instruments that need it.
extern "C" TINTOR_EXPORT std::int32_t funcGetPanelFrequency();
}  // namespace tintor
