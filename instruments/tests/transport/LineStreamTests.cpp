/*
 * Reads lines from a line stream over a pseudo terminal, with the test itself writing the device's
 * bytes. No command has to be sent first: lines are kept as they arrive, and nextLine takes them
 * in order until its deadline passes or the line closes.
 */
#include "transport/LineStream.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/devices/SerialLine.h"
#include "platform/testing/PseudoTerminalPair.h"

using metrova::transport::LineChannelOptions;
using metrova::transport::LineStream;
using metrova::transport::ReplyOutcome;
using platform::testing::PseudoTerminalPair;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<LineStream> openStream(const PseudoTerminalPair& pair, LineChannelOptions options = {}) {
    // Set after the caller's options are taken over, so a line feed ends the line in every test
    // here, whatever was passed in.
    options.terminator = '\n';
    auto line = std::make_unique<platform::devices::SerialLine>();
    EXPECT_TRUE(line->open(pair.devicePath(), 9600));
    auto stream = std::make_unique<LineStream>(std::move(line), std::move(options));
    EXPECT_TRUE(stream->start());
    return stream;
}

std::string next(LineStream& stream) {
    return stream.nextLine(LineStream::deadlineAfter(2s)).text;
}

}  // namespace

TEST(LineStream, LinesComeOutWholeWhateverTheChunks) {
    PseudoTerminalPair pair;
    auto stream = openStream(pair);
    pair.writeToDevice("OK:0:RC Matrix:2\r\n1,Fac");
    // The pauses make the stream see "1,Fac" and "tory", and later "\r" and "\n", in separate
    // reads.
    std::this_thread::sleep_for(20ms);
    pair.writeToDevice("tory\r\n\r\n2,Office\r");
    std::this_thread::sleep_for(20ms);
    pair.writeToDevice("\n");
    EXPECT_EQ(next(*stream), "OK:0:RC Matrix:2");
    EXPECT_EQ(next(*stream), "1,Factory");
    EXPECT_EQ(next(*stream), "2,Office") << "the empty line is skipped";
}

TEST(LineStream, DiscardingDropsWhatCameBefore) {
    PseudoTerminalPair pair;
    auto stream = openStream(pair);
    pair.writeToDevice("OK:0:SM Matrix:2\r\nhalf a li");
    // Both the whole line and the half one must have been received before the discard; a half line
    // arriving after it would be joined to "OK:0:M".
    std::this_thread::sleep_for(50ms);
    stream->discardReceived();
    pair.writeToDevice("OK:0:M\r\n");
    EXPECT_EQ(next(*stream), "OK:0:M");
}

TEST(LineStream, WaitsAreBoundedAndAGoneLineEndsThem) {
    platform::ScopedTimeScale fast{0.01};
    PseudoTerminalPair pair;
    // Both atomics are declared before the stream, because its callbacks refer to them and may run
    // on another thread.
    std::atomic<bool> isPresent{true};
    std::atomic<int> goneCalls{0};
    LineChannelOptions options;
    options.isPortStillPresent = [&] { return isPresent.load(); };
    options.onPortGone = [&] { ++goneCalls; };
    auto stream = openStream(pair, options);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(stream->nextLine(LineStream::deadlineAfter(5s)).outcome, ReplyOutcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "five seconds at a hundredth of the time";

    // Cleared before the hang-up, so that a check made as soon as the line fails already finds the
    // port absent.
    isPresent = false;
    pair.hangUp();
    // LineClosed rather than TimedOut shows that the hang-up ended the wait, not the deadline.
    EXPECT_EQ(stream->nextLine(LineStream::deadlineAfter(60s)).outcome, ReplyOutcome::LineClosed);
    // The callback must have run, and just once, by the time nextLine reports the closed line.
    EXPECT_EQ(goneCalls, 1);
    EXPECT_FALSE(stream->isOpen());
    EXPECT_FALSE(stream->write("M\r\n"));
}

// An over-long line is dropped whole and takes its place in the order as a
// reply too long to keep; the lines around it come out as they were sent.
TEST(LineStream, OverLongLineIsReportedNotCutIntoAReply) {
    PseudoTerminalPair pair;
    auto stream = openStream(pair);
    pair.writeToDevice("OK:0:M\r\n" + std::string(5000, '7') + "\r\nOK:0:RM XYZ:1,2,3\r\n");
    EXPECT_EQ(next(*stream), "OK:0:M");
    EXPECT_EQ(stream->nextLine(LineStream::deadlineAfter(2s)).outcome, ReplyOutcome::TooLong);
    EXPECT_EQ(next(*stream), "OK:0:RM XYZ:1,2,3");
}
