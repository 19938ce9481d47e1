#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "transport/LineReceiver.h"

namespace platform::devices {
class SerialLine;
}

// Reply lines from a serial line, gathered by a receive thread and taken in
// arrival order by one requester. Lines are not matched to commands: the
// requester reads as many lines as its command's reply has (a list reply is a
// header and several lines), so it drops what came before it sends. A line too
// long to keep takes its place in the order as a TooLong reply.
namespace metrova::transport {

class LineStream {
public:
    // The options' terminator ends a line; carriage returns and line feeds are no part of one.
    LineStream(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options);
    ~LineStream();  // stops the receive thread and closes the line
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    // Drops what the line received before, then starts the receive thread;
    // false (with the reason) when it cannot run.
    bool start(std::string* error = nullptr);

    // Stops and joins the receive thread and closes the line. On the receive
    // thread itself it only closes the line; the owner joins later.
    void stop();

    bool isOpen() const;

    // Drops every line and unfinished line received so far, and the line's unread input.
    void discardReceived();

    bool write(std::string_view bytes);

    // The oldest line not yet taken, waiting until `deadline` at most.
    Reply nextLine(platform::Clock::TimePoint deadline);

    // The deadline `limit` (scaled by the platform clock) from now.
    static platform::Clock::TimePoint deadlineAfter(std::chrono::nanoseconds limit);

private:
    void keep(FramedLine line);
    void markClosed();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Reply> m_lines;
    bool m_isOpen = true;
    LineReceiver m_receiver;  // last: its thread stops before the rest goes
};

}  // namespace metrova::transport
