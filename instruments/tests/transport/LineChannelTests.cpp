/*
 * Drives a line channel over a pseudo terminal: the channel opens one end as a serial line and the
 * test plays the instrument at the other, mostly through a thread that answers each CR-terminated
 * command. The cases pin down how replies pair with commands: a command still owns the next reply
 * line after its wait has timed out, and a line that comes before any command belongs to none.
 * They also cover waits that end without a reply, through silence, an over-long line or a port
 * that is gone. A responder is declared last, so its thread is joined before the channel and the
 * terminal go away.
 */
#include "transport/LineChannel.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/devices/SerialLine.h"
#include "platform/testing/PseudoTerminalPair.h"

using metrova::transport::LineChannel;
using metrova::transport::LineChannelOptions;
using metrova::transport::ReplyOutcome;
using platform::testing::PseudoTerminalPair;
using namespace std::chrono_literals;

namespace {

// The device side: hands each CR-terminated line to `respond`, which writes
// whatever the scenario needs through the pair.
class Responder {
public:
    using Respond = std::function<void(const std::string& line, PseudoTerminalPair& pair)>;

    // The thread keeps a reference to the pair, so the pair must outlive this object. The callback
    // runs on the same thread: while it sleeps, no further command is read.
    Responder(PseudoTerminalPair& pair, Respond respond)
        : m_thread([&pair, respond = std::move(respond)](std::stop_token stop) {
              // Holds an unfinished command between reads: "XYZ," followed by "1\r" is handed over
              // once, as "XYZ,1".
              std::string pending;
              while (!stop.stop_requested()) {
                  const auto bytes = pair.readFromDevice(5ms);
                  if (!bytes) return;
                  pending += *bytes;
                  // One read may bring several commands, so the search starts again after each
                  // erase and they are answered in order.
                  for (auto end = pending.find('\r'); end != std::string::npos; end = pending.find('\r')) {
                      respond(pending.substr(0, end), pair);
                      pending.erase(0, end + 1);
                  }
              }
          }) {}

private:
    // Its destructor requests a stop and joins, which ends the loop above after the read or
    // callback in progress.
    std::jthread m_thread;
};

std::unique_ptr<LineChannel> openChannel(const PseudoTerminalPair& pair, LineChannelOptions options = {}) {
    auto line = std::make_unique<platform::devices::SerialLine>();
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(line->open(pair.devicePath(), 9600));
    auto channel = std::make_unique<LineChannel>(std::move(line), std::move(options));
    EXPECT_TRUE(channel->start());
    return channel;
}

}  // namespace

