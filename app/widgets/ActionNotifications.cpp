/*
 * Posts control actions as named in-process notifications. The public functions build the user
 * info from strings or an event code and pass it to one helper, which describes the sender and
 * posts to the default centre. The sender travels as a string, not a pointer, so two unnamed
 * controls of the same class post the same object.
 */
#include "widgets/ActionNotifications.h"

#include <string>

#include <QMetaObject>
#include <QObject>

#include "platform/NotificationCenter.h"

namespace app::widgets {
namespace {

// The sender as the notification's object: its object name, else its class.
std::string senderIdentification(const QObject& sender) {
    const QString name = sender.objectName();
    return name.isEmpty() ? std::string(sender.metaObject()->className()) : name.toStdString();
}

void post(std::string_view name, const QObject* sender, platform::UserInfo userInfo) {
    // A null sender gives an empty object string; the mouse event post relies on this.
    platform::NotificationCenter::defaultCenter().post(platform::Notification{
        std::string(name), std::move(userInfo), sender ? senderIdentification(*sender) : std::string()});
}

}  // namespace

void postButtonAction(std::string_view notificationName, const QObject& sender, const QString& title,
                      const std::optional<QString>& identifier) {
    platform::UserInfo userInfo{{std::string(notification::kButtonNameKey), title.toStdString()}};
    // Without an identifier the key is absent, not empty, so a reader has to test for it.
    if (identifier) userInfo.emplace(std::string(notification::kButtonIdKey), identifier->toStdString());
    post(notificationName, &sender, std::move(userInfo));
}

void postPopUpButtonAction(const QObject& sender, const QString& title, const QString& tag) {
    post(notification::kCustomPopUpButtonAction, &sender,
         {{std::string(notification::kButtonNameKey), title.toStdString()},
          {std::string(notification::kButtonTagKey), tag.toStdString()}});
}

void postNotificationForMouseEvent(std::int64_t code) {
    post(notification::kMouseKeyPressed, nullptr, {{std::string(notification::kMouseKeyObjectKey), code}});
}

}  // namespace app::widgets
