#pragma once

#include "tintor/ResultRecords.h"
#include "tintor/StatusCodes.h"

namespace lumivane::manager {

// Where the engine's run reports go: statuses, results and the ends of runs
// (callback slots 14, 15, 17, 20 and 21). Called on the engine's run thread.
class IRunReports {
public:
    virtual ~IRunReports() = default;
    virtual void onStatus(T_ERROR_MCC code) = 0;
    virtual void onCalibrationResult(const CalibrationResultInfo& result) = 0;
    virtual void onValidationResult(const ValidationResultInfo& result) = 0;
    // A run's end; the answer goes back to the engine.
    virtual int onCalibrationComplete() = 0;
    virtual int onValidationComplete() = 0;
};

}  // namespace lumivane::manager
