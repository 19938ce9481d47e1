/*
 * Tests how colour profiles in a folder are found, dated and listed by their description. Little
 * CMS generates real profiles in memory, and the fixture writes them to a temporary folder and
 * records an invented creation date for each. The listing is given a lookup into those dates, so
 * its order does not depend on the file system. The last test goes below the files and hands raw
 * tag bytes straight to the decoder.
 */
#include "facade/ProfileListing.h"

#include <unistd.h>

#include <lcms2.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "facade/ProfileDescription.h"

namespace {

namespace fs = std::filesystem;
using app::facade::ProfileDate;
using app::facade::ProfileDescriptions;

// A display profile written by Little CMS with `description` as its "desc"
// tag: version 2 writes a textDescriptionType, version 4 a multiLocalizedUnicodeType.
std::vector<std::uint8_t> profileDescribedAs(const std::string& description, double version = 2.1) {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // The version has to be set before the tag is written, because Little CMS picks the tag's type
    // from the version the profile has at that moment.
    cmsSetProfileVersion(profile, version);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    // cmsWriteTag keeps a duplicate of the text, so this one is still ours to free.
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // With no buffer this call only reports the size needed; the second call fills the vector made
    // to that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's
        // folders. Leftovers under the same name are removed first, as a stray profile would
        // change the listing.
        m_folder = fs::temp_directory_path() / ("lumivane-profile-list-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // Writes the file and gives it a creation date `day` days after the epoch.
    void add(const std::string& relative, const std::vector<std::uint8_t>& bytes, int day) {
        const fs::path file = m_folder / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed and its bytes written out by the end of
        // this statement, before a test reads it. Opening it also empties an existing file, which
        // lets a test reuse one name for profiles of different lengths.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        m_dates[file] = ProfileDate(std::chrono::hours(24 * day));
    }

    // The dictionary is taken by value, so the listing adds to a copy and a test can compare the
    // result with the one it passed in.
    ProfileDescriptions list(ProfileDescriptions out = {}) {
        app::facade::getLatestFiveColorProfile(m_folder, out, [this](const fs::path& file) -> std::optional<ProfileDate> {
            const auto found = m_dates.find(file);
            if (found == m_dates.end()) return std::nullopt;
            return found->second;
        });
        return out;
    }

    const fs::path& folder() const { return m_folder; }

private:
    fs::path m_folder;
    std::map<fs::path, ProfileDate> m_dates;
};

TEST_F(ProfileFolder, TheFiveNewestProfilesAreListedByDescriptionWithTheOlderOfTwoEqualDescriptionsKept) {
    auto truncated = profileDescribedAs("Truncated");
    // Half the file is gone while the header still states the full length. The file keeps its .icc
    // name and its date, so it is still a candidate for the list.
    truncated.resize(truncated.size() / 2);
    add("oldest.icc", profileDescribedAs("Oldest"), 1);
    add("older.icm", profileDescribedAs("Older"), 2);
    add("nested/deeper/office.icc", profileDescribedAs("Office"), 3);
    add("studio-a.icc", profileDescribedAs("Studio"), 4);
    add("studio-b.icc", profileDescribedAs("Studio", 4.3), 6);
    add("cut.icc", truncated, 7);
    add("newest.icm", profileDescribedAs("Newest", 4.3), 8);
    // This file and notes.txt are the two newest, yet neither is listed nor takes one of the five
    // places: the extension is matched with its case, and .txt is no profile extension.
    add("capitals.ICC", profileDescribedAs("Capitals"), 9);
    add("notes.txt", profileDescribedAs("Notes"), 10);

    // The days of the five are 8, 7, 6, 4 and 3. The unreadable file of day 7 uses up its place,
    // so "Older" of day 2 does not move up. Going from newest to oldest, studio-a overwrites the
    // entry of studio-b, which leaves three.
    const ProfileDescriptions expected{
        {"Newest", "newest.icm"},
        {"Studio", "studio-a.icc"},  // studio-b is newer and processed first
        {"Office", "nested/deeper/office.icc"},
    };
    // Newest five: newest, cut (skipped), studio-b, studio-a, office.
    EXPECT_EQ(list(), expected);
}

TEST_F(ProfileFolder, FewerThanSixProfilesAreAllListed) {
    add("a.icc", profileDescribedAs("A profile"), 1);
    add("b.icc", profileDescribedAs("B profile"), 2);
    EXPECT_EQ(list(), (ProfileDescriptions{{"A profile", "a.icc"}, {"B profile", "b.icc"}}));
}

TEST_F(ProfileFolder, AMissingOrEmptyFolderLeavesTheDictionaryAsItWas) {
    const ProfileDescriptions before{{"kept", "kept.icc"}};
    EXPECT_EQ(list(before), before);
    fs::remove_all(folder());
    EXPECT_EQ(list(before), before);
}

TEST_F(ProfileFolder, TheRealDatingFindsADateForAFileAndNoneForAMissingOne) {
    add("a.icc", profileDescribedAs("A"), 1);
    // The day given to add() plays no part here, since this function asks the file system and not
    // the fixture's map.
    EXPECT_TRUE(app::facade::profileCreationDate(folder() / "a.icc"));
    EXPECT_FALSE(app::facade::profileCreationDate(folder() / "missing.icc"));
}

// Descriptions as Little CMS wrote them come back whole, whatever their length
// and last letters, in either tag type.
TEST_F(ProfileFolder, DescriptionsAreReadWholeFromBothTagTypes) {
    const std::string descriptions[] = {"Dance", "Office desk", "sRGB", "A", "Studio profile with a long name ce",
                                        std::string(200, 'x')};
    for (const double version : {2.1, 4.3}) {
        for (const std::string& description : descriptions) {
            SCOPED_TRACE(description + " v" + std::to_string(version));
            add("p.icc", profileDescribedAs(description, version), 1);
            EXPECT_EQ(app::facade::descriptionForProfile(folder() / "p.icc"), description);
        }
    }
}

TEST_F(ProfileFolder, FilesThatAreNoProfilesHaveNoDescription) {
    auto truncated = profileDescribedAs("Cut");
    // 200 bytes hold the 128-byte header, the 4-byte tag count and five whole 12-byte table
    // entries (132 + 60 = 192), so the table itself is cut and no tag data is left.
    truncated.resize(200);
    add("cut.icc", truncated, 1);
    add("text.icc", {'h', 'e', 'l', 'l', 'o'}, 1);
    add("empty.icc", {}, 1);
    fs::create_directories(folder() / "folder.icc");
    for (const char* name : {"cut.icc", "text.icc", "empty.icc", "folder.icc", "missing.icc"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(app::facade::descriptionForProfile(folder() / name));
    }
}

// Tag data with counts that point past its end, or text that is not ASCII.
TEST(ProfileDescriptionTag, TagDataThatDoesNotHoldWhatItsCountsSayIsRefused) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        Bytes tag;
        std::optional<std::string> text;
    };
    // In a "desc" tag the text starts at byte 12 and its count includes the closing zero: 3 covers
    // "Ab", while 9 would need 21 bytes of the 15 present. The huge count plus 12 wraps to 11 in
    // 32 bits, which would seem to fit in 13 bytes. In the "mluc" tag, 16 bytes of header and one
    // 12-byte record put the text at 28, and 28 + 4 is exactly the 32 bytes present; offset 30
    // would need 34.
    const Case cases[] = {
        {"ascii", {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 3, 'A', 'b', 0}, "Ab"},
        {"count past the end", {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 9, 'A', 'b', 0}, std::nullopt},
        {"huge count", {'d', 'e', 's', 'c', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'A'}, std::nullopt},
        {"not ascii", {'d', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 2, 0xC3, 0}, std::nullopt},
        {"header only", {'d', 'e', 's', 'c', 0, 0, 0, 0}, std::nullopt},
        {"other type", {'t', 'e', 'x', 't', 0, 0, 0, 0, 'A', 0}, std::nullopt},
        {"mluc", {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S', 0, 0, 0, 4, 0, 0, 0, 28,
                  0, 'O', 0, 'k'},
         "Ok"},
        {"mluc offset past the end",
         {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12, 'e', 'n', 'U', 'S', 0, 0, 0, 4, 0, 0, 0, 30, 0, 'O', 0,
          'k'},
         std::nullopt},
        {"mluc without records", {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::facade::decodeDescriptionTag(c.tag), c.text);
    }
}

}  // namespace
