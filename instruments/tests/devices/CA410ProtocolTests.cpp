/*
 * Checks the CA-410 line protocol as plain text functions, with no port or simulator. Replies are
 * parsed into readings, channel names and selections, and commands are built as lines ending in a
 * carriage return. The last test also settles which commands have their reply awaited and which do
 * not.
 */
#include "devices/CA410Protocol.h"

#include <string>

#include <gtest/gtest.h>

namespace ca410 = metrova::devices::ca410;

// Blanks part the fields and semicolons the values, so "OK00,P1" is one field, and a fourth value
// is ignored. The text nan can convert to a floating-point value, but it is refused as a reading.
TEST(CA410Protocol, ReadsXyzFromTheSecondField) {
    struct Case {
        const char* reply;
        bool parses;
        double x, y, z;
    } cases[] = {
        {"OK00,P1 95.05;100.00;108.90\r", true, 95.05, 100.0, 108.9},
        {"OK00 1.5e1;2;3;9\r\n", true, 15.0, 2.0, 3.0},
        {"OK00\r", false, 0, 0, 0},               // one field
        {"OK00 95.05;100.00\r", false, 0, 0, 0},  // two parts
        {"OK00 95.05;abc;108.90\r", false, 0, 0, 0},
        {"OK00 nan;1;2\r", false, 0, 0, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reply);
        const auto reading = ca410::parseXyzReply(testCase.reply);
        ASSERT_EQ(reading.has_value(), testCase.parses);
        if (!reading) continue;
        EXPECT_DOUBLE_EQ(reading->X, testCase.x);
        EXPECT_DOUBLE_EQ(reading->Y, testCase.y);
        EXPECT_DOUBLE_EQ(reading->Z, testCase.z);
    }
}

TEST(CA410Protocol, ChannelDataEntryIsNameAndNonBlankNote) {
    auto reply = [](const std::string& name, const std::string& note, int fields) {
        std::string text = "OK00";
        // Field 0 is OK00, so 43 fields means 42 appended ones, with the name at index 1 and the
        // note at index 7. A reply of 42 fields is one short and is refused.
        for (int field = 1; field < fields; ++field) text += "," + (field == 1 ? name : field == 7 ? note : "0");
        return text + "\r";
    };
    EXPECT_EQ(ca410::parseChannelDataReply(reply("CH05", "  ", 43)), "CH05");
    EXPECT_EQ(ca410::parseChannelDataReply(reply("CH05", "D65 ref", 43)), "CH05 D65 ref");
    EXPECT_FALSE(ca410::parseChannelDataReply(reply("CH05", "x", 42)).has_value());
}

TEST(CA410Protocol, CommandLinesAndAwaitedReplies) {
    EXPECT_EQ(ca410::channelDigits("CH07"), "07");
    EXPECT_EQ(ca410::memoryChannelLine(ca410::channelDigits("CH10")), "MCH,10\r");
    EXPECT_EQ(ca410::channelDataLine(12), "TDR,12,1,0\r");
    EXPECT_EQ(ca410::parseSelectedChannelReply("OK00,CH07\r"), "CH07");
    const auto lines = ca410::setUpLines(3);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], "MCH,3\r");
    for (const char* awaited : {"XYZ,1\r", "TDR,12,1,0\r", "STR,3\r", "MCH,3\r", "ZRC\r"}) {
        EXPECT_TRUE(ca410::isAwaitedCommand(awaited)) << awaited;
    }
    for (const char* discarded : {"COM,1\r", "SCS,4,60.00\r", "LUS,1\r"}) {
        EXPECT_FALSE(ca410::isAwaitedCommand(discarded)) << discarded;
    }
}
