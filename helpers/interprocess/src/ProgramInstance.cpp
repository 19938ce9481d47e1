/*
 * Lets a program run once per session by owning a bus name, with a lock as the fallback. A claim
 * asks the bus first and turns to the lock only when that request fails, so a single claim takes
 * one or the other. The check for a running program makes a similar choice, by whether the bus is
 * connected.
 */
#include "helpers/ProgramInstance.h"

#include <QDBusConnection>

#include "helpers/InstanceLock.h"
#include "helpers/ProgramBusNames.h"
#include "platform/Logger.h"
#include "platform/qt/SessionBusNames.h"

namespace helpers {
namespace {

namespace bus_names = platform::qt::bus_names;

bool isSessionBusConnected() { return QDBusConnection::sessionBus().isConnected(); }

}  // namespace

InstanceClaim claimInstance(const std::string& busName, std::string* why) {
    switch (bus_names::request(busName)) {
    case bus_names::Request::Owned:
        return InstanceClaim::Owned;
    case bus_names::Request::OwnedByAnother:
        return InstanceClaim::OwnedByAnother;
    case bus_names::Request::Failed:
        break;
    }
    std::string lockWhy;
    switch (instance_lock::claim(busName, &lockWhy)) {
    case instance_lock::Claim::Held: {
        const auto folder = instance_lock::lockFolder();
        LV_LOG("no session bus: %s runs once through its lock in %s; no message of another program reaches it",
               busName.c_str(), folder ? folder->c_str() : "?");
        return InstanceClaim::Owned;
    }
    case instance_lock::Claim::HeldByAnother:
        return InstanceClaim::OwnedByAnother;
    case instance_lock::Claim::Unavailable:
        break;
    }
    // Reached only when both the bus request and the lock gave no answer; why may be null, and is
    // left untouched on the other outcomes.
    if (why) *why = "no session bus, and no lock: " + lockWhy;
    return InstanceClaim::Unavailable;
}

bool releaseInstance(const std::string& busName) {
    // The caller does not say which kind of claim it holds, so both are given up; true means at
    // least one was.
    bool released = instance_lock::release(busName);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.unregisterService(QString::fromStdString(busName))) released = true;
    return released;
}

bool isInstanceRunning(const std::string& busName) {
    if (isSessionBusConnected()) return bus_names::hasOwner(busName);
    return instance_lock::isHeld(busName);
}

InstanceClaim claimProgramInstance(std::string_view program) {
    std::string why;
    const InstanceClaim claim = claimInstance(busNameOf(program), &why);
    if (claim == InstanceClaim::OwnedByAnother) LV_LOG("%s runs already", std::string(program).c_str());
    if (claim == InstanceClaim::Unavailable) {
        LV_LOG("%s does not run: it cannot make sure it runs only once (%s)", std::string(program).c_str(), why.c_str());
    }
    return claim;
}

}  // namespace helpers
