#pragma once

#include <optional>

#include "platform/Value.h"
#include "tintor/ResultRecords.h"

namespace app::validation {

// Rebuilds a validation result from the engine's flattened "ValidationResult"
// array: elements 0 to 37 always, the DICOM part (38 to 45), the HDR part
// (46 to 48) and element 49 each when the array holds all of it. Lists are copied up to their field's capacity,
// texts up to 255 bytes (a byte outside ASCII becomes '?'). Every element's
// kind and length is checked first: nothing when the array is malformed.
std::optional<ValidationResultInfo> decodeValidationResult(const platform::Value::Array& array);

}  // namespace app::validation
