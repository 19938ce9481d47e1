/*
 * Reads the same profile bytes with the engine's parser and with Little CMS and compares the two
 * results. Tag values and the date come from Little CMS directly, while gamma and colour
 * temperature, which have no tag of their own, are computed here from its curve and white.
 */
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include <lcms2.h>

#include "ProfileBytes.h"
#include "icc/ProfileReader.h"

// Display profiles of another maker, ArgyllCMS's reference profiles, read with
// the values Little CMS reads from the same bytes.
namespace {

using namespace tintor;
using profile_bytes::Bytes;
using profile_bytes::mcCamy;

struct Expected {
    cmsCIExyY white{}, red{}, green{}, blue{};
    double luminance = 200.0;  // the reader's value for a profile without lumi
    double gamma = 0.0;
    double temperature = 0.0;
    std::tm created{};
};

cmsCIExyY chromaticityOfTag(cmsHPROFILE profile, cmsTagSignature tag) {
    cmsCIExyY xyY{};
    cmsXYZ2xyY(&xyY, static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag)));
    return xyY;
}

// The least-squares exponent of v = x^g through the origin in log-log space,
// over the curve's entries from 100 (entries 25 to 255 of a 256-entry curve).
double fittedExponent(const cmsToneCurve* curve) {
    // Little CMS offers a 16-bit table for parametric curves too, so one fit covers both forms.
    const auto count = cmsGetToneCurveEstimatedTableEntries(curve);
    const cmsUInt16Number* table = cmsGetToneCurveEstimatedTable(curve);
    // Starting above entry 0 keeps log(0) out of the sums. A curve of 100 entries or fewer, other
    // than none of 256, would leave both sums at zero and give no exponent.
    const std::size_t first = count == 256 ? 25 : 100;
    double numerator = 0.0;
    double denominator = 0.0;
    for (std::size_t i = first; i < count; ++i) {
        const double x = std::log(static_cast<double>(i) / static_cast<double>(count - 1));
        // Minimising the squared error of log v = g log x gives g = sum(log v × log x) / sum(log x
        // × log x). The last entry has x = log 1 = 0 and adds nothing.
        numerator += std::log(table[i] / 65535.0) * x;
        denominator += x * x;
    }
    return numerator / denominator;
}

Expected readWithLittleCms(const Bytes& bytes) {
    Expected expected;
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    EXPECT_NE(profile, nullptr);
    if (profile == nullptr) return expected;
    // The chromaticities are taken from the tags as they stand, with no adaptation undone, which
    // fits only profiles without this tag.
    EXPECT_FALSE(cmsIsTag(profile, cmsSigChromaticAdaptationTag)) << "these profiles hold no chad";
    expected.white = chromaticityOfTag(profile, cmsSigMediaWhitePointTag);
    expected.red = chromaticityOfTag(profile, cmsSigRedColorantTag);
    expected.green = chromaticityOfTag(profile, cmsSigGreenColorantTag);
    expected.blue = chromaticityOfTag(profile, cmsSigBlueColorantTag);
    if (cmsIsTag(profile, cmsSigLuminanceTag)) {
        expected.luminance = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigLuminanceTag))->Y;
    }
    expected.gamma = fittedExponent(static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigRedTRCTag)));
    // A white of 0.3127, 0.3290, for example, gives n of about 0.135 and a temperature near 6505
    // K.
    expected.temperature = mcCamy(expected.white.x, expected.white.y);
    cmsGetHeaderCreationDateTime(profile, &expected.created);
    cmsCloseProfile(profile);
    return expected;
}

TEST(ProfileReaderReference, ReadsArgyllReferenceProfilesAsLittleCmsDoes) {
    for (const char* name : {"sRGB.icm", "Rec709.icm", "Rec2020.icm", "DisplayP3.icm"}) {
        SCOPED_TRACE(name);
        Bytes bytes = profile_bytes::referenceProfile(name);
        ASSERT_FALSE(bytes.empty());
        const Expected expected = readWithLittleCms(bytes);
        // The parser gets a writable pointer, so a copy is kept to prove that the bytes stay the
        // same.
        const Bytes original = bytes;

        _SParsingResult result;
        ASSERT_EQ(Kest_VEDU_ParseProfile(bytes.data(), &result, static_cast<std::int32_t>(bytes.size())), 0);
        EXPECT_EQ(bytes, original) << "the reader changed the caller's buffer";
        constexpr double kXy = 1e-5;
        EXPECT_NEAR(result.fWhiteX, expected.white.x, kXy);
        EXPECT_NEAR(result.fWhiteY, expected.white.y, kXy);
        EXPECT_NEAR(result.fRedX, expected.red.x, kXy);
        EXPECT_NEAR(result.fRedY, expected.red.y, kXy);
        EXPECT_NEAR(result.fGreenX, expected.green.x, kXy);
        EXPECT_NEAR(result.fGreenY, expected.green.y, kXy);
        EXPECT_NEAR(result.fBlueX, expected.blue.x, kXy);
        EXPECT_NEAR(result.fBlueY, expected.blue.y, kXy);
        EXPECT_NEAR(result.fLuminance, expected.luminance, 1e-3);
        EXPECT_NEAR(result.fGamma, expected.gamma, 1e-4);
        EXPECT_NEAR(result.fCCT, expected.temperature, 0.5);
        // std::tm counts years from 1900 and months from 0, while the parser reports calendar
        // values.
        EXPECT_EQ(result.usYear, expected.created.tm_year + 1900);
        EXPECT_EQ(result.usMonth, expected.created.tm_mon + 1);
        EXPECT_EQ(result.usDay, expected.created.tm_mday);
        EXPECT_EQ(result.usHour, expected.created.tm_hour);
        EXPECT_EQ(result.usMinute, expected.created.tm_min);
        EXPECT_EQ(result.usSecond, expected.created.tm_sec);
    }
}

}  // namespace
