#include "platform/qt/DelayTimer.h"

#include <chrono>
#include <limits>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "platform/qt/QueuedHandOver.h"

namespace platform::qt {
namespace {

// Whole milliseconds, rounded up so a task never runs early; clamped to what a timer takes.
int timerMilliseconds(Clock::Duration delay) {
    const auto real = std::chrono::ceil<std::chrono::milliseconds>(Clock::scaled(delay)).count();
    if (real <= 0) return 0;
    if (real >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(real);
}

class PlatformDelayTimer final : public DelayTimer {
public:
    void start(Clock::Duration delay, std::function<void()> due) override {
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) return;
        const int milliseconds = timerMilliseconds(delay);
        // Timers belong to a thread: the main thread's is started from there.
        postQueued(application, [application, milliseconds, due = std::move(due)]() mutable {
            QTimer::singleShot(milliseconds, Qt::PreciseTimer, application, std::move(due));
        });
    }
};

}  // namespace

std::shared_ptr<DelayTimer> platformDelayTimer() {
    static const auto timer = std::make_shared<PlatformDelayTimer>();
    return timer;
}

}  // namespace platform::qt
