#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace lab {

// Faults a test can inject into the virtual monitor. Counts say how many
// times the fault strikes; kAlways keeps it until cleared.
class MonitorFaults {
public:
    static constexpr int kAlways = -1;

    void refuseWrites(std::uint8_t opcode, int times = kAlways);
    void failReads(std::uint8_t opcode, int times = kAlways);
    // Block transfers and table reads.
    void failTransfers(int times = kAlways);
    // A monitor that stops answering fails everything until it answers again.
    void setAnswering(bool isAnswering);
    void clear();

    // Used by the monitor: true when the fault strikes now (and counts it).
    bool takeWriteRefusal(std::uint8_t opcode);
    bool takeReadFailure(std::uint8_t opcode);
    bool takeTransferFailure();
    bool isAnswering() const;

private:
    static bool take(int& remaining);

    mutable std::mutex m_mutex;
    std::map<std::uint8_t, int> m_writeRefusals;
    std::map<std::uint8_t, int> m_readFailures;
    int m_transferFailures = 0;
    bool m_bIsAnswering = true;
};

}  // namespace lab
