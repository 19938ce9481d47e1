#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class QDBusConnection;

namespace app::values {

// Keeps the display awake during a run through the desktop's screen saver
// service (org.freedesktop.ScreenSaver on the session bus). It holds at most
// one inhibit: a second disable keeps the one it holds, enable releases it.
// Without the service the request is logged and skipped.
class DisplaySleepInhibitor {
public:
    // The process-wide inhibitor on the session bus.
    static DisplaySleepInhibitor& shared();

    // An inhibitor on the given bus connection (tests use a private bus).
    explicit DisplaySleepInhibitor(const QDBusConnection& bus);
    ~DisplaySleepInhibitor();
    DisplaySleepInhibitor(const DisplaySleepInhibitor&) = delete;
    DisplaySleepInhibitor& operator=(const DisplaySleepInhibitor&) = delete;

    // Whether the display is kept awake after the call.
    bool disableScreenSleep();
    // Whether an inhibit was held and is now released.
    bool enableScreenSleep();

    // The cookie of the inhibit held, if any.
    std::optional<std::uint32_t> heldCookie() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace app::values
