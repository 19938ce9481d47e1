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

}  // namespace app::autotest
