#pragma once

#include <cstdint>
#include <memory>

#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"
#include "shell/events/EventPorts.h"

namespace app::events {

// Selects the maker's own calibrator (instrument type 13) again: on the main
// window's request when no instrument is active, and after a profile save or
// a validation, when the run has released it. The waits between attempts are
// timers on the main thread, never a sleep there.
class KestCalibratorReset {
public:
    static constexpr std::int32_t kKestCalibratorType = 13;
    static constexpr int kAttempts = 6;

    // Follows "NotificationInitKestCalibrator" on `center`.
    KestCalibratorReset(IInstrumentPort& instruments, platform::qt::MainThreadDispatcher& dispatcher,
                        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter());
    ~KestCalibratorReset();
    KestCalibratorReset(const KestCalibratorReset&) = delete;
    KestCalibratorReset& operator=(const KestCalibratorReset&) = delete;

    // Unselects the maker's calibrator and selects it again, in up to 6 attempts.
    // Nothing happens for another selected instrument type. A new reset
    // replaces one under way.
    void resetKestCalibrator();
    // Selects the maker's calibrator when no instrument is active.
    void initKestCalibratorNotification();

private:
    void attempt(int number, std::uint64_t generation);

    IInstrumentPort& m_instruments;
    platform::qt::MainThreadDispatcher& m_dispatcher;
    platform::NotificationCenter& m_center;
    platform::NotificationCenter::ObserverId m_observer = 0;
    std::uint64_t m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace app::events
