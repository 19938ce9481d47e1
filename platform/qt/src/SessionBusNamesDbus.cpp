/*
 * Claims and looks up well-known names on the session bus, so that programs can find out whether
 * another one already holds a name. Both calls use the process's shared session connection, which
 * is what owns a claimed name, and both wait for the bus to reply.
 */
#include "platform/qt/SessionBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QString>

#include "platform/Logger.h"

namespace platform::qt::bus_names {

// The program name is appended unchanged: "helper" gives "org.lumivane.helper".
std::string forHelper(std::string_view program) {
    return "org.lumivane." + std::string(program);
}

Request request(const std::string& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (busInterface == nullptr) {
        LV_LOG("bus name %s not requested: no session bus", name.c_str());
        return Request::Failed;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = busInterface->registerService(
        QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        LV_LOG("bus name %s not requested: %s", name.c_str(), reply.error().message().toStdString().c_str());
        return Request::Failed;
    }
    // Queueing was declined, so a valid reply other than ServiceRegistered means that another
    // connection keeps the name.
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Request::Owned : Request::OwnedByAnother;
}

// False also covers a missing bus and a failed question. The answer may be outdated once it
// returns, so a caller that wants the name must go by the result of request.
bool hasOwner(const std::string& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (busInterface == nullptr) return false;
    const QDBusReply<bool> reply = busInterface->isServiceRegistered(QString::fromStdString(name));
    return reply.isValid() && reply.value();
}

}  // namespace platform::qt::bus_names
