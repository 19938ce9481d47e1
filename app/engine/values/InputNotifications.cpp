/*
 * Each function wraps an integer code in a platform::Value, stores it under the object key paired
 * with its notification name and posts it to the default centre, with the code unchanged.
 */
#include "engine/values/InputNotifications.h"

#include "platform/NotificationCenter.h"

namespace app::values {

void postNotificationForArrowKey(std::int32_t arrowCode) {
    platform::NotificationCenter::defaultCenter().post(kArrowKeyPressedNotification,
                                                       {{kPressedArrowObjectKey, platform::Value(arrowCode)}});
}

void postNotificationForMouseEvent(std::int32_t eventCode) {
    platform::NotificationCenter::defaultCenter().post(kMouseKeyPressedNotification,
                                                       {{kMouseKeyObjectKey, platform::Value(eventCode)}});
}

}  // namespace app::values
