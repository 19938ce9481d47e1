#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/qt/DelayTimer.h"

// The arrow-key stepping of the knee sliders: a held arrow steps by 0.1 times
// a multiplier that a repeating 1-second timer raises by one, up to 10, while
// the preview shows. A release returns to 0.1; stopping the timer keeps the multiplier.
namespace app::hdrtarget {

class KneeArrowAcceleration {
public:
    // Arrow codes of the arrow-key notification.
    static constexpr std::int32_t kLeftDown = 1;
    static constexpr std::int32_t kRightDown = 2;
    static constexpr std::int32_t kLeftUp = 3;
    static constexpr std::int32_t kRightUp = 4;
    static constexpr int kMaximumAcceleration = 10;

    // `isPreviewShown` is asked at each tick; the timer runs on `clock`.
    KneeArrowAcceleration(std::shared_ptr<platform::qt::DelayTimer> clock, std::function<bool()> isPreviewShown);
    ~KneeArrowAcceleration();
    KneeArrowAcceleration(const KneeArrowAcceleration&) = delete;
    KneeArrowAcceleration& operator=(const KneeArrowAcceleration&) = delete;

    // The step a code asks for: ±0.1 × the multiplier for a press (which also
    // starts the timer when none runs), 0 for a release or another code.
    float handleArrowCode(std::int32_t code);
    // Stops the timer; the key state and the multiplier stay.
    void stopTimer();

    bool isArrowKeyDown() const { return m_isArrowKeyDown; }
    int acceleration() const { return m_acceleration; }
    bool isTimerRunning() const { return m_timerRunning; }

private:
    void scheduleTick();
    void tick();

    std::shared_ptr<platform::qt::DelayTimer> m_clock;
    std::function<bool()> m_isPreviewShown;
    // Timer callbacks hold this weakly, so one that fires after the owner is gone does nothing.
    std::shared_ptr<KneeArrowAcceleration*> m_self;
    bool m_isArrowKeyDown = false;
    int m_acceleration = 1;
    bool m_timerRunning = false;
    std::uint64_t m_timerGeneration = 0;
};

}  // namespace app::hdrtarget
