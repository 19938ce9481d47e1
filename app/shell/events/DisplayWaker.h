#pragma once

#include <memory>

#include <QDBusConnection>

namespace app::events {

// Wakes the displays (sleep and lock handling).
class IDisplayWaker {
public:
    virtual ~IDisplayWaker() = default;
    virtual void wakeScreen() = 0;
};

// The desktop's screen saver is told of user activity (org.freedesktop.ScreenSaver
// SimulateUserActivity on `sessionBus`, without waiting for an answer); under X11
// the displays are also forced on through DPMS. A missing service or extension is
// skipped.
class DesktopDisplayWaker final : public IDisplayWaker {
public:
    explicit DesktopDisplayWaker(QDBusConnection sessionBus) : m_bus(std::move(sessionBus)) {}
    void wakeScreen() override;

private:
    QDBusConnection m_bus;
};

// Forces the X server's displays on through DPMS; false when there is no X
// display or no DPMS on it.
bool forceDisplaysOnX11();

}  // namespace app::events
