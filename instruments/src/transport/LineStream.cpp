#include "transport/LineStream.h"

#include <array>
#include <system_error>

#include "platform/Logger.h"
#include "platform/devices/SerialLine.h"
#include "transport/ReadFailureRecovery.h"

namespace metrova::transport {
namespace {

using platform::devices::SerialReadResult;

// Bounds on what a misbehaving device can pile up between two requests.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kMostLinesKept = 256;

}  // namespace

LineStream::LineStream(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options)
    : m_line(std::move(line)), m_options(std::move(options)) {}

LineStream::~LineStream() {
    stop();
}

bool LineStream::start(std::string* error) {
    try {
        m_receiveThread = std::jthread([this](std::stop_token stop) { receiveLoop(stop); });
        return true;
    } catch (const std::system_error& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

void LineStream::stop() {
    if (m_receiveThread.get_id() == std::this_thread::get_id()) {
        m_line->close();
        return;
    }
    m_receiveThread.request_stop();
    m_line->close();  // wakes a read in progress
    if (m_receiveThread.joinable()) m_receiveThread.join();
    markClosed();
}

bool LineStream::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_isOpen;
}

void LineStream::receiveLoop(std::stop_token stop) {
    std::array<char, 4096> buffer{};
    ReadFailureRecovery recovery(m_options.failedReadsBeforeLookup, m_options.isPortStillPresent);
    while (!stop.stop_requested() && m_line->isOpen()) {
        const SerialReadResult result = m_line->read(buffer, m_options.readLimit);
        if (result.status == SerialReadResult::Status::Interrupted) break;
        if (result.status == SerialReadResult::Status::Data) {
            recovery.recordSuccess();
            takeBytes(std::string_view(buffer.data(), result.byteCount));
        } else if (result.status == SerialReadResult::Status::Failed) {
            platform::log::plain("\nFailed to read Data From Serial Port\n");
            if (!recovery.recordFailure()) {
                m_line->close();
                if (m_options.onPortGone) m_options.onPortGone();
                break;
            }
            if (!platform::Clock::sleepFor(m_options.failedReadPause, stop)) break;
        }
    }
    markClosed();
}

void LineStream::takeBytes(std::string_view chunk) {
    std::lock_guard lock(m_mutex);
    for (char byte : chunk) {
        if (byte != m_options.terminator) {
            if (m_partial.size() < kLongestLine) m_partial.push_back(byte);
            continue;
        }
        if (!m_partial.empty() && m_partial.back() == '\r') m_partial.pop_back();
        if (!m_partial.empty()) {
            platform::log::plain("%s", m_partial.c_str());
            m_lines.push_back(std::move(m_partial));
            if (m_lines.size() > kMostLinesKept) m_lines.pop_front();
        }
        m_partial.clear();
    }
    m_changed.notify_all();
}

void LineStream::markClosed() {
    std::lock_guard lock(m_mutex);
    m_isOpen = false;
    m_changed.notify_all();
}

void LineStream::discardReceived() {
    m_line->discardInput();
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    m_partial.clear();
}

bool LineStream::write(std::string_view bytes) {
    return isOpen() && m_line->write(bytes);
}

Reply LineStream::nextLine(platform::Clock::TimePoint deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [&] { return !m_lines.empty() || !m_isOpen; });
    if (m_lines.empty()) return {m_isOpen ? ReplyOutcome::TimedOut : ReplyOutcome::LineClosed, {}};
    Reply reply{ReplyOutcome::Received, std::move(m_lines.front())};
    m_lines.pop_front();
    return reply;
}

platform::Clock::TimePoint LineStream::deadlineAfter(std::chrono::nanoseconds limit) {
    return platform::Clock::now() + platform::Clock::scaledReplyWait(limit);
}

}  // namespace metrova::transport
