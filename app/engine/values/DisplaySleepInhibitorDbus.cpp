/*
 * Holds a screen saver inhibit by its cookie. disableScreenSleep asks the service for a cookie and
 * stores it; enableScreenSleep takes the cookie out and sends it back. The stored cookie is the
 * only record that an inhibit is held, and one mutex covers it together with the bus calls, so two
 * threads cannot both request one.
 */
#include "engine/values/DisplaySleepInhibitor.h"

#include <mutex>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/Logger.h"

namespace app::values {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kReplyTimeoutMilliseconds = 5000;

}  // namespace

// The helpers do not lock; disableScreenSleep and enableScreenSleep call them with the mutex
// already held, and it is not recursive.
struct DisplaySleepInhibitor::State {
    explicit State(const QDBusConnection& connection) : bus(connection) {}
    mutable std::mutex mutex;
    QDBusConnection bus;
    std::optional<std::uint32_t> cookie;

    bool isServiceRunning() const {
        // The interface pointer can be null without a connection, hence the test before asking for
        // the service name.
        QDBusConnectionInterface* names = bus.interface();
        return bus.isConnected() && names != nullptr && names->isServiceRegistered(kService).value();
    }

    QDBusMessage call(const QString& method, const QList<QVariant>& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        message.setArguments(arguments);
        // Blocks the calling thread for up to five seconds, and other users of this inhibitor wait
        // on the mutex meanwhile.
        return bus.call(message, QDBus::Block, kReplyTimeoutMilliseconds);
    }
};

DisplaySleepInhibitor& DisplaySleepInhibitor::shared() {
    static DisplaySleepInhibitor inhibitor(QDBusConnection::sessionBus());
    return inhibitor;
}

DisplaySleepInhibitor::DisplaySleepInhibitor(const QDBusConnection& bus) : m_state(std::make_unique<State>(bus)) {}

// Defined here because unique_ptr needs the complete State to delete it.
DisplaySleepInhibitor::~DisplaySleepInhibitor() = default;

bool DisplaySleepInhibitor::disableScreenSleep() {
    std::lock_guard lock(m_state->mutex);
    if (m_state->cookie) return true;
    if (!m_state->isServiceRunning()) {
        LV_LOG("No screen saver service on the session bus; display sleep stays allowed");
        return false;
    }
    const QDBusMessage reply = m_state->call(QStringLiteral("Inhibit"),
                                             {QStringLiteral("Lumivane"), QStringLiteral("Calibration")});
    // Only a reply with exactly one unsigned 32-bit value counts as a cookie; otherwise nothing is
    // stored and a later call can try again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments().front().metaType().id() != QMetaType::UInt) {
        LV_LOG("Display sleep inhibit failed: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    m_state->cookie = reply.arguments().front().toUInt();
    return true;
}

bool DisplaySleepInhibitor::enableScreenSleep() {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->cookie) return false;
    const std::uint32_t cookie = *m_state->cookie;
    // A failed release is not retried: the service drops the inhibits of a
    // client that leaves the bus.
    m_state->cookie.reset();
    // The cookie goes out as an unsigned value, the D-Bus type in which Inhibit returned it.
    const QDBusMessage reply = m_state->call(QStringLiteral("UnInhibit"), {QVariant::fromValue(cookie)});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        LV_LOG("Display sleep release failed: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    return true;
}

std::optional<std::uint32_t> DisplaySleepInhibitor::heldCookie() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->cookie;
}

}  // namespace app::values
