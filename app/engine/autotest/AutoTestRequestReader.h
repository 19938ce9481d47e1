#pragma once

#include <memory>
#include <string>

#include "autotest/AutoTestCompleteCalibrationData.h"
#include "platform/Value.h"

namespace app::autotest {

// A new request record with every key of the request set on the property of
// that name. Null, with the reason, when a key names no property or a value
// is not of its property's kind (see setProperty): no partial record results.
std::shared_ptr<AutoTestCompleteCalibrationData> getObjectFromdictionary(const platform::UserInfo& request,
                                                                         std::string* why = nullptr);

// The leading number of a text as a float (leading blanks skipped); 0 when it
// starts with no finite number ("nan", "inf" and overflowing numbers included).
float leadingFloat(const std::string& text);

}  // namespace app::autotest
