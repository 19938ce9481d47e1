#include "autotest/AutoTestRequestReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "autotest/AutoTestProperties.h"

namespace app::autotest {

std::shared_ptr<AutoTestCompleteCalibrationData> getObjectFromdictionary(const platform::UserInfo& request,
                                                                         std::string* why) {
    auto record = std::make_shared<AutoTestCompleteCalibrationData>();
    for (const auto& [key, value] : request) {
        const PropertyInfo* property = findAutoTestProperty(key);
        if (property == nullptr) {
            if (why) *why = "\"" + key + "\" names no property";
            return nullptr;
        }
        std::string reason;
        if (!setProperty(*record, *property, value, &reason)) {
            if (why) *why = "\"" + key + "\": " + reason;
            return nullptr;
        }
    }
    return record;
}

float leadingFloat(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t' || *begin == '\n')) ++begin;
    if (begin != end && *begin == '+') ++begin;
    float value = 0.0F;
    const auto result = std::from_chars(begin, end, value);
    // "nan", "inf" and "infinity" are no gamma.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0F;
    return value;
}

}  // namespace app::autotest