// A reply is handed over as soon as a read brings its terminator: whether it
// came in several chunks or its read ends inside the next reply.
TEST(LineChannel, ReplyIsHandedOverWhenItsLineEndsWhateverTheChunks) {
    const struct {
        const char* name;
        std::vector<std::string> chunks;
        const char* reply;
    } cases[] = {
        {"in several chunks", {"OK00,P1 1.5;2", ".5;3.5\r"}, "OK00,P1 1.5;2.5;3.5"},
        {"the read ending inside the next line", {"OK00,P1 1;2;3\rOK0"}, "OK00,P1 1;2;3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminalPair pair;
        auto channel = openChannel(pair);
        Responder responder(pair, [&c](const std::string&, PseudoTerminalPair& device) {
            for (const std::string& chunk : c.chunks) {
                device.writeToDevice(chunk);
                // The pause keeps the chunks apart; written back to back, they could arrive in a
                // single read.
                std::this_thread::sleep_for(20ms);
            }
        });
        const auto reply = channel->request("XYZ,1\r", 2s);
        ASSERT_EQ(reply.outcome, ReplyOutcome::Received);
        EXPECT_EQ(reply.text, c.reply);
    }
}

TEST(LineChannel, LateReplyIsConsumedByItsOwnLineNotTakenByTheNext) {
    PseudoTerminalPair pair;
    auto channel = openChannel(pair);
    Responder responder(pair, [](const std::string& line, PseudoTerminalPair& device) {
        if (line == "ZRC") {
            // The responder handles one command at a time, so the late OK00 is written before the
            // answer to XYZ,1.
            std::this_thread::sleep_for(100ms);
            device.writeToDevice("OK00\r");
        } else {
            device.writeToDevice("OK00 1;2;3\r");
        }
    });
    const auto zeroCalibration = channel->sendForReply("ZRC\r");
    ASSERT_TRUE(zeroCalibration.has_value());
    // Giving up the wait does not cancel the reply still owed. If it did, the OK00 that comes 100
    // ms later would be taken as the measurement below.
    EXPECT_EQ(channel->waitForReply(*zeroCalibration, 1ms).outcome, ReplyOutcome::TimedOut);

    const auto measurement = channel->request("XYZ,1\r", 5s);
    ASSERT_EQ(measurement.outcome, ReplyOutcome::Received);
    EXPECT_EQ(measurement.text, "OK00 1;2;3");
}

TEST(LineChannel, RepliesNobodyAskedForAreDropped) {
    PseudoTerminalPair pair;
    auto channel = openChannel(pair);
    pair.writeToDevice("OK00\r");
    // Gives the channel time to read the stray OK00 while no command is waiting; read later, it
    // would count as the reply to STR,3.
    std::this_thread::sleep_for(50ms);
    Responder responder(pair, [](const std::string& line, PseudoTerminalPair& device) {
        device.writeToDevice(line == "STR,3" ? "OK00,CH02\r" : "ER00\r");
    });
    EXPECT_EQ(channel->request("STR,3\r", 5s).text, "OK00,CH02");
}

TEST(LineChannel, SilentDeviceEndsTheWaitAndAGonePortClosesTheLine) {
    platform::ScopedTimeScale fast(0.01);
    PseudoTerminalPair pair;
    // Declared before the channel, so that it outlives the callback that refers to it, and atomic
    // because that callback may run on another thread.
    std::atomic<bool> portGone{false};
    LineChannelOptions options;
    options.isPortStillPresent = [] { return false; };
    options.onPortGone = [&portGone] { portGone = true; };
    auto channel = openChannel(pair, std::move(options));

    EXPECT_EQ(channel->request("XYZ,1\r", 1s).outcome, ReplyOutcome::TimedOut);
    EXPECT_EQ(channel->request("XYZ,1\r", 1s).outcome, ReplyOutcome::TimedOut);  // after giving up the first

    pair.hangUp();
    const auto reply = channel->request("XYZ,1\r", 3600s);
    // The hang-up may be noticed while the command is sent or while its reply is awaited, so just
    // the absence of a reply is checked.
    EXPECT_NE(reply.outcome, ReplyOutcome::Received);
    while (channel->isOpen()) std::this_thread::sleep_for(1ms);
    // The loop above waits for isOpen alone, so onPortGone has to be called before the channel
    // reports itself closed.
    EXPECT_TRUE(portGone);
}

// An over-long reply is consumed by its own line and reported; the next line gets its own reply.
TEST(LineChannel, OverLongReplyIsReportedAndTheNextReplyStillMatches) {
    PseudoTerminalPair pair;
    auto channel = openChannel(pair);
    Responder responder(pair, [](const std::string& line, PseudoTerminalPair& device) {
        device.writeToDevice(line == "STR,3" ? std::string(5000, '9') + "\r" : "OK00,P1 1;2;3\r");
    });
    EXPECT_EQ(channel->request("STR,3\r", 5s).outcome, ReplyOutcome::TooLong);
    const auto reading = channel->request("XYZ,1\r", 5s);
    ASSERT_EQ(reading.outcome, ReplyOutcome::Received);
    EXPECT_EQ(reading.text, "OK00,P1 1;2;3");
}

// Bytes that waited on the line before it was opened are no reply to its
// first line, even one sent before the receive thread started.
TEST(LineChannel, BytesLeftOnTheLineBeforeItOpenedAreDropped) {
    PseudoTerminalPair pair;
    pair.writeToDevice("OK00\r");
    std::this_thread::sleep_for(20ms);
    // Opened by hand, since openChannel would start the receive thread before a command could be
    // sent.
    auto serial = std::make_unique<platform::devices::SerialLine>();
    ASSERT_TRUE(serial->open(pair.devicePath(), 9600));
    LineChannel channel(std::move(serial), {});
    // A command is already waiting when the receive thread starts, so the old OK00 would be
    // matched to it if it were not dropped.
    const auto ticket = channel.sendForReply("STR,3\r");
    ASSERT_TRUE(ticket.has_value());
    ASSERT_TRUE(channel.start());
    Responder responder(pair, [](const std::string& line, PseudoTerminalPair& device) {
        device.writeToDevice(line == "STR,3" ? "OK00,CH02\r" : "ER00\r");
    });
    EXPECT_EQ(channel.waitForReply(*ticket, 5s).text, "OK00,CH02");
}
