/*
 * Lets a second start of the program hand over to the instance that already runs. That instance
 * registers an object on the session bus, and an incoming Activate call is checked for its user
 * before the callback runs. The second one makes that call through activateRunningInstance and
 * blocks for the answer.
 */
#include "shell/program/ProgramActivation.h"

#include <utility>

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "platform/Logger.h"

namespace app::program {
namespace {

constexpr int kAnswerLimitMilliseconds = 10000;

}  // namespace

ProgramActivation::ProgramActivation(std::function<void()> activate) : m_activate(std::move(activate)) {}

ProgramActivation::~ProgramActivation() {
    // Only after a successful listen(): unregistering goes by path alone and would also remove
    // another object's registration there.
    if (m_isListening) QDBusConnection::sessionBus().unregisterObject(QLatin1String(kActivationPath));
}

bool ProgramActivation::listen() {
    if (m_isListening) return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    m_isListening = bus.registerObject(QLatin1String(kActivationPath), this, QDBusConnection::ExportScriptableSlots);
    if (!m_isListening) LV_LOG("the program's activation is not served: %s is taken", kActivationPath);
    return m_isListening;
}

bool ProgramActivation::isCallerOfThisUser() const {
    QDBusConnectionInterface* bus = connection().interface();
    if (bus == nullptr) return false;
    // For an incoming call, message().service() is the sender's bus name. The bus daemon reports
    // its user id, so the caller cannot state its own; a failed lookup counts as a refusal.
    const QDBusReply<uint> user = bus->serviceUid(message().service());
    return user.isValid() && user.value() == ::getuid();
}

void ProgramActivation::Activate(const QVariantMap&) {
    // A direct call from within the process has no D-Bus message to check and passes.
    if (calledFromDBus() && !isCallerOfThisUser()) {
        LV_LOG("activation from %s refused: not a program of this user", message().service().toStdString().c_str());
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not a program of this user"));
        return;
    }
    platform::log::plain("Lumivane: activated; the main window comes up");
    // Qt sends the reply after this returns, so a slow callback uses up the caller's 10 s.
    if (m_activate) m_activate();
}

bool activateRunningInstance(const std::string& busName, std::string* why) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (why) *why = "no session bus";
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(busName), QLatin1String(kActivationPath),
                                                       QLatin1String(kActivationInterface), QStringLiteral("Activate"));
    call << QVariantMap();
    const QDBusMessage answer = bus.call(call, QDBus::Block, kAnswerLimitMilliseconds);
    // A timeout also arrives as an error message, so it ends below with its name and text in
    // `why`.
    if (answer.type() == QDBusMessage::ReplyMessage) return true;
    if (why) *why = answer.errorName().toStdString() + ": " + answer.errorMessage().toStdString();
    return false;
}

}  // namespace app::program
