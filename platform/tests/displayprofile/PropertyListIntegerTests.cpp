/*
 * Checks the reading of one non-negative integer from an XML property list on disk. The cases
 * write a small list into the test's folder, read the key DisplayID and look at the two parts of
 * the answer, a value or an error text. They cover accepted values, lists with the wrong content
 * and files that should not be read as lists.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PropertyListInteger.h"
#include "platform/testing/DisplayProfileTest.h"

namespace {

// Adds to the shared fixture a way to put a list on disk.
class PropertyListInteger : public platform::testing::DisplayProfileTest {
protected:
    // Every call writes to the same name, so a list has to be read before the next one is made;
    // the loops below do so one case at a time.
    std::filesystem::path list(const std::string& text) {
        return writeFile("TestProfile", std::vector<std::uint8_t>(text.begin(), text.end()));
    }
};

// Wraps the body in the header and the root element of a list, so that a case states only what
// differs.
std::string xmlList(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The list without its last 20 characters: inside the dictionary.
std::string cutShort(const std::string& text) {
    // The closing lines take 10 characters and "</dict>" 7 more, so the text with one integer ends
    // in "</integ". The text must have at least 20 characters; with fewer the count would wrap
    // round and nothing would be cut.
    return text.substr(0, text.size() - 20);
}

TEST_F(PropertyListInteger, ReadsTheIntegerUnderItsKey) {
    struct Case {
        const char* why;
        std::string body;
        std::uint64_t expected;
    };
    // Zero is a real value here and must not be mistaken for a missing key. The largest case,
    // 4294967295, is 2^32 - 1, which a signed 32-bit integer could not hold.
    const Case cases[] = {
        {"the only key", "<dict><key>DisplayID</key><integer>2</integer></dict>", 2},
        {"among other keys", "<dict><key>Other</key><string>x</string><key>DisplayID</key><integer>0</integer></dict>", 0},
        {"a display identifier of 32 bits", "<dict><key>DisplayID</key><integer>4294967295</integer></dict>",
         4294967295ULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = platform::readPropertyListInteger(list(xmlList(c.body)), "DisplayID");
        // Without a value the dereference below would be invalid, so the test stops here and shows
        // the error.
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(*read.value, c.expected);
    }
}

// A list from outside gives a value only when it is what the writer makes;
// otherwise no value and a reason, never a default.
TEST_F(PropertyListInteger, RefusesWhatIsNotAnIntegerUnderTheKey) {
    struct Case {
        const char* why;
        std::string text;
        const char* reason;
    };
    // Each reason is a fragment looked for in the error, so the full message may say more. An
    // empty dictionary counts as a missing key, while an array at the root has a reason of its
    // own.
    const Case cases[] = {
        {"the key missing", xmlList("<dict><key>Other</key><integer>1</integer></dict>"), "no key \"DisplayID\""},
        {"an empty dictionary", xmlList("<dict/>"), "no key \"DisplayID\""},
        {"a string value", xmlList("<dict><key>DisplayID</key><string>1</string></dict>"), "is no integer"},
        {"a real value", xmlList("<dict><key>DisplayID</key><real>1.5</real></dict>"), "is no integer"},
        {"a negative integer", xmlList("<dict><key>DisplayID</key><integer>-1</integer></dict>"), "is negative"},
        {"an array at the root", xmlList("<array><integer>1</integer></array>"), "holds no dictionary"},
        {"cut short", cutShort(xmlList("<dict><key>DisplayID</key><integer>1</integer></dict>")), "no XML property list"},
        {"no property list at all", "DisplayID=1\n", "no XML property list"},
        {"an empty file", "", "no XML property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = platform::readPropertyListInteger(list(c.text), "DisplayID");
        EXPECT_FALSE(read.value);
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
}

TEST_F(PropertyListInteger, RefusesMissingOversizedAndSpecialFiles) {
    struct Case {
        const char* why;
        std::filesystem::path file;
    };
    // 2 << 20 is 2097152 spaces, or 2 MiB. They follow a well-formed dictionary inside the root
    // element, so it is the size and not the content that has to cause the refusal.
    const std::string padding(2U << 20, ' ');
    const Case cases[] = {
        {"missing", folder() / "absent"},
        {"a folder", folder()},
        {"larger than any list the programs write",
         list(xmlList("<dict><key>DisplayID</key><integer>1</integer></dict>" + padding))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto read = platform::readPropertyListInteger(c.file, "DisplayID");
        EXPECT_FALSE(read.value);
        // Any error text will do here; only a silent refusal would fail.
        EXPECT_FALSE(read.error.empty());
    }
}

}  // namespace
