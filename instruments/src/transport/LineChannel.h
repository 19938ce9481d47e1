#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "transport/LineReceiver.h"

namespace platform::devices {
class SerialLine;
}

// Command lines out, terminated reply lines back, over one serial line with a
// receive thread. The instrument answers every line once and in order, so each
// reply is matched to the oldest line still waiting for one; a reply that
// comes late is consumed by its own line and never taken as another's. A reply
// too long to keep is consumed the same way and reported as such.
namespace metrova::transport {

class LineChannel {
public:
    using Ticket = std::uint64_t;

    LineChannel(std::unique_ptr<platform::devices::SerialLine> line, LineChannelOptions options);
    ~LineChannel();  // stops the receive thread and closes the line
    LineChannel(const LineChannel&) = delete;
    LineChannel& operator=(const LineChannel&) = delete;

    // Drops what the line received before, then starts the receive thread;
    // false (with the reason) when it cannot run.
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

    void deliver(FramedLine line);
    void markClosed();
    std::optional<Ticket> enqueueAndWrite(std::string_view line, bool keepsReply);
    void resynchronise();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_pending;
    std::map<Ticket, Reply> m_replies;
    Ticket m_nextTicket = 1;
    bool m_isOpen = true;
    LineReceiver m_receiver;  // last: its thread stops before the rest goes
};

}  // namespace metrova::transport
