#pragma once

#include <functional>

#include <QObject>

namespace helpers::tidewatch {

// Calls `woke` when the computer has woken from sleep: logind's
// PrepareForSleep(false) on the system bus. Without a reachable system bus it
// watches nothing.
class WakeWatch : public QObject {
    Q_OBJECT
public:
    explicit WakeWatch(std::function<void()> woke);

    bool isWatching() const { return m_isWatching; }

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);

private:
    std::function<void()> m_woke;
    bool m_isWatching = false;
};

}  // namespace helpers::tidewatch
