#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "transport/LineFramer.h"

namespace platform::devices {
class SerialLine;
}

// The receiving side of a serial line that carries text lines: a thread that
// reads, cuts the bytes into lines with one framer and hands each line on,
// counts failed reads and closes the line once its port is gone.
namespace metrova::transport {

struct LineChannelOptions {
    char terminator = '\r';
    std::chrono::nanoseconds readLimit = std::chrono::seconds(1);
    std::chrono::nanoseconds failedReadPause = std::chrono::milliseconds(500);
    int failedReadsBeforeLookup = 5;
    // Asked after more than `failedReadsBeforeLookup` failed reads in a row.
    std::function<bool()> isPortStillPresent;
    // Runs on the receive thread once the line was closed because the port is gone.
    std::function<void()> onPortGone;
};

enum class ReplyOutcome { Received, TimedOut, LineClosed, WriteFailed, TooLong };

struct Reply {
    ReplyOutcome outcome = ReplyOutcome::TimedOut;
    std::string text;
    bool received() const { return outcome == ReplyOutcome::Received; }
};

class LineReceiver {
public:
    struct Handlers {
        std::function<void(FramedLine)> line;  // on the receive thread, in arrival order
        std::function<void()> closed;          // once the line is closed and nothing more comes
    };

    LineReceiver(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options, Handlers handlers);
    ~LineReceiver();  // stops the receive thread and closes the line
    LineReceiver(const LineReceiver&) = delete;
    LineReceiver& operator=(const LineReceiver&) = delete;

    // Drops what the line received before, then starts the receive thread;
    // false (with the reason) when it cannot run.
    bool start(std::string* error = nullptr);

    // Stops and joins the receive thread and closes the line. On the receive
    // thread itself it only closes the line; the owner joins later.
    void stop();

    bool write(std::string_view bytes);

    // Drops the unfinished line and the line's unread input.
    void discardInput();

private:
    void receiveLoop(std::stop_token stop);
    void takeBytes(std::string_view chunk);
    void closed();

    std::unique_ptr<platform::devices::SerialLine> m_line;
    LineChannelOptions m_options;
    Handlers m_handlers;
    std::mutex m_framerMutex;
    LineFramer m_framer;
    std::jthread m_receiveThread;
};

}  // namespace metrova::transport
