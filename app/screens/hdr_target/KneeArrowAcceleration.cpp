/*
 * Turns arrow-key codes into signed slider steps that grow while a key is held. A press returns
 * its step at once and starts a chain of ticks, each of which may raise the multiplier and then
 * schedules the next. A release resets the multiplier and breaks the chain.
 */
#include "screens/hdr_target/KneeArrowAcceleration.h"

#include <algorithm>
#include <chrono>

namespace app::hdrtarget {

namespace {
constexpr std::chrono::seconds kTickInterval{1};
constexpr double kBaseStep = 0.1;
}  // namespace

KneeArrowAcceleration::KneeArrowAcceleration(std::shared_ptr<platform::qt::DelayTimer> clock,
                                             std::function<bool()> isPreviewShown)
    : m_clock(std::move(clock)),
      m_isPreviewShown(std::move(isPreviewShown)),
      m_self(std::make_shared<KneeArrowAcceleration*>(this)) {}

KneeArrowAcceleration::~KneeArrowAcceleration() {
    stopTimer();
}

float KneeArrowAcceleration::handleArrowCode(std::int32_t code) {
    if (code == kLeftDown || code == kRightDown) {
        m_isArrowKeyDown = true;
        // After three raising ticks the multiplier is 4, so a left press gives -0.4. Further
        // presses while the timer runs start no second chain, which would raise the multiplier
        // twice as fast.
        const double step = m_acceleration * (code == kLeftDown ? -kBaseStep : kBaseStep);
        if (!m_timerRunning) {
            m_timerRunning = true;
            scheduleTick();
        }
        return static_cast<float>(step);
    }
    if (code == kLeftUp || code == kRightUp) {
        m_isArrowKeyDown = false;
        m_acceleration = 1;
        stopTimer();
    }
    return 0.0F;
}

void KneeArrowAcceleration::stopTimer() {
    m_timerRunning = false;
    // A callback still pending carries the old generation and is dropped, even if a new press has
    // set the running flag again.
    ++m_timerGeneration;
}

void KneeArrowAcceleration::scheduleTick() {
    if (!m_clock) return;
    const std::weak_ptr<KneeArrowAcceleration*> self = m_self;
    const std::uint64_t generation = m_timerGeneration;
    m_clock->start(kTickInterval, [self, generation] {
        const auto owner = self.lock();
        if (!owner || (*owner)->m_timerGeneration != generation || !(*owner)->m_timerRunning) return;
        (*owner)->tick();
    });
}

void KneeArrowAcceleration::tick() {
    if (m_isArrowKeyDown && m_isPreviewShown && m_isPreviewShown())
        m_acceleration = std::min(m_acceleration + 1, kMaximumAcceleration);
    scheduleTick();
}

}  // namespace app::hdrtarget
