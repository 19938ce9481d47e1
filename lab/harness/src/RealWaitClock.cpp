/*
 * Sums the positive durations given to its observer in an atomic total, which the callback co-owns
 * and elapsed() reads at any time.
 */
#include "lab/harness/RealWaitClock.h"

namespace lab {

RealWaitClock::RealWaitClock()
    : m_total(std::make_shared<std::atomic<platform::Clock::Duration::rep>>(0)),
      m_observer([total = m_total](platform::Clock::Duration nominal) {
          if (nominal > platform::Clock::Duration::zero()) total->fetch_add(nominal.count());
      }) {}

platform::Clock::Duration RealWaitClock::elapsed() const { return platform::Clock::Duration(m_total->load()); }

}  // namespace lab
