#pragma once

#include "platform/Value.h"
#include "tintor/ResultRecords.h"

namespace lumivane::manager {

// The user-info arrays of the run reports, element by element in the order the
// run screens and the outside observers read them.

// "CalibrationResult": 31 values.
platform::Value::Array calibrationResultPayload(const CalibrationResultInfo& result);
// "ValidationResult": 50 values, the patch list always 141 entries.
platform::Value::Array validationResultPayload(const ValidationResultInfo& result);

}  // namespace lumivane::manager
