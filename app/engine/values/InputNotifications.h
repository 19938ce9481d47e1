#pragma once

#include <cstdint>

// Key and mouse events the screens follow, posted on the in-process
// notification centre.
namespace app::values {

inline constexpr const char* kArrowKeyPressedNotification = "ARROW_KEY_PRESSED_NOTIFICATION";
inline constexpr const char* kPressedArrowObjectKey = "PRESSED_ARROW_OBJECT_KEY";
inline constexpr const char* kMouseKeyPressedNotification = "MOUSE_KEY_PRESSED_NOTIFICATION";
inline constexpr const char* kMouseKeyObjectKey = "MOUSE_KEY_OBJECT_KEY";

// Arrow codes: 1 left and 2 right seen outside the program, 3 and 4 inside it.
void postNotificationForArrowKey(std::int32_t arrowCode);
// Event code 0: a mouse-down.
void postNotificationForMouseEvent(std::int32_t eventCode);

}  // namespace app::values
