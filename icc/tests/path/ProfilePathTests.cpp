/*
 * Checks the text conversion by itself and then the joining built on it, without touching the
 * disk: joinProfilePath only composes a path, so the folders named here need not exist.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "path/ProfilePath.h"

namespace {

using profex::path::joinProfilePath;
using profex::path::utf8FromUtf16;

TEST(ProfilePath, ConvertsUtf16ToUtf8) {
    // Encodings from the Unicode standard's UTF-8 and UTF-16 examples.
    struct Case {
        std::u16string text;
        std::optional<std::string> utf8;
    };
    // The letter z is no hexadecimal digit, so it ends the escape before it and stands as a
    // separate unit.
    const Case cases[] = {
        {u"Display.icc", "Display.icc"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // U+1F600 as a surrogate pair
        {u"a\xD83D", std::nullopt},             // high surrogate at the end
        {u"\xDE00z", std::nullopt},             // low surrogate alone
        {u"\xD83Dz", std::nullopt},             // high surrogate without its pair
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.utf8));
        // An empty optional equals only another empty one, so a refusal cannot pass for an empty
        // string.
        EXPECT_EQ(utf8FromUtf16(test.text), test.utf8);
    }
}

TEST(ProfilePath, JoinsWithExactlyOneAddedSlash) {
    EXPECT_EQ(joinProfilePath(u"/tmp/Profiles", u"Display 1.icc"), std::filesystem::path("/tmp/Profiles/Display 1.icc"));
    EXPECT_EQ(joinProfilePath(u"/tmp/Profiles/", u"x.icc"), std::filesystem::path("/tmp/Profiles//x.icc"));
}

TEST(ProfilePath, RefusesNamesThatLeaveTheFolderAndEmptyParts) {
    // Besides names with a path meaning, the list holds an empty name and one with a line feed.
    const std::u16string refused[] = {u"..", u".", u"../x.icc", u"sub/x.icc", u"/etc/passwd", u"", u"x\n.icc"};
    for (const std::u16string& name : refused) {
        SCOPED_TRACE(testing::PrintToString(utf8FromUtf16(name)));
        EXPECT_EQ(joinProfilePath(u"/tmp/Profiles", name), std::nullopt);
    }
    // The loop varies only the name, so the empty folder is tried here.
    EXPECT_EQ(joinProfilePath(u"", u"x.icc"), std::nullopt);
}

}  // namespace
