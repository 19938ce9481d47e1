/*
 * Checks the CR100 text protocol's functions on literal lines, with no instrument or port. Replies
 * are sorted by kind and read as measurements, lists, current settings or a device name, and
 * setting commands are built as text. For lists and selections the parsers keep three outcomes
 * apart: a value, a valid answer of nothing, and a reply that cannot be used, which gives an empty
 * optional.
 */
#include <gtest/gtest.h>

#include "devices/CR100Protocol.h"

namespace cr100 = metrova::devices::cr100;
using cr100::ReplyKind;
using cr100::UserList;

TEST(CR100Protocol, ClassifiesReplyLines) {
    // An OK line needs no data to count as OK, and the number after ER does not change the kind.
    // In the last case the hex escape ends at '#', which is not a hex digit, so the line starts
    // with the single byte 0x15.
    const struct {
        const char* line;
        ReplyKind kind;
    } cases[] = {
        {"OK:0:M", ReplyKind::Ok},
        {"OK:0:RM XYZ:1.0,2.0,3.0", ReplyKind::Ok},
        {"None", ReplyKind::None},
        {"Invalid", ReplyKind::Invalid},
        {"ER:-305", ReplyKind::Error},
        {"ER:-100", ReplyKind::Error},
        {"\x15#?E@", ReplyKind::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(cr100::classifyReply(c.line), c.kind);
    }
}

TEST(CR100Protocol, MeasuredXyzNeedsItsCommandWordAndThreeNumbersNotBelowZero) {
    // Splitting at colons must give exactly four fields, with the command word third and the
    // values fourth. Minus zero passes because -0 is not less than 0, while -0.0001 is refused. A
    // trailing line end does no harm.
    const struct {
        const char* line;
        bool parses;
        double X, Y, Z;
    } cases[] = {
        {"OK:0:RM XYZ:95.0500,100.0000,108.9000", true, 95.05, 100.0, 108.9},
        {"OK:0:RM XYZ:0.1234,0.2,0.0001\r\n", true, 0.1234, 0.2, 0.0001},
        {"OK:0:RM XYZ:0,0,-0", true, 0, 0, 0},
        {"OK:0:RM XYZ:0.1234,0.2,-0.0001", false, 0, 0, 0},  // negative Z
        {"OK:0:RM XYZ:-1,2,3", false, 0, 0, 0},         // negative X
        {"OK:0:RC Model:1,2,3", false, 0, 0, 0},        // another command's reply
        {"OK:0:RM XYZ:1,2", false, 0, 0, 0},           // two values
        {"OK:0:RM XYZ:1,2,x", false, 0, 0, 0},         // not a number
        {"OK:0:RM XYZ:1,2,inf", false, 0, 0, 0},       // not finite
        {"OK:0:RM:XYZ:1,2,3", false, 0, 0, 0},         // five fields
        {"OK:0:1,2,3", false, 0, 0, 0},                // three fields
        {"ER:-305", false, 0, 0, 0},
        {"ER:0:RM XYZ:1,2,3", false, 0, 0, 0},         // an error, whatever follows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto reading = cr100::parseMeasuredXyz(c.line);
        ASSERT_EQ(reading.has_value(), c.parses);
        if (!reading) continue;
        EXPECT_DOUBLE_EQ(reading->X, c.X);
        EXPECT_DOUBLE_EQ(reading->Y, c.Y);
        EXPECT_DOUBLE_EQ(reading->Z, c.Z);
    }
}

TEST(CR100Protocol, UserListCompletesOnlyWithAllAnnouncedLines) {
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        // The header announces a number of lines, not of usable entries: with two announced and
        // "1,Factory,extra" malformed, the list is complete but holds just entry 2. A line ahead
        // of the header is passed over.
        Lines lines;
        UserList list;
        // An empty optional means that the reply must be refused; an empty vector means a valid
        // list without entries, which is what None gives.
        std::optional<std::vector<std::pair<int, std::string>>> entries;
    } cases[] = {
        {"two matrices", {"OK:0:RC Matrix:2", "1,Factory", "2,Office"}, UserList::Matrices,
         std::vector<std::pair<int, std::string>>{{1, "Factory"}, {2, "Office"}}},
        {"header alone", {"OK:0:RC Matrix:2"}, UserList::Matrices, std::nullopt},
        {"one line missing", {"OK:0:RC Matrix:3", "1,Factory", "2,Office"}, UserList::Matrices, std::nullopt},
        {"three pieces skipped", {"OK:0:RC Matrix:2", "1,Factory,extra", "2,Office"}, UserList::Matrices,
         std::vector<std::pair<int, std::string>>{{2, "Office"}}},
        {"index not a number", {"OK:0:RC Match:2", "x,Studio", "7,Booth"}, UserList::Matches,
         std::vector<std::pair<int, std::string>>{{7, "Booth"}}},
        {"empty list", {"None"}, UserList::Matches, std::vector<std::pair<int, std::string>>{}},
        {"line before the header", {"junk", "OK:0:RC Match:1", "4,Booth"}, UserList::Matches,
         std::vector<std::pair<int, std::string>>{{4, "Booth"}}},
        {"header of the other list", {"OK:0:RC Match:1", "4,Booth"}, UserList::Matrices, std::nullopt},
        {"header without a count", {"OK:0:RC Matrix:x", "1,Factory"}, UserList::Matrices, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = cr100::parseUserList(c.lines, c.list);
        // Both sides must agree on having a value before either is dereferenced, and on the size
        // before entries are compared by index.
        ASSERT_EQ(parsed.has_value(), c.entries.has_value());
        if (!parsed) continue;
        ASSERT_EQ(parsed->size(), c.entries->size());
        for (std::size_t entry = 0; entry < parsed->size(); ++entry) {
            EXPECT_EQ((*parsed)[entry].index, (*c.entries)[entry].first);
            EXPECT_EQ((*parsed)[entry].name, (*c.entries)[entry].second);
        }
    }
}

TEST(CR100Protocol, CurrentValuesAndNames) {
    EXPECT_EQ(cr100::parseCurrentSelection("OK:0:RS Matrix:12", UserList::Matrices), 12);
    EXPECT_EQ(cr100::parseCurrentSelection("OK:0:RS Match:3", UserList::Matches), 3);
    // None is a valid answer and gives -1, whereas malformed digits, or a number such as
    // 99999999999 that does not fit a 32-bit int, give no value.
    EXPECT_EQ(cr100::parseCurrentSelection("None", UserList::Matrices), -1);
    EXPECT_EQ(cr100::parseCurrentSelection("OK:0:RS Matrix:1a", UserList::Matrices), std::nullopt);
    EXPECT_EQ(cr100::parseCurrentSelection("OK:0:RS Matrix:99999999999", UserList::Matrices), std::nullopt);

    // The reply gives the mode as a word but the setting line sends it as a number: Match reads as
    // 2, and userCalibModeLine(2) writes that 2.
    EXPECT_EQ(cr100::parseUserCalibMode("OK:0:RS UserCalibMode:None"), 0);
    EXPECT_EQ(cr100::parseUserCalibMode("OK:0:RS UserCalibMode:Matrix"), 1);
    EXPECT_EQ(cr100::parseUserCalibMode("OK:0:RS UserCalibMode:Match"), 2);
    EXPECT_EQ(cr100::parseUserCalibMode("OK:0:RS UserCalibMode:Other"), std::nullopt);

    EXPECT_EQ(cr100::parseDeviceName("OK:0:RC Model:CR-250\r\n"), "CR-250");
    EXPECT_EQ(cr100::parseDeviceName("None"), "");
}

TEST(CR100Protocol, SettingLines) {
    EXPECT_EQ(cr100::userSelectionLine(UserList::Matrices, 4), "SM Matrix 4\r\n");
    EXPECT_EQ(cr100::userSelectionLine(UserList::Matches, 11), "SM Match 11\r\n");
    EXPECT_EQ(cr100::userCalibModeLine(2), "SM UserCalibMode 2\r\n");
}
