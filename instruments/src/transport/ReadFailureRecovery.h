#pragma once

#include <functional>

// Failed reads (or writes) on a serial line, counted in a row. After more of
// them than allowed, the port is looked up again; a port that is gone ends the line.
namespace metrova::transport {

class ReadFailureRecovery {
public:
    // `isPortStillPresent` empty: the port is never looked up again.
    ReadFailureRecovery(int failuresBeforeLookup, std::function<bool()> isPortStillPresent);

    void recordSuccess() { m_failedReads = 0; }
    // Counts one failure; false once the port has disappeared.
    bool recordFailure();
    int failedReads() const { return m_failedReads; }

private:
    int m_failuresBeforeLookup;
    std::function<bool()> m_isPortStillPresent;
    int m_failedReads = 0;
};

}  // namespace metrova::transport
