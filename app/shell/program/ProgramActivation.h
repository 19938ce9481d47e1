#pragma once

#include <functional>
#include <string>

#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

namespace app::program {

// Where the running program answers the desktop's activation of an
// application that runs already: org.freedesktop.Application at
// /org/lumivane/Lumivane, on the connection that owns the program's bus name.
inline constexpr const char* kActivationPath = "/org/lumivane/Lumivane";
inline constexpr const char* kActivationInterface = "org.freedesktop.Application";

// Activate(a{sv} platform_data) of that interface: it brings the main window
// up. Only programs of this user are answered. Main thread only.
class ProgramActivation final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ProgramActivation(std::function<void()> activate);
    ~ProgramActivation() override;
    ProgramActivation(const ProgramActivation&) = delete;
    ProgramActivation& operator=(const ProgramActivation&) = delete;

    // Serves the interface on the session bus; false without a bus, or when
    // the path is taken.
    bool listen();

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

private:
    bool isCallerOfThisUser() const;

    std::function<void()> m_activate;
    bool m_isListening = false;
};

// Asks the instance that owns `busName` to activate and waits for its answer
// (10 s at most): true once it answered; false, with the reason, without a
// session bus, without an answer in time, or on an error reply.
bool activateRunningInstance(const std::string& busName, std::string* why);

}  // namespace app::program
