#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace helpers::tidewatch {

// Calls `changed` on the main thread whenever the system's wall clock is set
// (a timerfd on CLOCK_REALTIME with cancel-on-set). Without a timerfd it
// watches nothing and logs why.
class ClockChangeWatch {
public:
    explicit ClockChangeWatch(std::function<void()> changed);
    ~ClockChangeWatch();
    ClockChangeWatch(const ClockChangeWatch&) = delete;
    ClockChangeWatch& operator=(const ClockChangeWatch&) = delete;

    bool isWatching() const { return m_descriptor >= 0; }

private:
    bool arm();
    void onReadable();

    std::function<void()> m_changed;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace helpers::tidewatch
