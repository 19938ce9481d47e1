/*
 * Tolerates a run of failures before asking whether the port exists.
 */
#include "transport/ReadFailureRecovery.h"

namespace metrova::transport {

ReadFailureRecovery::ReadFailureRecovery(int failuresBeforeLookup, std::function<bool()> isPortStillPresent)
    : m_failuresBeforeLookup(failuresBeforeLookup), m_isPortStillPresent(std::move(isPortStillPresent)) {}

bool ReadFailureRecovery::recordFailure() {
    ++m_failedReads;
    // With a limit of 5, failures 1 to 5 pass unasked; the sixth asks.
    if (m_failedReads <= m_failuresBeforeLookup || !m_isPortStillPresent) return true;
    return m_isPortStillPresent();
}

}  // namespace metrova::transport
