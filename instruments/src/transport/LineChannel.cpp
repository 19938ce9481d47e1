/*
 * Pairs reply lines with sent lines by order alone. Sending queues a pending entry under a new
 * ticket; deliver, on the receive thread, pops the oldest entry and files the reply under its
 * ticket if someone wants it, and waitForReply takes it out. One mutex guards entries, replies and
 * the open flag, and the condition variable signals a change to any of them.
 */
#include "transport/LineChannel.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/devices/SerialLine.h"

namespace metrova::transport {

LineChannel::LineChannel(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options)
    : m_receiver(std::move(line), std::move(options),
                 {[this](FramedLine framed) { deliver(std::move(framed)); }, [this] { markClosed(); }}) {}

LineChannel::~LineChannel() {
    stop();
}

bool LineChannel::start(std::string* error) {
    return m_receiver.start(error);
}

void LineChannel::stop() {
    m_receiver.stop();
}

bool LineChannel::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_isOpen;
}

void LineChannel::deliver(FramedLine line) {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty()) return;  // nobody sent a line for it
    const Pending answered = m_pending.front();
    m_pending.pop_front();
    if (answered.keepsReply) {
        m_replies[answered.ticket] =
            line.tooLong ? Reply{ReplyOutcome::TooLong, {}} : Reply{ReplyOutcome::Received, std::move(line.text)};
    }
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
        // Queued before the write, because the reply can arrive before write returns and deliver
        // drops a line that has no entry.
        m_pending.push_back({ticket, keepsReply});
    }
    if (m_receiver.write(line)) return ticket;
    std::lock_guard lock(m_mutex);
    // Looked up by ticket, as another thread may have queued a line behind this one since the lock
    // was released.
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
        Reply reply = std::move(found->second);
        // A reply can be taken once; a second wait on the same ticket finds nothing.
        m_replies.erase(found);
        return reply;
    }
    // A late reply still belongs to this line: it is consumed in order, then dropped.
    for (Pending& pending : m_pending) {
        // The entry stays queued. If tickets 7 and 8 are out and 7 times out, its late line still
        // pops entry 7 and is dropped, and the next line goes to 8.
        if (pending.ticket == ticket) pending.keepsReply = false;
    }
    return {m_isOpen ? ReplyOutcome::TimedOut : ReplyOutcome::LineClosed, {}};
}

void LineChannel::resynchronise() {
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_replies.clear();
    }
    m_receiver.discardInput();
}

// The limit applies twice, first to earlier lines and then to this reply, so a call may take about
// double the scaled limit.
Reply LineChannel::request(std::string_view line, std::chrono::nanoseconds limit) {
    {
        std::unique_lock lock(m_mutex);
        const auto deadline = platform::Clock::now() + platform::Clock::scaledReplyWait(limit);
        const bool quiet = m_changed.wait_until(lock, deadline, [&] { return m_pending.empty() || !m_isOpen; });
        if (!m_isOpen) return {ReplyOutcome::LineClosed, {}};
        // Both resynchronise and sendForReply take this mutex, which is not recursive.
        lock.unlock();
        if (!quiet) resynchronise();
    }
    const std::optional<Ticket> ticket = sendForReply(line);
    if (!ticket) return {isOpen() ? ReplyOutcome::WriteFailed : ReplyOutcome::LineClosed, {}};
    return waitForReply(*ticket, limit);
}

}  // namespace metrova::transport
