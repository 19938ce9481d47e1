/*
 * Checks the writer of a one-record multi-localized text tag from two sides: its first 28 bytes
 * against a written-out header, and the whole tag by planting it in a real profile that Little CMS
 * then decodes. The second test covers refusals, where the result is -1.
 */
#include <string>
#include <vector>

#include <lcms2.h>

#include "ProfileBytes.h"
#include "icc/MultiLocalizedUnicode.h"

namespace {

using namespace tintor;
using profile_bytes::Bytes;
using profile_bytes::entryOf;
using profile_bytes::putBigEndian;

// Little CMS reads the tag, put in place of a profile's description, as
// English (Korea) text.
TEST(MultiLocalizedUnicode, LittleCmsReadsTheText) {
    Bytes bytes = profile_bytes::savedByLittleCms(cmsCreate_sRGBProfile());

    // These are 16 UTF-16 units, so the tag takes 28 + 2 × 16 = 60 bytes. The 8 bytes behind it
    // keep their 0xEE fill and would show an overrun.
    const std::u16string text = u"Lumivane \u00e9cran \u2603";
    Bytes tag(28 + 2 * text.size() + 8, 0xEE);
    const std::int32_t written = _multiLocalizedUnicodeType(tag.data(), static_cast<std::uint32_t>(tag.size()),
                                                             text.c_str());
    ASSERT_EQ(written, static_cast<std::int32_t>(28 + 2 * text.size()));
    EXPECT_EQ(tag[static_cast<std::size_t>(written)], 0xEE) << "nothing written past the tag";
    const Bytes head(tag.begin(), tag.begin() + 28);
    const Bytes expectedHead = {'m', 'l', 'u', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12,
                                'e', 'n', 'K', 'R', 0, 0, 0, static_cast<unsigned char>(2 * text.size()), 0, 0, 0, 28};
    EXPECT_EQ(head, expectedHead);

    // The new tag goes at the end of the profile and the directory entry is pointed at it. The
    // offset must be stored before the insert, while the size is still the position of the tag;
    // the header's total size is stored after it.
    const std::size_t entry = entryOf(bytes, "desc");
    putBigEndian(bytes, entry + 4, static_cast<std::uint32_t>(bytes.size()));
    putBigEndian(bytes, entry + 8, static_cast<std::uint32_t>(written));
    bytes.insert(bytes.end(), tag.begin(), tag.begin() + written);
    putBigEndian(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_NE(profile, nullptr);
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(profile, cmsSigProfileDescriptionTag));
    ASSERT_NE(mlu, nullptr);
    char language[3] = {};
    char country[3] = {};
    ASSERT_TRUE(cmsMLUgetTranslation(mlu, "en", "KR", language, country));
    EXPECT_STREQ(language, "en");
    EXPECT_STREQ(country, "KR");
    wchar_t read[64] = {};
    ASSERT_GT(cmsMLUgetWide(mlu, "en", "KR", read, sizeof read), 0U);
    EXPECT_EQ(std::wstring(read), L"Lumivane \u00e9cran \u2603");
    cmsCloseProfile(profile);
}

TEST(MultiLocalizedUnicode, WritesNothingWhenTheTagDoesNotFit) {
    Bytes tag(37, 0xEE);  // 28 + 2 × 5 = 38 needed
    EXPECT_EQ(_multiLocalizedUnicodeType(tag.data(), static_cast<std::uint32_t>(tag.size()), u"DICOM"), -1);
    // One byte short must not leave even a partial header behind.
    EXPECT_EQ(tag, Bytes(37, 0xEE));
    EXPECT_EQ(_multiLocalizedUnicodeType(tag.data(), 37, nullptr), -1);
}

}  // namespace
