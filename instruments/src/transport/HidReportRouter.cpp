/*
 * Runs one reader thread over a HID transport and splits its input reports between a listener and
 * a bounded queue. The mutex guards the queue, the listener and the alive flag, and the condition
 * variable wakes waitForReport when a report is queued or the device fails. Replies nobody took
 * stay queued, so a caller that wants only the answer to its next write calls discardQueued first.
 */
#include "transport/HidReportRouter.h"

#include <system_error>

#include "platform/Logger.h"

namespace metrova::transport {
namespace {

constexpr auto kPollPeriod = std::chrono::milliseconds(50);
constexpr std::size_t kMostReportsKept = 64;

}  // namespace

HidReportRouter::HidReportRouter(std::unique_ptr<HidTransport> transport, std::size_t reportSize)
    : m_transport(std::move(transport)), m_reportSize(reportSize) {}

// The stop request is seen only between reads, so the join lasts until the read in progress
// returns.
HidReportRouter::~HidReportRouter() {
    m_readerThread.request_stop();
    if (m_readerThread.joinable()) m_readerThread.join();
}

bool HidReportRouter::start(std::string* error) {
    try {
        m_readerThread = std::jthread([this](std::stop_token stop) { readLoop(stop); });
        return true;
    } catch (const std::system_error& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

bool HidReportRouter::write(std::span<const std::uint8_t> report) {
    return isAlive() && m_transport->writeOutputReport(report);
}

void HidReportRouter::readLoop(std::stop_token stop) {
    Report buffer(m_reportSize);
    while (!stop.stop_requested()) {
        // The short limit brings the loop back to its stop check even when the device sends
        // nothing.
        const HidRead result = m_transport->readInputReport(buffer, kPollPeriod);
        if (result.status == HidRead::Status::Failed) {
            LV_LOG("HID device read failed; the device is gone");
            std::lock_guard lock(m_mutex);
            // Changed under the lock, so a waiter cannot test the flag, miss this change and sleep
            // on to its deadline.
            m_isAlive = false;
            m_changed.notify_all();
            return;
        }
        if (result.status != HidRead::Status::Report) continue;
        if (result.byteCount != m_reportSize) {
            LV_LOG("HID input report of %zu bytes dropped (%zu expected)", result.byteCount, m_reportSize);
            continue;
        }
        // Passes a copy, so the buffer keeps its full size for the next read.
        route(buffer);
    }
}

// The listener runs without the lock held, so that it may call back into the owner.
void HidReportRouter::route(Report report) {
    Listener listener;
    {
        std::lock_guard lock(m_mutex);
        if (!m_listener) {
            m_queue.push_back(std::move(report));
            // The oldest goes first: a 65th report pushes out the first.
            if (m_queue.size() > kMostReportsKept) m_queue.pop_front();
            m_changed.notify_all();
            return;
        }
        // Calling a copy lets setListener replace the member meanwhile; the old listener may
        // therefore still be running after setListener returns.
        listener = m_listener;
    }
    listener(report);
}

void HidReportRouter::discardQueued() {
    std::lock_guard lock(m_mutex);
    m_queue.clear();
}

std::optional<HidReportRouter::Report> HidReportRouter::waitForReport(platform::Clock::TimePoint deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [&] { return !m_queue.empty() || !m_isAlive; });
    // Reports queued before the device failed are still handed out; an empty result means the
    // deadline passed or the device is gone.
    if (m_queue.empty()) return std::nullopt;
    Report report = std::move(m_queue.front());
    m_queue.pop_front();
    return report;
}

void HidReportRouter::setListener(Listener listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

bool HidReportRouter::isAlive() const {
    std::lock_guard lock(m_mutex);
    return m_isAlive;
}

}  // namespace metrova::transport
