#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace platform::devices {
class SerialLine;
}

// Command lines out, terminated reply lines back, over one serial line with a
// receive thread. The instrument answers every line once and in order, so each
// reply is matched to the oldest line still waiting for one; a reply that
// comes late is consumed by its own line and never taken as another's.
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

enum class ReplyOutcome { Received, TimedOut, LineClosed, WriteFailed };

struct Reply {
    ReplyOutcome outcome = ReplyOutcome::TimedOut;
    std::string text;
    bool received() const { return outcome == ReplyOutcome::Received; }
};

class LineChannel {
public:
    using Ticket = std::uint64_t;

    LineChannel(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options);
    ~LineChannel();  // stops the receive thread and closes the line
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;

    // Starts the receive thread; false (with the reason) when it cannot run.
    bool start(std::string* error = nullptr);

    // Stops and joins the receive thread and closes the line. On the receive
    // thread itself it only closes the line; the owner joins later.
    void stop();

    // Sends a line whose reply nobody reads.
    bool send(std::string_view line);
    // Sends a line and keeps its reply for waitForReply.
    std::optional<Ticket> sendForReply(std::string_view line);
    // Waits at most `limit` (scaled by the platform clock) for the reply.
    Reply waitForReply(Ticket ticket, std::chrono::nanoseconds limit);
    // Waits (bounded) until earlier lines have their replies, then sends the
    // line and waits for its reply. Lines whose replies never came are given
    // up, and pending input is dropped, before this line is sent.
    Reply request(std::string_view line, std::chrono::nanoseconds limit);

    bool isOpen() const;

private:
    struct Pending {
        Ticket ticket;
        bool keepsReply;
    };

    void receiveLoop(std::stop_token stop);
    bool handleFailedRead(int& failedReads, std::stop_token stop);
    void takeBytes(std::string_view chunk);
    void deliver(std::string reply);
    void markClosed();
    std::optional<Ticket> enqueueAndWrite(std::string_view line, bool keepsReply);
    void resynchronise();

    std::unique_ptr<platform::devices::SerialLine> m_line;
    LineChannelOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    std::map<Ticket, std::string> m_replies;
    std::string m_accumulated;
    Ticket m_nextTicket = 1;
    bool m_isOpen = true;
    std::jthread m_receiveThread;
};

}  // namespace metrova::transport
