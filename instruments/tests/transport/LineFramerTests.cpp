/*
 * Feeds chunks to a line framer and compares the lines it gives back. The bytes of an unfinished
 * line are held from one call to the next, so a line may span several chunks and a chunk may give
 * several lines. A line over the limit comes out once, flagged and in its place, and the lines
 * after it are unaffected.
 */
#include "transport/LineFramer.h"

#include <gtest/gtest.h>

using metrova::transport::FramedLine;
using metrova::transport::LineFramer;

namespace {

// What the framer makes of the chunks, a too-long line written as "<too long>".
std::vector<std::string> framed(char terminator, const std::vector<std::string>& chunks) {
    LineFramer framer(terminator);
    std::vector<std::string> lines;
    for (const std::string& chunk : chunks) {
        for (FramedLine& line : framer.take(chunk)) lines.push_back(line.tooLong ? "<too long>" : std::move(line.text));
    }
    return lines;
}

}  // namespace

TEST(LineFramer, LinesEndAtEveryTerminatorWhateverTheChunks) {
    // Built from the limit itself, so the cases sit right at the edge: this length is kept and one
    // byte more is reported as too long.
    const std::string longest(LineFramer::kLongestLine, 'a');
    const struct {
        const char* name;
        char terminator;
        std::vector<std::string> chunks;
        std::vector<std::string> lines;
    } cases[] = {
        {"a chunk ending inside the next line", '\r', {"OK00 1;2;3\rOK0"}, {"OK00 1;2;3"}},
        {"the next line completed later", '\r', {"OK00\rOK0", "1\r"}, {"OK00", "OK01"}},
        {"line feeds dropped", '\r', {"\nOK00,CH02\r\n"}, {"OK00,CH02"}},
        {"carriage return before the line feed", '\n', {"OK:0:M\r\n1,Fac", "tory\r", "\n"}, {"OK:0:M", "1,Factory"}},
        {"empty lines skipped", '\n', {"\r\n\n\r\nNone\n"}, {"None"}},
        {"the longest line kept", '\r', {longest + "\r"}, {longest}},
        {"one byte more dropped", '\r', {longest + "b\rOK00\r"}, {"<too long>", "OK00"}},
        {"a dropped line over many chunks", '\n', {longest, longest, "\r\nOK:0:M\r\n"}, {"<too long>", "OK:0:M"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(framed(c.terminator, c.chunks), c.lines);
    }
}

// A device that never ends its line: what is held stays within one line.
TEST(LineFramer, AnEndlessLineHoldsNoMoreThanTheLimit) {
    LineFramer framer('\r');
    const std::string chunk(4096, 'x');
    // 256 chunks of 4096 bytes make 1 MiB without a terminator; no line may come out, and the
    // bytes held must not grow with the input.
    for (int read = 0; read < 256; ++read) {
        EXPECT_TRUE(framer.take(chunk).empty());
        ASSERT_LE(framer.heldBytes(), LineFramer::kLongestLine);
    }
    // The first CR ends the endless line, which is reported just now, and OK00 follows as a line
    // of its own.
    const std::vector<FramedLine> lines = framer.take("\rOK00\r");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(lines[0].tooLong);
    EXPECT_EQ(lines[1].text, "OK00");

    framer.take("half a li");
    // Clearing forgets the half line, so the "ne" below stands alone instead of completing "half a
    // line".
    framer.clear();
    EXPECT_EQ(framer.heldBytes(), 0U);
    EXPECT_EQ(framer.take("ne\r").front().text, "ne");
}
