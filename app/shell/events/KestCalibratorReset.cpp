/*
 * Selects the calibrator of type 13 through the instrument port, once on a notification or
 * repeatedly after a reset. A reset releases the instrument, waits, and then lets attempt repeat
 * itself through timers until a selection succeeds or the tries run out. The generation number
 * ties each timer to its reset, and m_alive keeps a timer from touching a destroyed object.
 */
#include "shell/events/KestCalibratorReset.h"

#include <chrono>

#include "platform/Logger.h"

namespace app::events {
namespace {

using namespace std::chrono_literals;

// With these pauses the six attempts fall at about 0.2, 1.2, 2.2, 3.2, 4.2 and 5.2 seconds after
// the release, plus the time the selections take.
constexpr auto kReleasePause = 200ms;
constexpr auto kRetryPause = 1s;

}  // namespace

KestCalibratorReset::KestCalibratorReset(IInstrumentPort& instruments, platform::qt::MainThreadDispatcher& dispatcher,
                                         platform::NotificationCenter& center)
    : m_instruments(instruments), m_dispatcher(dispatcher), m_center(center) {
    // Posted by the main window on the main thread.
    m_observer = m_center.addObserver("NotificationInitKestCalibrator",
                                      [this](const platform::Notification&) { initKestCalibratorNotification(); });
}

KestCalibratorReset::~KestCalibratorReset() {
    m_center.removeObserver(m_observer);
    *m_alive = false;
}

void KestCalibratorReset::initKestCalibratorNotification() {
    const std::int32_t mode = m_instruments.activeMeasurementMode();
    if (m_instruments.hasActiveCalibrator()) return;
    // The result is not examined: the selection reports its own failure.
    m_instruments.setActiveCalibrator(kKestCalibratorType, mode, m_instruments.selectedCalibratorPortPath());
}

void KestCalibratorReset::resetKestCalibrator() {
    if (m_instruments.selectedCalibratorType() != kKestCalibratorType) return;
    // Raising the number ends an earlier reset: once a second reset has made m_generation 2, a
    // waiting attempt of generation 1 returns at its first line.
    const std::uint64_t generation = ++m_generation;
    m_instruments.unInitCalibrator();
    m_dispatcher.postAfter(kReleasePause, [this, generation, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto live = alive.lock(); live && *live) attempt(1, generation);
    });
}

void KestCalibratorReset::attempt(int number, std::uint64_t generation) {
    if (generation != m_generation) return;  // a newer reset took over
    // The selection is read again at each attempt, so a type, mode or port changed during the
    // waits is the one used.
    const int result = m_instruments.setActiveCalibrator(m_instruments.selectedCalibratorType(),
                                                         m_instruments.activeMeasurementMode(),
                                                         m_instruments.selectedCalibratorPortPath());
    if (result == 0) return;
    // A first failure is retried without a log line; at number 6 the failure is logged and no
    // further timer is set.
    if (number > 1) platform::log::plain("Maker calibrator selection attempt [%d] failed [%d]", number, result);
    if (number >= kAttempts) return;
    m_dispatcher.postAfter(kRetryPause, [this, number, generation, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto live = alive.lock(); live && *live) attempt(number + 1, generation);
    });
}

}  // namespace app::events
