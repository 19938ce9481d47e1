/*
 * Owns the serial line and the thread that reads it. receiveLoop passes each chunk through the
 * framer to the line handler, and the closed handler runs when the loop ends. The framer has its
 * own mutex because discardInput clears it from other threads while takeBytes fills it.
 */
#include "transport/LineReceiver.h"

#include <array>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/devices/SerialLine.h"
#include "transport/ReadFailureRecovery.h"

namespace metrova::transport {

using platform::devices::SerialReadResult;

LineReceiver::LineReceiver(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options,
                           Handlers handlers)
    : m_line(std::move(line)),
      m_options(std::move(options)),
      m_handlers(std::move(handlers)),
      m_framer(m_options.terminator) {}

LineReceiver::~LineReceiver() {
    stop();
}

bool LineReceiver::start(std::string* error) {
    m_line->discardInput();  // bytes an earlier session left unread are no reply to this one
    try {
        m_receiveThread = std::jthread([this](std::stop_token stop) { receiveLoop(stop); });
        return true;
    } catch (const std::system_error& failure) {
        if (error) *error = failure.what();
        return false;
    }
}

void LineReceiver::stop() {
    // A thread cannot join itself, so a handler that calls stop only closes the line; the loop
    // then ends by its isOpen check.
    if (m_receiveThread.get_id() == std::this_thread::get_id()) {
        m_line->close();
        return;
    }
    m_receiveThread.request_stop();
    m_line->close();  // wakes a read in progress
    if (m_receiveThread.joinable()) m_receiveThread.join();
    // The loop has already made this call if the thread ran, and the destructor calls stop again,
    // so the closed handler must bear being run more than once. It also runs when the thread was
    // never started.
    closed();
}

bool LineReceiver::write(std::string_view bytes) {
    return m_line->write(bytes);
}

void LineReceiver::discardInput() {
    m_line->discardInput();
    std::lock_guard lock(m_framerMutex);
    m_framer.clear();
}

void LineReceiver::receiveLoop(std::stop_token stop) {
    std::array<char, 4096> buffer{};
    ReadFailureRecovery recovery(m_options.failedReadsBeforeLookup, m_options.isPortStillPresent);
    while (!stop.stop_requested() && m_line->isOpen()) {
        const SerialReadResult result = m_line->read(buffer, m_options.readLimit);
        if (result.status == SerialReadResult::Status::Interrupted) break;
        if (result.status == SerialReadResult::Status::Data) {
            // Only received data resets the count; a read that ends without data or failure leaves
            // it as it is.
            recovery.recordSuccess();
            takeBytes(std::string_view(buffer.data(), result.byteCount));
        } else if (result.status == SerialReadResult::Status::Failed) {
            platform::log::plain("\nFailed to read Data From Serial Port\n");
            if (!recovery.recordFailure()) {
                // The line is closed before onPortGone runs, and the closed handler follows only
                // after that callback returns.
                m_line->close();
                if (m_options.onPortGone) m_options.onPortGone();
                break;
            }
            // Spaces out the retries on a failing port; a false result ends the loop without
            // another read.
            if (!platform::Clock::sleepFor(m_options.failedReadPause, stop)) break;
        }
    }
    closed();
}

// Lines are handed on outside the framer's lock, so a handler may discard input.
void LineReceiver::takeBytes(std::string_view chunk) {
    std::vector<FramedLine> lines;
    {
        std::lock_guard lock(m_framerMutex);
        lines = m_framer.take(chunk);
    }
    for (FramedLine& line : lines) {
        if (line.tooLong) {
            platform::log::plain("\nSerial line: a line over %zu bytes was dropped\n", LineFramer::kLongestLine);
        } else {
            platform::log::plain("%s", line.text.c_str());
        }
        if (m_handlers.line) m_handlers.line(std::move(line));
    }
}

void LineReceiver::closed() {
    if (m_handlers.closed) m_handlers.closed();
}

}  // namespace metrova::transport
