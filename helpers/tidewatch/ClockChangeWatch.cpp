/*
 * Turns a jump of the system's wall clock into a callback. Setting the clock cancels a timer whose
 * deadline lies far in the future, which makes its descriptor readable, and the read then fails
 * with ECANCELED. That error alone leads to arming the timer again and calling back.
 */
#include "ClockChangeWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "platform/Logger.h"

namespace helpers::tidewatch {

ClockChangeWatch::ClockChangeWatch(std::function<void()> changed) : m_changed(std::move(changed)) {
    m_descriptor = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_descriptor < 0) {
        LV_LOG("clock changes are not watched: %s", std::strerror(errno));
        return;
    }
    if (!arm()) {
        ::close(m_descriptor);
        m_descriptor = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });
}

ClockChangeWatch::~ClockChangeWatch() {
    // The notifier goes first, so that it never monitors a closed descriptor.
    m_notifier.reset();
    if (m_descriptor >= 0) ::close(m_descriptor);
}

// A deadline that never comes: the timer only ever ends by a clock change.
bool ClockChangeWatch::arm() {
    itimerspec never{};
    // 2^40 seconds after 1970 is more than 34,000 years away.
    never.it_value.tv_sec = std::int64_t{1} << 40;
    if (::timerfd_settime(m_descriptor, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0) return true;
    LV_LOG("clock changes are not watched: %s", std::strerror(errno));
    return false;
}

void ClockChangeWatch::onReadable() {
    std::uint64_t expirations = 0;
    const auto count = ::read(m_descriptor, &expirations, sizeof expirations);
    if (count >= 0 || errno != ECANCELED) return;
    if (!arm()) {
        // Without a working timer the notifier is stopped, but this change is still reported
        // below.
        m_notifier->setEnabled(false);
    }
    m_changed();
}

}  // namespace helpers::tidewatch
