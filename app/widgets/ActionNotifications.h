#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>

class QObject;

namespace app::widgets {

// Names and user-info keys of the in-process notifications the controls post.
namespace notification {
inline constexpr std::string_view kCustomButtonAction = "kCustomButtonActionNotification";
inline constexpr std::string_view kCustomTabButtonAction = "kCustomTabButtonActionNotification";
inline constexpr std::string_view kCustomImageButtonAction = "kCustomImageButtonActionNotification";
inline constexpr std::string_view kCustomCheckImageButtonAction = "kCustomCheckImageButtonActionNotification";
inline constexpr std::string_view kCustomPopUpButtonAction = "kCustomPopUpButtonActionNotification";
inline constexpr std::string_view kMouseKeyPressed = "MOUSE_KEY_PRESSED_NOTIFICATION";

inline constexpr std::string_view kButtonNameKey = "BUTTON_NAME";
inline constexpr std::string_view kButtonIdKey = "BUTTON_ID";
inline constexpr std::string_view kButtonTagKey = "BUTTON_TAG";
inline constexpr std::string_view kMouseKeyObjectKey = "MOUSE_KEY_OBJECT_KEY";

// The event code the pop-up button sends when it is pressed.
inline constexpr std::int64_t kPopUpPressedCode = 0;
}  // namespace notification

// Posts a button's action notification with the control as object: "BUTTON_NAME"
// is the title, "BUTTON_ID" the control's identifier (left out when it has none).
void postButtonAction(std::string_view notificationName, const QObject& sender, const QString& title,
                      const std::optional<QString>& identifier);

// The pop-up button's action notification: its title and "BUTTON_TAG" (its identifier).
void postPopUpButtonAction(const QObject& sender, const QString& title, const QString& tag);

// "MOUSE_KEY_PRESSED_NOTIFICATION" with no object and the code under "MOUSE_KEY_OBJECT_KEY".
void postNotificationForMouseEvent(std::int64_t code);

}  // namespace app::widgets
