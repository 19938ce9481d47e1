#pragma once

#include <optional>
#include <string>

#include "platform/Value.h"
#include "tintor/ResultRecords.h"

namespace app::result {

// The entries of the engine's "CalibrationResult" array, read group by group:
// entries 0 to 24 when it holds 25, then 25-26 at 27, 27-28 at 29, 29 at 30 and
// 30 at 31. Missing groups stay 0. Entries 20 and 21 are clamped into 16 bits;
// entries 23 and 24 are copied as ASCII text, cut to fit their 256-character fields.
struct DecodedCalibrationResult {
    std::optional<CalibrationResultInfo> result;  // nothing: the array is malformed
    std::string error;                            // why, when malformed
};

// A number where a number belongs (a boolean counts as 0 or 1), a text where a
// text belongs; anything else, or a NaN where an integer belongs, makes the
// array malformed. A user info without the array gives an all-zero record.
DecodedCalibrationResult decodeCalibrationResult(const platform::UserInfo& userInfo);
DecodedCalibrationResult decodeCalibrationResultArray(const platform::Value::Array& entries);

}  // namespace app::result
