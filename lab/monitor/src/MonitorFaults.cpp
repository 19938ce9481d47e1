/*
 * Keeps the faults that a simulated monitor is told to show and hands them out one at a time. The
 * setters store how many times a fault is to occur, and the take methods ask whether it occurs now
 * and use up one occurrence. Setters and takers share the state under m_mutex, so they may run on
 * different threads.
 */
#include "lab/monitor/MonitorFaults.h"

namespace lab {

// A new count replaces the rest of the old one for this opcode and is not added to it; 0 ends the
// refusals.
void MonitorFaults::refuseWrites(std::uint8_t opcode, int times) {
    std::lock_guard lock(m_mutex);
    m_writeRefusals[opcode] = times;
}

void MonitorFaults::failReads(std::uint8_t opcode, int times) {
    std::lock_guard lock(m_mutex);
    m_readFailures[opcode] = times;
}

void MonitorFaults::failTransfers(int times) {
    std::lock_guard lock(m_mutex);
    m_transferFailures = times;
}

void MonitorFaults::failStores(int times) {
    std::lock_guard lock(m_mutex);
    m_storeFailures = times;
}

void MonitorFaults::keepControlMode(int times) {
    std::lock_guard lock(m_mutex);
    m_keptControlModes = times;
}

void MonitorFaults::ignoreCancel(int times) {
    std::lock_guard lock(m_mutex);
    m_ignoredCancels = times;
}

void MonitorFaults::corruptBlocks(int times) {
    std::lock_guard lock(m_mutex);
    m_blockCorruptions = times;
}

void MonitorFaults::refuseTransfer(platform::panelink::BlockTransfer transfer, int times) {
    std::lock_guard lock(m_mutex);
    m_transferRefusals[transfer] = times;
}

// Replaces codes that are still waiting; the new ones are handed out from first to last.
void MonitorFaults::scriptConnections(std::vector<int> codes) {
    std::lock_guard lock(m_mutex);
    m_connectionCodes.assign(codes.begin(), codes.end());
}

void MonitorFaults::setSupported(bool isSupported) {
    std::lock_guard lock(m_mutex);
    m_bIsSupported = isSupported;
}

void MonitorFaults::setAnswering(bool isAnswering) {
    std::lock_guard lock(m_mutex);
    m_bIsAnswering = isAnswering;
}

// One lock spans the whole reset, so no other thread sees some faults cleared and others still
// set.
void MonitorFaults::clear() {
    std::lock_guard lock(m_mutex);
    m_writeRefusals.clear();
    m_readFailures.clear();
    m_transferFailures = 0;
    m_transferRefusals.clear();
    m_connectionCodes.clear();
    // Both flags rest at true, unlike the counters, since a monitor without faults is supported
    // and answers.
    m_bIsSupported = true;
    m_storeFailures = 0;
    m_keptControlModes = 0;
    m_ignoredCancels = 0;
    m_blockCorruptions = 0;
    m_bIsAnswering = true;
}

// Does not lock, so the caller must hold m_mutex. A count of 2 gives true, true and then false.
bool MonitorFaults::take(int& remaining) {
    // Tested before the countdown so that kAlways is never used up.
    if (remaining == kAlways) return true;
    if (remaining <= 0) return false;
    --remaining;
    return true;
}

bool MonitorFaults::takeWriteRefusal(std::uint8_t opcode) {
    std::lock_guard lock(m_mutex);
    const auto found = m_writeRefusals.find(opcode);
    // Looking up with find keeps an opcode without a fault from gaining an entry, and take lowers
    // the count inside the map through the reference.
    return found != m_writeRefusals.end() && take(found->second);
}

bool MonitorFaults::takeReadFailure(std::uint8_t opcode) {
    std::lock_guard lock(m_mutex);
    const auto found = m_readFailures.find(opcode);
    return found != m_readFailures.end() && take(found->second);
}

bool MonitorFaults::takeTransferFailure() {
    std::lock_guard lock(m_mutex);
    return take(m_transferFailures);
}

bool MonitorFaults::takeTransferRefusal(platform::panelink::BlockTransfer transfer) {
    std::lock_guard lock(m_mutex);
    const auto found = m_transferRefusals.find(transfer);
    return found != m_transferRefusals.end() && take(found->second);
}

std::optional<int> MonitorFaults::takeConnectionCode() {
    std::lock_guard lock(m_mutex);
    if (m_connectionCodes.empty()) return std::nullopt;
    // Copied first, because pop_front destroys the element.
    const int code = m_connectionCodes.front();
    m_connectionCodes.pop_front();
    return code;
}

// A lasting state, not a count: asking does not change it.
bool MonitorFaults::isSupported() const {
    std::lock_guard lock(m_mutex);
    return m_bIsSupported;
}

bool MonitorFaults::takeStoreFailure() {
    std::lock_guard lock(m_mutex);
    return take(m_storeFailures);
}

bool MonitorFaults::takeKeptControlMode() {
    std::lock_guard lock(m_mutex);
    return take(m_keptControlModes);
}

bool MonitorFaults::takeIgnoredCancel() {
    std::lock_guard lock(m_mutex);
    return take(m_ignoredCancels);
}

bool MonitorFaults::takeBlockCorruption() {
    std::lock_guard lock(m_mutex);
    return take(m_blockCorruptions);
}

bool MonitorFaults::isAnswering() const {
    std::lock_guard lock(m_mutex);
    return m_bIsAnswering;
}

}  // namespace lab
