/*
 * Looks each key of a request up in the property table and lets setProperty check and store the
 * value. The first failure returns null, which drops the half-filled record along with its only
 * pointer.
 */
#include "autotest/AutoTestRequestReader.h"

#include "autotest/AutoTestProperties.h"

namespace app::autotest {

std::shared_ptr<AutoTestCompleteCalibrationData> getObjectFromdictionary(const platform::UserInfo& request,
                                                                         std::string* why) {
    auto record = std::make_shared<AutoTestCompleteCalibrationData>();
    // An empty request skips the loop and yields a record of defaults, so startAutoCalibration
    // refuses it beforehand.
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

}  // namespace app::autotest
