/*
 * Queues received lines in arrival order for one requester. The receive thread appends through
 * keep, nextLine takes from the front, and both share one mutex and condition variable with the
 * open flag. Before a new command the requester calls discardReceived, since nothing here ties a
 * line to a command.
 */
#include "transport/LineStream.h"

#include "platform/devices/SerialLine.h"

namespace metrova::transport {
namespace {

// Bounds what a misbehaving device can pile up between two requests.
constexpr std::size_t kMostLinesKept = 256;

}  // namespace

LineStream::LineStream(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options)
    : m_receiver(std::move(line), std::move(options),
                 {[this](FramedLine framed) { keep(std::move(framed)); }, [this] { markClosed(); }}) {}

LineStream::~LineStream() {
    stop();
}

bool LineStream::start(std::string* error) {
    return m_receiver.start(error);
}

void LineStream::stop() {
    m_receiver.stop();
}

bool LineStream::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_isOpen;
}

void LineStream::keep(FramedLine line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(line.tooLong ? Reply{ReplyOutcome::TooLong, {}} : Reply{ReplyOutcome::Received, std::move(line.text)});
    // A 257th line pushes out the oldest.
    if (m_lines.size() > kMostLinesKept) m_lines.pop_front();
    m_changed.notify_all();
}

void LineStream::markClosed() {
    std::lock_guard lock(m_mutex);
    m_isOpen = false;
    m_changed.notify_all();
}

void LineStream::discardReceived() {
    // Unread input goes first; with the lines cleared first, those bytes could become new lines
    // before they were dropped.
    m_receiver.discardInput();
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

bool LineStream::write(std::string_view bytes) {
    return isOpen() && m_receiver.write(bytes);
}

Reply LineStream::nextLine(platform::Clock::TimePoint deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [&] { return !m_lines.empty() || !m_isOpen; });
    // Lines received before the close are still handed out; LineClosed appears only once the queue
    // is empty.
    if (m_lines.empty()) return {m_isOpen ? ReplyOutcome::TimedOut : ReplyOutcome::LineClosed, {}};
    Reply reply = std::move(m_lines.front());
    m_lines.pop_front();
    return reply;
}

// One deadline can cover all the lines of a reply instead of starting anew for each.
platform::Clock::TimePoint LineStream::deadlineAfter(std::chrono::nanoseconds limit) {
    return platform::Clock::now() + platform::Clock::scaledReplyWait(limit);
}

}  // namespace metrova::transport
