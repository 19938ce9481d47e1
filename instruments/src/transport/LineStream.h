#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Clock.h"
#include "transport/LineChannel.h"

namespace platform::devices {
class SerialLine;
}

// Reply lines from a serial line, gathered by a receive thread and taken in
// arrival order by one requester. Lines are not matched to commands: the
// requester reads as many lines as its command's reply has (a list reply is a
// header and several lines), so it drops what came before it sends.
namespace metrova::transport {

class LineStream {
public:
    // The options' terminator ends a line; a carriage return before it is dropped.
    LineStream(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options);
    ~LineStream();  // stops the receive thread and closes the line
    LineStream(const LineStream&) = delete;
    LineStream& operator=(const LineStream&) = delete;

    // Starts the receive thread; false (with the reason) when it cannot run.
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
    void receiveLoop(std::stop_token stop);
    void takeBytes(std::string_view chunk);
    void markClosed();

    std::unique_ptr<platform::devices::SerialLine> m_line;
    LineChannelOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_lines;
    std::string m_partial;
    bool m_isOpen = true;
    std::jthread m_receiveThread;
};

}  // namespace metrova::transport
