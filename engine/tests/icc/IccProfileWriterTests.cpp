/*
 * Builds profiles in memory and reads the bytes back at their ICC positions to check header, tag
 * directory and tag data. Two kinds of content feed the tests: one without lookup tables, which
 * gives 11 tags, and one with a table for each direction, which gives 15. The directory begins
 * with a count at byte 128, followed from byte 132 by 12-byte entries of signature, offset and
 * size; most tests find their tags through it. Content that cannot be written must give an empty
 * profile.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "icc/IccHeader.h"
#include "icc/IccProfileWriter.h"
#include "icc/ProfileGrid.h"

namespace {

using namespace tintor::icc;

// Each byte is widened to 32 unsigned bits before the shift; as a plain int, a byte of 0x80 or
// more shifted by 24 would reach the sign bit. The caller must make sure that four bytes exist at
// the offset.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3];
}

// Copies exactly count bytes, zeros included, so a comparison can cover a terminating zero as
// well. The range is not checked here.
std::string text(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t count) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// Leaves both lookup tables unset, which is what makes the writer produce the 11-tag kind.
IccProfileContent matrixContent(float version, std::string description) {
    IccProfileContent content;
    Kest_VEDU_InitializeHeader(&content.header, version);
    content.copyright = "Copyright (c) Lumivane";
    content.description = std::move(description);
    content.mediaWhite = {0.9642F, 1.0F, 0.82491F};
    return content;
}

// Starts from the matrix content and adds both tables, since the writer refuses one without the
// other. The grid is all zeros: the tests that use this content look at sizes and positions, not
// at colours.
IccProfileContent tableContent() {
    IccProfileContent content = matrixContent(2.0F, "2024-5-7-22-250-6500");
    tintor::ProfileGrid grid{};
    content.deviceToPcs = tintor::buildDeviceToPcsLut(grid);
    content.pcsToDevice = tintor::buildPcsToDeviceLut({0.4F, 0.2F, 0.0F}, {0.4F, 0.7F, 0.1F}, {0.1F, 0.1F, 0.7F}, 2.2);
    return content;
}

// ICC.1:2010 section 7.2: the header fields of a display profile with RGB data
// and an XYZ connection space.
TEST(IccProfileWriter, HeaderBytes) {
    for (const float version : {2.0F, 4.0F}) {
        SCOPED_TRACE(version);
        const auto profile = Kest_VEDU_MakeProfile(matrixContent(version, "2024-5-7-22-250-6500"));
        ASSERT_GE(profile.size(), 132U);
        EXPECT_EQ(bigEndian32(profile, 0), profile.size());
        EXPECT_EQ(profile.size() % 4, 0U);
        EXPECT_EQ(text(profile, 4, 4), "APPL");
        // The major version is the top byte of the word, so 4.0 is written as 0x04000000.
        EXPECT_EQ(bigEndian32(profile, 8), version == 4.0F ? 0x04000000U : 0x02000000U);
        EXPECT_EQ(text(profile, 12, 4), "mntr");
        EXPECT_EQ(text(profile, 16, 4), "RGB ");
        EXPECT_EQ(text(profile, 20, 4), "XYZ ");
        EXPECT_EQ(text(profile, 36, 4), "acsp");
        EXPECT_EQ(text(profile, 40, 4), "APPL");
        EXPECT_EQ(bigEndian32(profile, 64), 0U);
        // The D50 white as s15Fixed16 numbers: 0.9642 × 65536 = 63189.8, rounded to 63190 =
        // 0xF6D6, then 1.0 and 0.82491 in the same way.
        EXPECT_EQ(bigEndian32(profile, 68), 0x0000F6D6U);
        EXPECT_EQ(bigEndian32(profile, 72), 0x00010000U);
        EXPECT_EQ(bigEndian32(profile, 76), 0x0000D32DU);
        EXPECT_EQ(text(profile, 80, 4), "QEM ");
        // Covers the profile ID and the reserved bytes, up to the tag count at 128.
        EXPECT_TRUE(std::all_of(profile.begin() + 84, profile.begin() + 128, [](auto b) { return b == 0; }));
        EXPECT_EQ(bigEndian32(profile, 128), 11U);
    }
}

TEST(IccProfileWriter, DirectoryListsEveryTagInsideTheProfileWithoutOverlap) {
    struct Case {
        const char* kind;
        IccProfileContent content;
        std::vector<std::string> signatures;
    };
    const std::vector<std::string> matrixTags = {"cprt", "desc", "wtpt", "rTRC", "gTRC", "bTRC",
                                                 "rXYZ", "gXYZ", "bXYZ", "chad", "lumi"};
    std::vector<std::string> tableTags = matrixTags;
    // The table kind keeps the eleven tags in the same order and appends four, so an index below
    // 11 means the same tag in both kinds.
    tableTags.insert(tableTags.end(), {"A2B0", "A2B1", "B2A0", "B2A1"});
    const Case cases[] = {{"matrix", matrixContent(2.0F, "x"), matrixTags},
                          {"table", tableContent(), tableTags}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto profile = Kest_VEDU_MakeProfile(c.content);
        ASSERT_EQ(bigEndian32(profile, 128), c.signatures.size());
        // The first tag may not start before the directory ends: 132 + 12 × 11 = 264 for the
        // matrix kind, 132 + 12 × 15 = 312 for the table kind. After that, each tag must start at
        // or after the end of the one before it.
        std::size_t previousEnd = 132 + 12 * c.signatures.size();
        for (std::size_t i = 0; i < c.signatures.size(); ++i) {
            const std::size_t entry = 132 + 12 * i;
            const std::uint32_t offset = bigEndian32(profile, entry + 4);
            const std::uint32_t size = bigEndian32(profile, entry + 8);
            EXPECT_EQ(text(profile, entry, 4), c.signatures[i]);
            EXPECT_EQ(offset % 4, 0U);
            EXPECT_GE(offset, previousEnd);
            EXPECT_LE(offset + size, profile.size());
            previousEnd = offset + size;
        }
    }
}

TEST(IccProfileWriter, LutTagsHaveTheirLut16Sizes) {
    const auto profile = Kest_VEDU_MakeProfile(tableContent());
    // Entries 11 and 12 are A2B0 and A2B1, 13 and 14 are B2A0 and B2A1. Both sizes leave a
    // remainder of 2 when divided by 4, hence two filler bytes before the next multiple of 4; the
    // directory gives the size without them.
    for (const auto& [index, size] : {std::pair{11, 7498U}, {12, 7498U}, {13, 30538U}, {14, 30538U}}) {
        EXPECT_EQ(bigEndian32(profile, 132 + 12 * index + 8), size);
        const std::uint32_t offset = bigEndian32(profile, 132 + 12 * index + 4);
        EXPECT_EQ(text(profile, offset, 4), "mft2");
        EXPECT_EQ(profile[offset + size], 0);  // the two bytes after the tag
        EXPECT_EQ(profile[offset + size + 1], 0);
    }
}

// The directory of both kinds: fixed tag sizes (desc 116 whatever its text),
// offsets from the end of the directory rounded up to 4, and the profile sizes
// 2212 and 78340 with zeros after the last tag.
TEST(IccProfileWriter, LayoutHasTheFixedOffsetsSizesAndProfileLength) {
    struct Case {
        const char* kind;
        IccProfileContent content;
        std::uint32_t profileSize;
        std::vector<std::uint32_t> offsets;
    };
    // One list serves both kinds; the matrix case uses only its first eleven sizes.
    const std::vector<std::uint32_t> sizes = {100, 116, 20,  524, 524,  524,  20,   20,
                                              20,  44,  20,  7498, 7498, 30538, 30538};
    // Two steps of the table case: desc starts at 412 and ends at 412 + 116 = 528, where wtpt
    // follows at once; A2B0 ends at 2244 + 7498 = 9742, so A2B1 starts at 9744.
    const Case cases[] = {
        {"matrix", matrixContent(2.0F, "2024-5-7-22-250-6500"), 2212,
         {264, 364, 480, 500, 1024, 1548, 2072, 2092, 2112, 2132, 2176}},
        {"table", tableContent(), 78340,
         {312, 412, 528, 548, 1072, 1596, 2120, 2140, 2160, 2180, 2224, 2244, 9744, 17244, 47784}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto profile = Kest_VEDU_MakeProfile(c.content);
        ASSERT_EQ(profile.size(), c.profileSize);
        EXPECT_EQ(bigEndian32(profile, 0), c.profileSize);
        ASSERT_EQ(bigEndian32(profile, 128), c.offsets.size());
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_EQ(bigEndian32(profile, 132 + 12 * i + 4), c.offsets[i]) << i;
            EXPECT_EQ(bigEndian32(profile, 132 + 12 * i + 8), sizes[i]) << i;
        }
        // The matrix tags end at 2176 + 20 = 2196, which leaves 16 zeros up to 2212; the table
        // tags end at 47784 + 30538 = 78322, which leaves 18 up to 78340.
        const std::size_t end = c.offsets.back() + sizes[c.offsets.size() - 1];
        EXPECT_TRUE(std::all_of(profile.begin() + static_cast<std::ptrdiff_t>(end), profile.end(),
                                [](auto b) { return b == 0; }));
    }
}

// The desc tag keeps 116 bytes: a 28-character text is written in full (24 + 29
// bytes), and a text too long for the tag is cut so that it cannot run into wtpt.
TEST(IccProfileWriter, DescriptionTagKeepsItsSizeAndStaysInsideIt) {
    struct Case {
        std::string description;
        std::string written;
    };
    // Of the 116 bytes, 24 are not text, which leaves 92 for the characters and their terminating
    // zero. A text of 99 is therefore cut to 91.
    const Case cases[] = {{"2024-12-17-HDR-HLG-1000-6500", "2024-12-17-HDR-HLG-1000-6500"},
                          {std::string(99, 'D'), std::string(91, 'D')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description.size());
        const auto profile = Kest_VEDU_MakeProfile(matrixContent(2.0F, c.description));
        // The desc tag is the second directory entry, so its entry starts at 132 + 12; the offset
        // is 4 bytes into it and the size 8.
        const std::uint32_t offset = bigEndian32(profile, 132 + 12 + 4);
        EXPECT_EQ(bigEndian32(profile, 132 + 12 + 8), 116U);
        EXPECT_EQ(text(profile, offset, 4), "desc");
        // The stored count includes the terminating zero: 29 for the text of 28 characters.
        EXPECT_EQ(bigEndian32(profile, offset + 8), c.written.size() + 1);
        EXPECT_EQ(text(profile, offset + 12, c.written.size() + 1), c.written + '\0');
        // From the byte after the terminator to the end of the tag there must be zeros; for 91
        // characters these are bytes 104 to 115.
        EXPECT_TRUE(std::all_of(profile.begin() + offset + 13 + static_cast<std::ptrdiff_t>(c.written.size()),
                                profile.begin() + offset + 116, [](auto b) { return b == 0; }));
        // 116 is a multiple of 4, so the wtpt data follows without filler, and its type signature
        // shows that the text did not overwrite it.
        EXPECT_EQ(text(profile, offset + 116, 4), "XYZ ");
    }
}

TEST(IccProfileWriter, RefusesLutsWhoseCountsDisagree) {
    IccProfileContent content = tableContent();
    // One value less makes the grid disagree with the counts the table declares.
    content.pcsToDevice->grid.pop_back();
    EXPECT_TRUE(Kest_VEDU_MakeProfile(content).empty());
    // The content is built anew so that the missing table is the only reason left for a refusal.
    content = tableContent();
    content.pcsToDevice.reset();
    EXPECT_TRUE(Kest_VEDU_MakeProfile(content).empty());
}

}  // namespace
