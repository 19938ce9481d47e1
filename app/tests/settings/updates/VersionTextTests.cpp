/*
 * Tests how the published version text is read, in four steps: single numbers, the installed
 * version, the comparison of the two, and the archive name taken from the text. The comparison
 * rows run through both parsers, so they depend on the rules that the number and installed-version
 * tests pin down separately. `newer` and `archiveName` come from the same call but are checked in
 * separate tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "updates/UpdateCheck.h"

namespace app::settings::updates {
namespace {

struct ComparisonCase {
    const char* installed;
    const char* published;
    bool newer;
    // PrintToString quotes the text and escapes control characters, so rows that differ only in CR
    // or LF can be told apart in the output.
    friend void PrintTo(const ComparisonCase& c, std::ostream* os) {
        *os << c.installed << " vs " << ::testing::PrintToString(std::string(c.published));
    }
};

class AutoUpdateVersionComparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(AutoUpdateVersionComparison, AnswersWhetherThePublishedVersionIsNewer) {
    const ComparisonCase& c = GetParam();
    EXPECT_EQ(readLatestVersionText(c.published, parseInstalledVersion(c.installed)).newer, c.newer)
        << c.installed << " vs " << c.published;
}

// The part after the underscore is split at dots and compared number by number. "1.3.zip" against
// 1.2.3 is decided by 3 > 2, before the third piece counts. In the last two rows the installed
// 30000000000 is cut to 2147483647 and equals the published major, so 0.0 is not newer and 0.1 is.
// A higher number is not enough: the text must also name an archive, which is why "3zip" fails
// against 1.2.3.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoUpdateVersionComparison,
    ::testing::Values(
        ComparisonCase{"1.9.9", "Lumivane_2.0.0.zip", true}, ComparisonCase{"2.0.0", "Lumivane_1.9.9.zip", false},
        ComparisonCase{"1.2.3", "Lumivane_1.2.3.zip", false},  // equal is not newer
        ComparisonCase{"1.2.3", "Lumivane_1.2.4.zip", true},
        ComparisonCase{"1.2.3", "Lumivane_1.3.zip", true},   // pieces 1, 3, zip
        ComparisonCase{"1.2.0", "Lumivane_1.2.zip", false},  // third piece "zip" reads 0
        ComparisonCase{"1.2", "Lumivane_1.2.9.zip", false},  // two-piece install has patch 9
        ComparisonCase{"1.2", "Lumivane_1.2.10.zip", true},
        ComparisonCase{"1.2.3", "lumivane_9.0.0.zip", false},  // product word is case-sensitive
        ComparisonCase{"1.2.3", "Lumivane-9.0.0.zip", false},  // no underscore
        ComparisonCase{"1.2.3", "Lumivane_9.0.0", false},      // no zip
        ComparisonCase{"1.2.3", "Lumivane_9.0.0.ZIP", false},
        ComparisonCase{"1.2.3", "Lumivane_9.0.0.zip\r\n", true},  // CR LF removed
        ComparisonCase{"1.2.3", "Lumivane_9.0.0.zip\n", true},    // "zip\n" still holds zip
        ComparisonCase{"1.2.3", "Lumivane_9.0.0.zip\r", true},    // a lone CR stays; "zip\r" holds zip
        ComparisonCase{"1.2.2", "Lumivane_1.2.3_beta.zip", false},  // second part 1.2.3 lacks zip
        ComparisonCase{"1.2.3", "Lumivane_3zip", false},            // newer, but names no archive
        ComparisonCase{"1.2.3", "Lumivane_1zip", false},            // equal major, fewer than two pieces
        ComparisonCase{"0.2.3", "Lumivane_1zip", false},            // newer, but names no archive
        ComparisonCase{"0.2.3", "Lumivane_1.zip", false},           // an archive version has two numbers
        ComparisonCase{"1.2.3", "Lumivane_3.zip", false},
        ComparisonCase{"1.2.3", "Lumivane_3.0.zip", true},
        ComparisonCase{"1.2.3", "", false}, ComparisonCase{"1.2.3", "Lumivane_", false},
        ComparisonCase{"1.2.3", "Lumivane", false},
        ComparisonCase{"1.2.3", "Lumivane_30000000000.0.0.zip", true},  // 3e10 clamps to the 32-bit limit
        ComparisonCase{"30000000000.0.0", "Lumivane_2147483647.0.0.zip", false},
        ComparisonCase{"30000000000.0.0", "Lumivane_2147483647.0.1.zip", true}));

struct NumberCase {
    const char* piece;
    std::int32_t value;
    friend void PrintTo(const NumberCase& c, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(c.piece));
    }
};

class AutoUpdateVersionNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AutoUpdateVersionNumber, ReadsLeadingDecimalDigits) {
    // The quotes make blank and empty pieces visible in a failure message.
    EXPECT_EQ(readVersionNumber(GetParam().piece), GetParam().value) << '"' << GetParam().piece << '"';
}

// Reading skips leading blanks, takes at most one sign and stops at the first character that is no
// digit: "3zip" gives 3, while "+-4" gives 0 because no digit follows the first sign. Without
// digits the result is 0, which is why "1.2.zip" compares as 1.2.0. Values beyond 32 bits are cut
// to the nearest limit instead of wrapping around.
INSTANTIATE_TEST_SUITE_P(Table, AutoUpdateVersionNumber,
                         ::testing::Values(NumberCase{"12", 12}, NumberCase{" \t12", 12}, NumberCase{"+7", 7},
                                           NumberCase{"-3", -3}, NumberCase{"zip", 0}, NumberCase{"3zip", 3},
                                           NumberCase{"", 0}, NumberCase{"-", 0}, NumberCase{"+-4", 0},
                                           NumberCase{"30000000000", std::numeric_limits<std::int32_t>::max()},
                                           NumberCase{"-30000000000", std::numeric_limits<std::int32_t>::min()}));

TEST(AutoUpdateInstalledVersion, TwoPiecesHavePatchNineAndFurtherPiecesAreIgnored) {
    const InstalledVersion two = parseInstalledVersion("4.5");
    EXPECT_EQ(two.major, 4);
    EXPECT_EQ(two.minor, 5);
    // The assumed 9 means that an install known only as 4.5 is not offered 4.5.1 to 4.5.9; the
    // first newer patch is 4.5.10.
    EXPECT_EQ(two.patch, 9);
    const InstalledVersion four = parseInstalledVersion("4.5.6.7");
    EXPECT_EQ(four.patch, 6);
    const InstalledVersion one = parseInstalledVersion("4");
    // The 9 applies to exactly two pieces; with one piece both missing numbers are 0.
    EXPECT_EQ(one.minor, 0);
    EXPECT_EQ(one.patch, 0);
}

struct ArchiveCase {
    const char* text;
    const char* archive;  // empty: nothing may be opened
    friend void PrintTo(const ArchiveCase& c, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(c.text));
    }
};

class AutoUpdateArchiveName : public ::testing::TestWithParam<ArchiveCase> {};

// The name does not depend on the comparison: "Lumivane_0.9.zip" is older than the 1.0.0 used here
// and is still returned.
TEST_P(AutoUpdateArchiveName, OnlyAPlainArchiveNameIsOffered) {
    EXPECT_EQ(readLatestVersionText(GetParam().text, parseInstalledVersion("1.0.0")).archiveName, GetParam().archive)
        << GetParam().text;
}

// The whole text must be the product word, an underscore, at least two dotted numbers and ".zip";
// a single line end after it is dropped. The name becomes part of the address that is opened, so a
// query, a fragment or "../" would lead somewhere else. "9..0" fails on its empty piece, and a
// second line makes the text more than one name.
INSTANTIATE_TEST_SUITE_P(Table, AutoUpdateArchiveName,
                         ::testing::Values(ArchiveCase{"Lumivane_9.0.0.zip", "Lumivane_9.0.0.zip"},
                                           ArchiveCase{"Lumivane_9.0.0.zip\r\n", "Lumivane_9.0.0.zip"},
                                           ArchiveCase{"Lumivane_9.0.0.zip\n", "Lumivane_9.0.0.zip"},
                                           ArchiveCase{"Lumivane_0.9.zip", "Lumivane_0.9.zip"},
                                           ArchiveCase{"Lumivane_1.zip", ""}, ArchiveCase{"Lumivane_1zip", ""},
                                           ArchiveCase{"Lumivane_9.0.0.zip?x=../y", ""},
                                           ArchiveCase{"Lumivane_9.0.0.zip?x=y", ""},
                                           ArchiveCase{"Lumivane_9.0.0.zip#top", ""}, ArchiveCase{"other.zip", ""},
                                           ArchiveCase{"Lumivane_9.0.0.zipx", ""},
                                           ArchiveCase{"Lumivane_9..0.zip", ""},
                                           ArchiveCase{"Lumivane_9.0.0.zip\nLumivane_1.0.zip", ""},
                                           ArchiveCase{"Lumivane_../../9.zip", ""},
                                           ArchiveCase{"Lumivane_1.2.3_beta.zip", ""}));

}  // namespace
}  // namespace app::settings::updates
