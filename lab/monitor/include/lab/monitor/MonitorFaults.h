#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/panelink/PanelinkBackend.h"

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
    // Refuses only transfers of one kind (the others go through).
    void refuseTransfer(platform::panelink::BlockTransfer transfer, int times = 1);
    // The next connections answer these SDK codes in turn (0 connects); then connections succeed again.
    void scriptConnections(std::vector<int> codes);
    // A monitor the SDK connects to but does not support.
    void setSupported(bool isSupported);
    // A monitor that stops answering fails everything until it answers again.
    void setAnswering(bool isAnswering);
    void clear();

    // Used by the monitor: true when the fault strikes now (and counts it).
    bool takeWriteRefusal(std::uint8_t opcode);
    bool takeReadFailure(std::uint8_t opcode);
    bool takeTransferFailure();
    bool takeTransferRefusal(platform::panelink::BlockTransfer transfer);
    // The scripted code of the next connection; nothing once the script is used up.
    std::optional<int> takeConnectionCode();
    bool isSupported() const;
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
    std::map<platform::panelink::BlockTransfer, int> m_transferRefusals;
    std::deque<int> m_connectionCodes;
    bool m_bIsSupported = true;
    int m_storeFailures = 0;
    int m_keptControlModes = 0;
    int m_ignoredCancels = 0;
    int m_blockCorruptions = 0;
    bool m_bIsAnswering = true;
};

}  // namespace lab
