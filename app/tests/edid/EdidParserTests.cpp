/*
 * Checks the EDID parser on small hand-made blocks, where each expected value can be worked out
 * from the bytes. Tests start from a common base block, change single bytes or descriptors, and
 * compare the parsed fields, the status or the descriptor type. Where warnings matter, a log
 * capture lives around one parse and is then searched. A block edited after its checksum was set
 * needs the checksum fixed again only if the test looks at warnings, since a wrong one does not
 * stop the parse.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EdidTestBlocks.h"
#include "edid/EDID.h"
#include "platform/Logger.h"

namespace {

using app::edid::EDID;
using app::edid::EdidParseResult;
using app::edid::EdidParseStatus;
using namespace app::edid::testing;

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The observer holds a pointer to this object, so the destructor has to remove it before the
    // lines are destroyed. The echo is off meanwhile, which keeps expected warnings out of the
    // test output.
    LogCapture() {
        platform::log::setEchoToStandardError(false);
        platform::log::setObserver([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        platform::log::setObserver({});
        platform::log::setEchoToStandardError(true);
    }
    bool contains(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// Gives the base block a descriptor with tag 0xFC, the one the parser takes the model name from.
// The checksum comes last because it covers the descriptor bytes.
std::vector<std::uint8_t> namedBlock(std::string_view name) {
    std::vector<std::uint8_t> block = makeBaseBlock();
    setDescriptor(block, 1, 0xFC, name);
    fixChecksum(block);
    return block;
}

TEST(EdidParser, ReadsIdentityFieldsWithTheirByteOrders) {
    // The spaces after the line feed are padding and must not show up in the name.
    const EdidParseResult result = EDID::parsedDictionaryForEDID(namedBlock("Panel 27\n    "));
    ASSERT_EQ(result.status, EdidParseStatus::Parsed);
    ASSERT_TRUE(result.dictionary);
    EXPECT_EQ(result.dictionary->edidVersion, 1);
    EXPECT_EQ(result.dictionary->edidRevision, 4);
    EXPECT_EQ(result.dictionary->vendorName, "ABC");
    // 0x12 * 256 + 0x34 = 4608 + 52 = 4660.
    EXPECT_EQ(result.dictionary->productID, "4660");         // 34 12, byte 10 low
    // Read with the first byte highest, the bytes make 0x01020304, which is 16909060.
    EXPECT_EQ(result.dictionary->serialNumber, "16909060");  // 01 02 03 04, byte 12 high
    EXPECT_EQ(result.dictionary->modelName, "Panel 27");
}

TEST(EdidParser, MonitorNameCases) {
    struct Case {
        const char* description;
        std::vector<std::uint8_t> block;
        std::string modelName;
    };
    // Tag 0xFF holds text too, but must not be taken for a name.
    std::vector<std::uint8_t> noName = makeBaseBlock();
    setDescriptor(noName, 1, 0xFF, "SERIAL\n");
    std::vector<std::uint8_t> secondNameIgnored = namedBlock("First\n");
    setDescriptor(secondNameIgnored, 3, 0xFC, "Second\n");
    std::vector<std::uint8_t> notDescriptor = namedBlock("Hidden\n");
    // Descriptors are 18 bytes each from byte 54 on, so number 1 starts at 72 and this sets byte
    // 73.
    notDescriptor[54 + 18 + 1] = 0x01;  // byte 1 not 0: a timing, not a descriptor
    std::vector<std::uint8_t> reservedByteSet = namedBlock("Hidden\n");
    reservedByteSet[54 + 18 + 2] = 0x01;
    // The expected "ABC:34:12" is the fallback: vendor, then product bytes 10 and 11 in hex. The
    // NUL case gives its length, 5, because a string_view made from the bare literal would end
    // before the NUL and never test it.
    const Case cases[] = {
        {"thirteen bytes without line feed", namedBlock("ABCDEFGHIJKLM"), "ABCDEFGHIJKLM"},
        {"stops at the line feed", namedBlock("AB\nCD"), "AB"},
        {"stops at a NUL", namedBlock(std::string_view("AB\0  ", 5)), "AB"},
        {"UTF-8 name", namedBlock("Caf\xC3\xA9\n"), "Caf\xC3\xA9"},
        {"invalid UTF-8 falls back", namedBlock("Caf\xE9\n"), "ABC:34:12"},
        {"no name descriptor falls back", noName, "ABC:34:12"},
        {"first name descriptor wins", secondNameIgnored, "First"},
        {"byte 1 not 0 is no descriptor", notDescriptor, "ABC:34:12"},
        {"byte 2 not 0 is no name", reservedByteSet, "ABC:34:12"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        const EdidParseResult result = EDID::parsedDictionaryForEDID(test.block);
        ASSERT_TRUE(result.dictionary);
        EXPECT_EQ(result.dictionary->modelName, test.modelName);
    }
}

TEST(EdidParser, FallbackNameUsesLowerCaseHex) {
    // The name shows the bytes in stored order, with a leading zero kept, while the product number
    // puts byte 11 high: 0x0CAB = 12 * 256 + 171 = 3243.
    std::vector<std::uint8_t> block = makeBaseBlock();
    block[10] = 0xAB;
    block[11] = 0x0C;
    const EdidParseResult result = EDID::parsedDictionaryForEDID(block);
    ASSERT_TRUE(result.dictionary);
    EXPECT_EQ(result.dictionary->modelName, "ABC:ab:0c");
    EXPECT_EQ(result.dictionary->productID, "3243");
}

TEST(EdidParser, BlockTypeClassifiesDescriptors) {
    struct Case {
        std::array<std::uint8_t, 18> block;
        int type;
    };
    // The tag in byte 3 counts only when the three bytes before it are 0. A set byte 2 gives -1; a
    // set byte 0 or 1 gives -2, meaning no descriptor at all. Bytes not listed are 0.
    const Case cases[] = {
        {{0, 0, 0, 0xFC}, 0xFC},
        {{0, 0, 0, 0x00}, 0},
        {{0, 0, 1, 0xFC}, -1},
        {{0, 1, 0, 0xFC}, -2},
        {{1, 0, 0, 0xFC}, -2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        EXPECT_EQ(EDID::blockType(test.block), test.type);
    }
}

TEST(EdidParser, BadChecksumOrHeaderIsLoggedAndStillParsed) {
    std::vector<std::uint8_t> badChecksum = namedBlock("Panel\n");
    // Flipping one bit of the checksum byte itself spoils the sum and leaves the fields and header
    // intact.
    badChecksum[127] ^= 0x01;
    std::vector<std::uint8_t> badHeader = namedBlock("Panel\n");
    badHeader[3] = 0x00;
    // Fixing the sum after the header edit leaves the header as the only fault, so the test can
    // require that no checksum warning appears.
    fixChecksum(badHeader);

    {
        // Each capture has its own scope, so the first has stopped listening before the second
        // starts and neither sees the other's lines.
        LogCapture log;
        const EdidParseResult result = EDID::parsedDictionaryForEDID(badChecksum);
        ASSERT_TRUE(result.dictionary);
        EXPECT_EQ(result.dictionary->modelName, "Panel");
        EXPECT_TRUE(log.contains("EDID> checksum failed."));
        EXPECT_FALSE(log.contains("header"));
    }
    {
        LogCapture log;
        const EdidParseResult result = EDID::parsedDictionaryForEDID(badHeader);
        ASSERT_TRUE(result.dictionary);
        EXPECT_EQ(result.dictionary->vendorName, "ABC");
        EXPECT_TRUE(log.contains("EDID> v1 header seems incorrect."));
        EXPECT_FALSE(log.contains("checksum"));
    }
}

// Only the given length decides the status: below 128 bytes is too short, and from there on a
// declared extension count that does not match the data is still accepted.
TEST(EdidParser, LengthRules) {
    struct Case {
        const char* description;
        std::size_t size;
        std::uint8_t declaredExtensions;
        EdidParseStatus status;
    };
    const Case cases[] = {
        {"empty", 0, 0, EdidParseStatus::TooShort},
        {"one byte short of a block", 127, 0, EdidParseStatus::TooShort},
        {"one block", 128, 0, EdidParseStatus::Parsed},
        {"base block alone, extensions declared", 128, 3, EdidParseStatus::Parsed},
        {"one extension, complete", 256, 1, EdidParseStatus::Parsed},
        {"one extension, cut short", 255, 1, EdidParseStatus::Parsed},
        {"two declared, one given", 256, 2, EdidParseStatus::Parsed},
        {"255 declared, two given", 384, 255, EdidParseStatus::Parsed},
        {"trailing bytes after the declared blocks", 130, 0, EdidParseStatus::Parsed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.description);
        std::vector<std::uint8_t> data = makeBaseBlock();
        data[126] = test.declaredExtensions;
        // The sum is set while the data is still one whole block. The resize after it either cuts
        // that block or appends zero bytes, which stand in for extension blocks.
        fixChecksum(data);
        data.resize(test.size, 0x00);
        // Only the given bytes are visible: a read past them is caught by the sanitizer build.
        const std::vector<std::uint8_t> exact(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(test.size));
        const EdidParseResult result = EDID::parsedDictionaryForEDID(exact);
        EXPECT_EQ(result.status, test.status);
        // A dictionary must be present exactly when the status is Parsed.
        EXPECT_EQ(result.dictionary.has_value(), test.status == EdidParseStatus::Parsed);
    }
}

}  // namespace
