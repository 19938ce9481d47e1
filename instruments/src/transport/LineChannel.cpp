#include "transport/LineChannel.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/devices/SerialLine.h"

namespace metrova::transport {

using platform::devices::SerialReadResult;

LineChannel::LineChannel(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options)
    : m_line(std::move(line)), m_options(std::move(options)) {}

LineChannel::~LineChannel() {
    stop();
}

bool LineChannel::start(std::string* error) {
    try {
        m_receiveThread = std::jthread([this](std::stop_token stop) { receiveLoop(stop); });
        return true;
    } catch (const std::system_error& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

void LineChannel::stop() {
    if (m_receiveThread.get_id() == std::this_thread::get_id()) {
        m_line->close();
        return;
    }
    m_receiveThread.request_stop();
    m_line->close();  // wakes a read in progress
    if (m_receiveThread.joinable()) m_receiveThread.join();
    markClosed();
}

bool LineChannel::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_isOpen;
}

void LineChannel::receiveLoop(std::stop_token stop) {
    std::array<char, 4096> buffer{};
    int failedReads = 0;
    while (!stop.stop_requested() && m_line->isOpen()) {
        const SerialReadResult result = m_line->read(buffer, m_options.readLimit);
        if (result.status == SerialReadResult::Status::Interrupted) break;
        if (result.status == SerialReadResult::Status::Data) {
            failedReads = 0;
            takeBytes(std::string_view(buffer.data(), result.byteCount));
        } else if (result.status == SerialReadResult::Status::Failed && !handleFailedRead(failedReads, stop)) {
            break;
        }
    }
    markClosed();
}

// Counts a failed read; after too many in a row, asks whether the port is
// still there and closes the line when it is gone. False ends the loop.
bool LineChannel::handleFailedRead(int& failedReads, std::stop_token stop) {
    ++failedReads;
    platform::log::plain("\nFailed to read Data From Serial Port\n");
    if (failedReads > m_options.failedReadsBeforeLookup && m_options.isPortStillPresent &&
        !m_options.isPortStillPresent()) {
        m_line->close();
        if (m_options.onPortGone) m_options.onPortGone();
        return false;  // the loop's end marks the channel closed
    }
    return platform::Clock::sleepFor(m_options.failedReadPause, stop);
}

// A reply is complete when a chunk ends with the terminator; the bytes
// gathered so far may hold several replies, one per terminator.
void LineChannel::takeBytes(std::string_view chunk) {
    std::string complete;
    {
        std::lock_guard lock(m_mutex);
        m_accumulated.append(chunk);
        if (chunk.back() != m_options.terminator) return;
        complete.swap(m_accumulated);
    }
    std::size_t start = 0;
    while (start < complete.size()) {
        const std::size_t end = complete.find(m_options.terminator, start);
        if (end == std::string::npos) break;
        std::string reply = complete.substr(start, end - start);
        std::erase(reply, '\n');
        start = end + 1;
        platform::log::plain("%s", reply.c_str());
        if (!reply.empty()) deliver(std::move(reply));
    }
}

void LineChannel::deliver(std::string reply) {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) return;  // nobody sent a line for it
    const Pending answered = m_pending.front();
    m_pending.pop_front();
    if (answered.keepsReply) m_replies[answered.ticket] = std::move(reply);
    m_changed.notify_all();
}

void LineChannel::markClosed() {
    std::lock_guard lock(m_mutex);
    m_isOpen = false;
    m_changed.notify_all();
}

std::optional<LineChannel::Ticket> LineChannel::enqueueAndWrite(std::string_view line, bool keepsReply) {
    Ticket ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_isOpen) return std::nullopt;
        ticket = m_nextTicket++;
        m_pending.push_back({ticket, keepsReply});
    }
    if (m_line->write(line)) return ticket;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_pending, [ticket](const Pending& pending) { return pending.ticket == ticket; });
    return std::nullopt;
}

bool LineChannel::send(std::string_view line) {
    return enqueueAndWrite(line, false).has_value();
}

std::optional<LineChannel::Ticket> LineChannel::sendForReply(std::string_view line) {
    return enqueueAndWrite(line, true);
}

Reply LineChannel::waitForReply(Ticket ticket, std::chrono::nanoseconds limit) {
    std::unique_lock lock(m_mutex);
    const auto deadline = platform::Clock::now() + platform::Clock::scaledReplyWait(limit);
    m_changed.wait_until(lock, deadline, [&] { return m_replies.contains(ticket) || !m_isOpen; });
    if (const auto found = m_replies.find(ticket); found != m_replies.end()) {
        Reply reply{ReplyOutcome::Received, std::move(found->second)};
        m_replies.erase(found);
        return reply;
    }
    // A late reply still belongs to this line: it is consumed in order, then dropped.
    for (Pending& pending : m_pending) {
        if (pending.ticket == ticket) pending.keepsReply = false;
    }
    return {m_isOpen ? ReplyOutcome::TimedOut : ReplyOutcome::LineClosed, {}};
}

void LineChannel::resynchronise() {
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_replies.clear();
        m_accumulated.clear();
    }
    m_line->discardInput();
}

Reply LineChannel::request(std::string_view line, std::chrono::nanoseconds limit) {
    {
        std::unique_lock lock(m_mutex);
        const auto deadline = platform::Clock::now() + platform::Clock::scaledReplyWait(limit);
        const bool quiet = m_changed.wait_until(lock, deadline, [&] { return m_pending.empty() || !m_isOpen; });
        if (!m_isOpen) return {ReplyOutcome::LineClosed, {}};
        lock.unlock();
        if (!quiet) resynchronise();
    }
    const std::optional<Ticket> ticket = sendForReply(line);
    if (!ticket) return {isOpen() ? ReplyOutcome::WriteFailed : ReplyOutcome::LineClosed, {}};
    return waitForReply(*ticket, limit);
}

}  // namespace metrova::transport
