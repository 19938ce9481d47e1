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
    // Calibration control: a store (0xE4 = 4) that reads back 5, a control
    // mode off (3) or a cancel (8) the monitor does not carry out.
    void failStores(int times = kAlways);
    void keepControlMode(int times = kAlways);
    void ignoreCancel(int times = kAlways);
    // Flips one bit in the middle of the next transfer data blocks in transit.
    void corruptBlocks(int times = 1);
    // A monitor that stops answering fails everything until it answers again.
    void setAnswering(bool isAnswering);
    void clear();

    // Used by the monitor: true when the fault strikes now (and counts it).
    bool takeWriteRefusal(std::uint8_t opcode);
    bool takeReadFailure(std::uint8_t opcode);
    bool takeTransferFailure();
    bool takeStoreFailure();
    bool takeKeptControlMode();
    bool takeIgnoredCancel();
    bool takeBlockCorruption();
    bool isAnswering() const;

private:
    static bool take(int& remaining);

    mutable std::mutex m_mutex;
    std::map<std::uint8_t, int> m_writeRefusals;
    std::map<std::uint8_t, int> m_readFailures;
    int m_transferFailures = 0;
    int m_storeFailures = 0;
    int m_keptControlModes = 0;
    int m_ignoredCancels = 0;
    int m_blockCorruptions = 0;
    bool m_bIsAnswering = true;
};

}  // namespace lab
