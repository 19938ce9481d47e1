/*
 * Delivers notifications to observers in this process and exchanges them with other programs over
 * the session bus. A post is first converted to D-Bus values, then queued for the local observers,
 * then sent as a signal. Signals from other programs come in through the receiver, which passes
 * accepted ones to the same observers and refused ones to a second notification centre. The
 * receiver is also the context of the queued local deliveries, so its lifetime bounds both paths.
 */
#include "platform/qt/DistributedNotifications.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaObject>

#include "DbusValues.h"
#include "PostSignalReceiver.h"
#include "platform/Logger.h"
#include "platform/qt/QueuedHandOver.h"

namespace platform::qt {
namespace {

constexpr const char* kReasonKey = "reason";
constexpr const char* kDetailKey = "detail";

}  // namespace

struct DistributedNotifications::State {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Observers, called on the main thread.
    NotificationCenter observers;
    // Refusal observers by the refused notification's name, with the reason in the user info.
    NotificationCenter refusals;
    // Last: destroyed first, so queued deliveries die before the observers.
    std::unique_ptr<PostSignalReceiver> receiver;
};

DistributedNotifications::DistributedNotifications() : m_state(std::make_unique<State>()) {
    // The callbacks hold the addresses of the two centres, which stay put because State lives on
    // the heap and the receiver goes before them.
    NotificationCenter* observers = &m_state->observers;
    NotificationCenter* refusals = &m_state->refusals;
    m_state->receiver = std::make_unique<PostSignalReceiver>(
        m_state->bus, [observers](const Notification& notification) { observers->post(notification); },
        [refusals](const Refusal& refusal) {
            // A refusal crosses the centre as an ordinary notification, its reason cast to an
            // integer. addRefusalObserver turns it back, so the keys and value types on both sides
            // must change together.
            refusals->post(refusal.name, {{kReasonKey, Value(static_cast<std::int32_t>(refusal.reason))},
                                          {kDetailKey, Value(refusal.detail)}});
        });
}

DistributedNotifications::~DistributedNotifications() = default;

bool DistributedNotifications::isConnected() const {
    return m_state->receiver->isListening();
}

DistributedNotifications::ObserverId DistributedNotifications::addObserver(std::string name, Handler handler) {
    return m_state->observers.addObserver(std::move(name), std::move(handler));
}

void DistributedNotifications::removeObserver(ObserverId id) {
    m_state->observers.removeObserver(id);
}

DistributedNotifications::ObserverId DistributedNotifications::addRefusalObserver(std::string name,
                                                                                  RefusalHandler handler) {
    return m_state->refusals.addObserver(std::move(name), [handler = std::move(handler)](const Notification& note) {
        handler(Refusal{note.name, static_cast<Refusal::Reason>(note.userInfo.at(kReasonKey).toInteger()),
                        note.userInfo.at(kDetailKey).toString()});
    });
}

void DistributedNotifications::removeRefusalObserver(ObserverId id) {
    m_state->refusals.removeObserver(id);
}

// False has two meanings: a user info that cannot be converted reaches nobody, while a missing bus
// or failed send still leaves the local observers served. True says the signal was handed to the
// bus connection, not that another program received it.
bool DistributedNotifications::post(const Notification& notification) {
    std::string why;
    const auto userInfo = dbus_values::toMap(notification.userInfo, &why);
    if (!userInfo) {
        LV_LOG("notification \"%s\" not posted: %s", notification.name.c_str(), why.c_str());
        return false;
    }
    NotificationCenter* observers = &m_state->observers;
    // Queued before the bus is tried, so local observers hear the post even without one. The
    // notification is captured by value because the caller's object may be gone when the call
    // runs.
    postQueued(m_state->receiver.get(), [observers, notification] { observers->post(notification); });

    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kNotificationsPath),
                                                     QLatin1String(kNotificationsInterface), QLatin1String(kPostSignal));
    // These three arguments give the signature ssa{sv}, which the receiver compares exactly;
    // another order or type would be refused.
    signal << QString::fromStdString(notification.name) << QString::fromStdString(notification.object) << *userInfo;
    if (!m_state->bus.isConnected() || !m_state->bus.send(signal)) {
        LV_LOG("notification \"%s\" reached no other program: no session bus", notification.name.c_str());
        return false;
    }
    return true;
}

bool DistributedNotifications::post(std::string name, UserInfo userInfo, std::string object) {
    return post(Notification{std::move(name), std::move(userInfo), std::move(object)});
}

// This limits only what arrives over the bus, since local posts never pass the receiver's checks.
// A second call for the same notification name replaces the earlier bus name.
void DistributedNotifications::acceptOnlyFromOwnerOf(std::string name, std::string busName) {
    m_state->receiver->requireSenderOwning(std::move(name), std::move(busName));
}

}  // namespace platform::qt
