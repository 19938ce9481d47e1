/*
 * Checks the profile reader against profiles whose contents are known. The bytes come from the
 * engine's own builder, from Little CMS or from a reference file, and many tests then change some
 * of them before parse() hands them to Kest_VEDU_ParseProfile. Accepted profiles are compared with
 * the values they were built from, with Little CMS's reading of the same bytes, or with the
 * reader's defaults. Refusals are checked with a result filled with 42 beforehand, which has to
 * come back unchanged, and with a snapshot of the bytes.
 */
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cwchar>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <lcms2.h>

#include "ProfileBytes.h"
#include "SrgbLikeDisplay.h"
#include "color/DicomGrayscale.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileReader.h"
#include "icc/ToneCurveGamma.h"

namespace {

using namespace tintor;
using profile_bytes::Bytes;
using profile_bytes::bigEndian;
using profile_bytes::entryOf;
using profile_bytes::mcCamy;
using profile_bytes::putBigEndian;
using profile_bytes::savedByLittleCms;
using profile_bytes::tagOffset;

// The length passed is the vector's current size, so a copy cut with resize() reaches the reader
// as a shorter profile even though the old bytes may still lie behind it in memory.
std::int32_t parse(const Bytes& bytes, _SParsingResult& result) {
    return Kest_VEDU_ParseProfile(bytes.data(), &result, static_cast<std::int32_t>(bytes.size()));
}

// A result whose every field says "not written by the reader".
_SParsingResult untouched() {
    _SParsingResult result;
    // 42 has an exact float form and is only copied, so expectUntouched() can compare with == and
    // needs no tolerance.
    result.fWhiteX = result.fWhiteY = result.fRedX = result.fRedY = result.fGreenX = result.fGreenY = 42.0F;
    result.fBlueX = result.fBlueY = result.fLuminance = result.fGamma = result.fCCT = 42.0F;
    result.usYear = result.usMonth = result.usDay = result.usHour = result.usMinute = result.usSecond = 42;
    return result;
}

// Uses EXPECT rather than ASSERT, so one run reports every field that changed. A field added to
// _SParsingResult has to be added here and in untouched(), or a write to it would go unnoticed.
void expectUntouched(const _SParsingResult& result) {
    const float values[] = {result.fWhiteX, result.fWhiteY, result.fRedX,      result.fRedY,  result.fGreenX,
                            result.fGreenY, result.fBlueX,  result.fBlueY,     result.fLuminance,
                            result.fGamma,  result.fCCT};
    for (const float value : values) EXPECT_EQ(value, 42.0F);
    const std::uint16_t dates[] = {result.usYear, result.usMonth, result.usDay,
                                   result.usHour, result.usMinute, result.usSecond};
    for (const std::uint16_t value : dates) EXPECT_EQ(value, 42);
}

// Supplies engine-built profiles as independent byte vectors, which a test can damage without
// touching the buffer the builder writes to.
class ProfileReader : public SrgbLikeDisplayTest {
protected:
    // The defaults give a matrix-based version 2 profile of gamma 2.2; profile type 0 gives a
    // table-based one. Brightness and colour temperature are fixed, and the read-back test relies
    // on the 250 for its luminance.
    Bytes built(float gamma = 2.2F, std::int32_t profileType = 1, float version = 2.0F) {
        _SProfilingParam param;
        param.nProfileType = profileType;
        param.fICCVersion = version;
        param.fBrightness = 250.0F;
        param.fColorTemperature = 6500.0F;
        param.fGamma = gamma;
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns Bytes.
        EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), 0);
        // Copies the range out, so a later build into the same buffer leaves this profile as it
        // is.
        return {_mIccProfile, _mIccProfile + sizeProfile};
    }
    Bytes builtForDicom() {
        // The target curve is calculated before the build, for the same 250 that built() sets as
        // brightness. The gamma of 3.0 passed next is the request code for DICOM, not an exponent.
        EXPECT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(250.0, 0.5), 0);
        return built(3.0F);
    }
};

// Matrix- and table-based profiles of either version read back with the
// display's white (the chad undone), its BT.709 primaries, the lumi
// luminance, the curve's exponent and the header's date as Little CMS reads it.
TEST_F(ProfileReader, ReadsBackProfilesTheEngineBuilt) {
    struct Case {
        const char* kind;
        std::int32_t profileType;
        float version;
        float gamma;
    };
    const Case cases[] = {
        {"matrix-based, version 2, gamma 2.2", 1, 2.0F, 2.2F},
        {"matrix-based, version 4, gamma 1.8", 1, 4.0F, 1.8F},
        {"table-based, version 2, gamma 2.4", 0, 2.0F, 2.4F},
        {"table-based, version 4, gamma 2.6", 0, 4.0F, 2.6F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Bytes bytes = built(c.gamma, c.profileType, c.version);
        // The tag count is the 32-bit number right after the 128-byte header. 11 or 15 tags show
        // that the builder took the matrix or the table route, so the four cases really cover
        // both.
        ASSERT_EQ(bigEndian(bytes, 128), c.profileType == 1 ? 11U : 15U);
        cmsHPROFILE lcms = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        ASSERT_NE(lcms, nullptr);
        std::tm created{};
        // Little CMS decodes the date independently of the reader; the build time is not known to
        // the test, so this is its only expected value.
        ASSERT_TRUE(cmsGetHeaderCreationDateTime(lcms, &created));
        cmsCloseProfile(lcms);

        Bytes copy = bytes;
        _SParsingResult result;
        ASSERT_EQ(parse(copy, result), 0);
        EXPECT_EQ(copy, bytes) << "the reader changed the caller's buffer";
        EXPECT_NEAR(result.fWhiteX, 0.3127, 2e-4);
        EXPECT_NEAR(result.fWhiteY, 0.3290, 2e-4);
        EXPECT_NEAR(result.fRedX, 0.64, 1e-3);
        EXPECT_NEAR(result.fRedY, 0.33, 1e-3);
        EXPECT_NEAR(result.fGreenX, 0.30, 1e-3);
        EXPECT_NEAR(result.fGreenY, 0.60, 1e-3);
        EXPECT_NEAR(result.fBlueX, 0.15, 1e-3);
        EXPECT_NEAR(result.fBlueY, 0.06, 1e-3);
        EXPECT_NEAR(result.fLuminance, 250.0, 0.01);
        EXPECT_NEAR(result.fGamma, c.gamma, 0.01);
        // Tighter than the white's own tolerance: near D65 an x that is off by 2e-4 alone would
        // move McCamy's temperature by about 11 K.
        EXPECT_NEAR(result.fCCT, mcCamy(0.3127, 0.3290), 3.0);
        // std::tm counts years from 1900 and months from 0, while the result holds the calendar
        // numbers.
        EXPECT_EQ(result.usYear, created.tm_year + 1900);
        EXPECT_EQ(result.usMonth, created.tm_mon + 1);
        EXPECT_EQ(result.usDay, created.tm_mday);
        EXPECT_EQ(result.usHour, created.tm_hour);
        EXPECT_EQ(result.usMinute, created.tm_min);
        EXPECT_EQ(result.usSecond, created.tm_sec);
    }
}

TEST_F(ProfileReader, DicomDescriptionGivesGammaThree) {
    const Bytes bytes = builtForDicom();
    _SParsingResult result;
    ASSERT_EQ(parse(bytes, result), 0);
    EXPECT_FLOAT_EQ(result.fGamma, 3.0F);
}

// Little CMS writes version-4 profiles with an "mluc" description; the reader
// finds DICOM where the text puts its letters at bytes 53 to 57 of the tag.
TEST_F(ProfileReader, MultiLocalizedDescriptionNamingDicomGivesGammaThree) {
    // The expected gamma shows whether the reader recognised the description: 3.0 when it found
    // DICOM, 2.2 when it did not.
    struct Case {
        const wchar_t* description;
        float gamma;
    };
    // An mluc tag with one record has 16 bytes of header and a 12-byte record, so its text starts
    // at byte 28. The text is big-endian UTF-16, which puts the ASCII letter of character k at
    // byte 29 + 2k: 29 + 24 = 53 after twelve characters, 29 + 26 = 55 after thirteen.
    const Case cases[] = {
        {L"Reading roomDICOM", 3.0F},   // twelve characters before it: "D" at byte 53
        {L"Reading room DICOM", 3.0F},  // thirteen: at byte 55
        {L"Reading room display", 2.2F},  // the default: the curves are parametric
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.description, c.description + std::wcslen(c.description)));
        const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        // One curve serves all three channels. The profile keeps its own copy, so the curve is
        // freed once, right after the profile is created.
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
        cmsFreeToneCurve(gamma);
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetWide(text, "en", "US", c.description);
        // Replaces the description cmsCreateRGBProfile has already written. The tag is copied as
        // well, which is why the text can be freed before the profile is saved.
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
        const Bytes bytes = savedByLittleCms(profile);

        _SParsingResult result;
        ASSERT_EQ(parse(bytes, result), 0);
        EXPECT_FLOAT_EQ(result.fGamma, c.gamma);
    }
}

// A tag the profile lacks keeps its default; the others are read as usual.
TEST_F(ProfileReader, MissingTagsKeepTheirDefaults) {
    // `hidden` is the tag to take out of the reader's sight, `dicom` picks the DICOM build instead
    // of the gamma 2.4 one, and `check` tests the defaults and, in some cases, a neighbouring
    // value that must still be read.
    struct Case {
        const char* hidden;
        bool dicom;
        std::function<void(const _SParsingResult&)> check;
    };
    const Case cases[] = {
        {"chad", false,
         [](const _SParsingResult& r) {  // the white as stored: D50
             EXPECT_NEAR(r.fWhiteX, 0.3457, 2e-4);
             EXPECT_NEAR(r.fWhiteY, 0.3585, 2e-4);
         }},
        {"wtpt", false,
         [](const _SParsingResult& r) {
             EXPECT_FLOAT_EQ(r.fWhiteX, 0.31271F);
             EXPECT_FLOAT_EQ(r.fWhiteY, 0.32902F);
             // The default temperature is a number of its own: McCamy's formula would give about
             // 6504.4 for the default white, which this comparison would not accept.
             EXPECT_FLOAT_EQ(r.fCCT, 6504.0F);
             EXPECT_NEAR(r.fRedX, 0.64, 1e-3);
         }},
        {"rXYZ", false,
         [](const _SParsingResult& r) {
             // The default red differs from the display's 0.64 by more than the read-back
             // tolerance, so a default cannot be mistaken for a value that was read.
             EXPECT_FLOAT_EQ(r.fRedX, 0.64845F);
             EXPECT_FLOAT_EQ(r.fRedY, 0.33085F);
             EXPECT_NEAR(r.fGreenY, 0.60, 1e-3);
         }},
        {"lumi", false, [](const _SParsingResult& r) { EXPECT_FLOAT_EQ(r.fLuminance, 200.0F); }},
        {"rTRC", true, [](const _SParsingResult& r) { EXPECT_FLOAT_EQ(r.fGamma, 2.2F); }},  // DICOM or not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        Bytes bytes = c.dicom ? builtForDicom() : built(2.4F);
        // Only the first letter of the signature in the directory changes, for example "wtpt" to
        // "ztpt". Offset, size and data stay valid, so the profile is still whole and the reader
        // merely fails to find the tag.
        bytes.at(entryOf(bytes, c.hidden)) = 'z';  // another signature
        _SParsingResult result;
        ASSERT_EQ(parse(bytes, result), 0);
        c.check(result);
    }
}

// Truncated and corrupted copies of another maker's profile and of the
// engine's are refused; the result and the buffer stay as they were.
TEST_F(ProfileReader, RefusesTruncatedAndCorruptedProfiles) {
    using Damage = std::function<void(Bytes&)>;
    // A directory entry is 12 bytes: the signature, then the tag's offset at +4 and its size at
    // +8. The position is looked up when the damage is applied, because the two base profiles need
    // not place a tag alike.
    const auto entryField = [](const char* signature, std::size_t field, std::uint32_t value) -> Damage {
        return [=](Bytes& b) { putBigEndian(b, entryOf(b, signature) + field, value); };
    };
    const auto offsetOf = [&](const char* signature, std::uint32_t value) { return entryField(signature, 4, value); };
    const auto sizeOf = [&](const char* signature, std::uint32_t value) { return entryField(signature, 8, value); };
    // Takes a function of the bytes rather than a number, since cuts such as "one byte short"
    // depend on the length of the profile they are applied to.
    const auto cutTo = [](std::function<std::size_t(const Bytes&)> length) -> Damage {
        return [=](Bytes& b) { b.resize(length(b)); };
    };
    struct Case {
        const char* what;
        bool engineProfile;  // else ArgyllCMS's sRGB
        Damage damage;
    };
    // Several numbers are chosen to wrap in 32-bit arithmetic. A tag count of 2^32 - 1 gives a
    // directory end of 132 + 12 * count, which wraps to 120, and a curve count of 2^31 gives 2 *
    // count = 0 bytes of entries; both would seem to fit. Others miss by little: an XYZ tag needs
    // 8 + 12 = 20 bytes and gets 16, a chad needs 8 + 36 = 44 and gets 40. Offset 140 falls in the
    // first directory entry, bytes 132 to 143.
    const Case cases[] = {
        {"cut inside the header", false, cutTo([](const Bytes&) { return 100; })},
        {"cut inside the directory", false, cutTo([](const Bytes&) { return 132 + 12 * 5; })},
        {"cut inside the tag data", false, cutTo([](const Bytes& b) { return b.size() - 100; })},
        {"one byte short", false, cutTo([](const Bytes& b) { return b.size() - 1; })},
        {"one byte short, engine", true, cutTo([](const Bytes& b) { return b.size() - 1; })},
        {"profile size beyond the data", false, [](Bytes& b) { putBigEndian(b, 0, bigEndian(b, 0) + 4); }},
        {"profile size inside the header", false, [](Bytes& b) { putBigEndian(b, 0, 100); }},
        {"no acsp signature", false, [](Bytes& b) { b.at(36) = 'x'; }},
        {"tag count past the end", false, [](Bytes& b) { putBigEndian(b, 128, 0x10000000); }},
        {"tag count 2^32 - 1", false, [](Bytes& b) { putBigEndian(b, 128, 0xFFFFFFFF); }},
        {"one directory entry more than there is", false,
         [](Bytes& b) { putBigEndian(b, 128, bigEndian(b, 128) + 1); }},
        {"a wanted tag's offset past the end", false, offsetOf("wtpt", 0xFFFFFFF0)},
        {"a wanted tag's size past the end", false, sizeOf("wtpt", 0x7FFFFFFF)},
        {"offset and size that wrap 32 bits", false,
         [](Bytes& b) {
             // 0xFFFFFFF0 + 0x24 is 0x100000014, which wraps to 0x14. An end computed in 32 bits
             // would therefore seem to lie inside the profile.
             putBigEndian(b, entryOf(b, "rXYZ") + 4, 0xFFFFFFF0);
             putBigEndian(b, entryOf(b, "rXYZ") + 8, 0x24);
         }},
        {"a tag inside the header", false, offsetOf("wtpt", 68)},
        {"a tag inside the directory", false, offsetOf("gXYZ", 140)},
        {"an unread tag past the end", false, offsetOf("cprt", 0x00FFFFFF)},
        {"an unread tag of the engine past the end", true, sizeOf("gTRC", 0x00100000)},
        {"a wanted tag shorter than a type", false, sizeOf("lumi", 4)},
        {"an XYZ tag shorter than its values", false, sizeOf("wtpt", 16)},
        {"a curve longer than its tag", false, sizeOf("rTRC", 100)},
        {"a curve count of 2^31", false, [](Bytes& b) { putBigEndian(b, tagOffset(b, "rTRC") + 8, 0x80000000); }},
        {"a description longer than its tag", false,
         [](Bytes& b) { putBigEndian(b, tagOffset(b, "desc") + 8, 0x10000); }},
        {"a chad shorter than its matrix", true, sizeOf("chad", 40)},
        {"a chad without inverse", true,
         [](Bytes& b) { std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(tagOffset(b, "chad") + 8), 36, 0); }},
        {"a white of 0", false,
         [](Bytes& b) { std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(tagOffset(b, "wtpt") + 8), 12, 0); }},
        {"a colorant of 0", true,
         [](Bytes& b) { std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(tagOffset(b, "bXYZ") + 8), 12, 0); }},
    };
    const Bytes argyll = profile_bytes::referenceProfile("sRGB.icm");
    // Without the reference bytes the damages would have no directory or tags to work on, so the
    // test stops here.
    ASSERT_FALSE(argyll.empty());
    const Bytes engine = built();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.engineProfile ? engine : argyll;
        c.damage(bytes);
        // The snapshot is taken after the damage, so the comparison below shows only what the
        // reader itself wrote.
        const Bytes damaged = bytes;
        _SParsingResult result = untouched();
        EXPECT_EQ(parse(bytes, result), kMalformedProfile);
        expectUntouched(result);
        EXPECT_EQ(bytes, damaged) << "the reader changed the caller's buffer";
    }
}

// Whole profiles whose numbers lie outside their range are refused and leave
// the result as it was: chromaticities outside 0 to 1 (the chad hidden, so the
// tag's XYZ gives them), a negative luminance, a white of no colour
// temperature above 0, a tone curve of exponent 0, a date of no calendar.
TEST_F(ProfileReader, RefusesNumbersOutsideTheirRange) {
    using Damage = std::function<void(Bytes&)>;
    // s15Fixed16 values of an XYZ tag, with the chad hidden.
    const auto xyzOf = [](const char* signature, double x, double y, double z) -> Damage {
        // With the chad hidden, x = X / (X + Y + Z) and y = Y / (X + Y + Z) come straight from
        // these numbers. The white case (1.0, -0.5, 0.0) has the sum 0.5 and so x = 2; the red
        // case has the sum 0.2 and x = -0.5; the blue case has the sum 0.25 and y = 2.
        return [=](Bytes& b) {
            b.at(entryOf(b, "chad")) = 'z';
            // The values start after the 4-byte type signature and 4 reserved bytes.
            const std::size_t at = tagOffset(b, signature) + 8;
            const double values[] = {x, y, z};
            for (std::size_t i = 0; i < 3; ++i) {
                // The conversion goes through a signed integer because turning a negative double
                // directly into an unsigned one is undefined. For example -0.5 becomes -32768 and
                // is stored as 0xFFFF8000.
                putBigEndian(b, at + 4 * i, static_cast<std::uint32_t>(static_cast<std::int32_t>(values[i] * 65536)));
            }
        };
    };
    // The header's date is six big-endian 16-bit numbers from byte 24 on: year, month, day, hour,
    // minute and second, so the month is at 26 and the second at 34.
    const auto headerField = [](std::size_t at, std::uint16_t value) -> Damage {
        return [=](Bytes& b) {
            b.at(at) = static_cast<std::uint8_t>(value >> 8);
            b.at(at + 1) = static_cast<std::uint8_t>(value & 0xFF);
        };
    };
    const std::pair<const char*, Damage> cases[] = {
        {"white x above 1", xyzOf("wtpt", 1.0, -0.5, 0.0)},
        {"red x below 0", xyzOf("rXYZ", -0.1, 0.2, 0.1)},
        {"blue y above 1", xyzOf("bXYZ", 0.0, 0.5, -0.25)},
        {"negative luminance", xyzOf("lumi", 0.0, -100.0, 0.0)},
        // x 0.7, y 0.19: McCamy's n is about 88, a colour temperature of about -3e8 K.
        {"white of a colour temperature below 0", xyzOf("wtpt", 0.7, 0.19, 0.11)},
        {"one-entry tone curve of 0", [](Bytes& b) {
             // Overwrites the start of the tag with a curve whose count is 1. Such a curve holds
             // no table but a single exponent in 8.8 fixed point, here 0; the rest of the old tag
             // data is left in place behind it.
             const std::size_t at = tagOffset(b, "rTRC");
             const std::uint8_t curve[] = {'c', 'u', 'r', 'v', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
             std::copy(std::begin(curve), std::end(curve), b.begin() + static_cast<std::ptrdiff_t>(at));
         }},
        {"month 0", headerField(26, 0)},
        {"month 13", headerField(26, 13)},
        {"day 0", headerField(28, 0)},
        {"February 30", [](Bytes& b) {
             // Writes the low bytes of month and day only; the high bytes of a valid date are
             // already 0. Month 2 and day 30 are each within range, so only a check of the day
             // against the month's length can refuse them.
             b.at(27) = 2;
             b.at(29) = 30;
         }},
        {"hour 24", headerField(30, 24)},
        {"minute 60", headerField(32, 60)},
        {"second 60", headerField(34, 60)},
    };
    const Bytes engine = built();
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        Bytes bytes = engine;
        damage(bytes);
        const Bytes damaged = bytes;
        _SParsingResult result = untouched();
        EXPECT_EQ(parse(bytes, result), kMalformedProfile);
        expectUntouched(result);
        EXPECT_EQ(bytes, damaged) << "the reader changed the caller's buffer";
    }
}

// Short curves and curves with 0 entries where the fit looks give the gamma
// Little CMS estimates for the same tag, or fail when it finds none; the
// result never holds NaN or infinity.
TEST_F(ProfileReader, ToneCurvesTheFitCannotTakeGiveTheEstimatedGamma) {
    // Samples a curve at `count` evenly spaced points from 0 to 1 inclusive and rounds to 16 bits.
    // The count must be at least 2, since the step divides by count - 1; two entries of the linear
    // curve give 0 and 65535.
    const auto table = [](std::size_t count, auto curve) {
        std::vector<cmsUInt16Number> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(count - 1);
            entries[i] = static_cast<cmsUInt16Number>(std::lround(65535.0 * std::clamp(curve(x), 0.0, 1.0)));
        }
        return entries;
    };
    const auto power = [](double exponent) { return [exponent](double x) { return std::pow(x, exponent); }; };
    const auto srgb = [](double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
    // A panel that stays black up to 15 % of its range.
    const auto blackClip = [](double x) { return x < 0.15 ? 0.0 : std::pow((x - 0.15) / 0.85, 2.4); };
    // Climbs from 0 towards 1 four times and drops back, ending at 0 for x = 1, so no single
    // exponent comes near it.
    const auto sawtooth = [](double x) { return std::fmod(x * 4.0, 1.0); };
    const auto withZeroAt = [](std::vector<cmsUInt16Number> entries, std::size_t index) {
        entries[index] = 0;
        return entries;
    };
    struct Case {
        const char* why;
        std::vector<cmsUInt16Number> entries;
    };
    const Case cases[] = {
        {"two entries: linear", table(2, power(1.0))},
        {"sixteen entries of gamma 2.2", table(16, power(2.2))},
        {"fifty entries of sRGB", table(50, srgb)},
        {"101 entries of gamma 1.8: the fit would take x = 1 only", table(101, power(1.8))},
        {"256 entries of gamma 2.2 with a 0 at entry 30", withZeroAt(table(256, power(2.2)), 30)},
        {"1024 entries of gamma 2.4 with a 0 at entry 700", withZeroAt(table(1024, power(2.4)), 700)},
        {"256 entries black up to 15 %", table(256, blackClip)},
        {"all 0", std::vector<cmsUInt16Number>(40, 0)},
        {"a sawtooth, no power law", table(64, sawtooth)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Little CMS writes a profile with the curve and reads the curve back.
        cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, static_cast<cmsUInt32Number>(c.entries.size()),
                                                           c.entries.data());
        cmsToneCurve* curves[3] = {curve, curve, curve};
        const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
        cmsFreeToneCurve(curve);
        const Bytes bytes = savedByLittleCms(profile);
        cmsHPROFILE reread = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        // The expected gamma comes from the curve as stored in the saved bytes, the same data the
        // reader gets, not from the entries in memory.
        ASSERT_NE(reread, nullptr);
        const auto* stored = static_cast<const cmsToneCurve*>(cmsReadTag(reread, cmsSigRedTRCTag));
        ASSERT_NE(stored, nullptr);
        // Makes sure the curve was stored as a table of the intended length; otherwise the case
        // would not test the size it names.
        ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(stored), c.entries.size());
        // Has to come before the profile is closed, because the profile owns the curve that
        // cmsReadTag returned.
        const double expected = cmsEstimateGamma(stored, kGammaEstimatePrecision);
        cmsCloseProfile(reread);

        _SParsingResult result = untouched();
        const std::int32_t parsed = parse(bytes, result);
        // cmsEstimateGamma reports failure with a negative number. That and a non-finite estimate
        // both mean there is no usable gamma, and the reader must then refuse the whole profile.
        if (std::isfinite(expected) && expected > 0.0) {
            ASSERT_EQ(parsed, 0);
            EXPECT_NEAR(result.fGamma, expected, 1e-5);
        } else {
            EXPECT_EQ(parsed, kMalformedProfile);
            expectUntouched(result);
        }
    }
}

// Randomly damaged copies of a profile are either refused, leaving the result
// as it was, or read into finite values; none crashes, reads outside the
// buffer or changes it.
TEST_F(ProfileReader, SurvivesDamagedProfiles) {
    const Bytes good = built();
    // The seed is fixed and the output of std::mt19937 is defined by the standard, so every run
    // goes through the same damage and a reported round can be repeated.
    std::mt19937 generator(9);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = good;
        // Half the rounds damage the header and directory, the others the tag data.
        const std::size_t from = round % 2 == 0 ? 0 : 400;
        // The directory of this 11-tag profile ends at 132 + 12 * 11 = 264, so the first span also
        // reaches 136 bytes into the tag data. The second needs a profile longer than 400 bytes.
        const std::size_t span = round % 2 == 0 ? 400 : bytes.size() - 400;
        // The right side of an assignment is evaluated first, so the new value is drawn before its
        // position. Positions may repeat and a byte may get its old value, so a round changes at
        // most eight bytes.
        for (int k = 0; k < 8; ++k) bytes[from + generator() % span] = static_cast<unsigned char>(generator());
        // Every third round is also cut, to a length from 0 to one byte less than the whole. As 2
        // and 3 have no common factor, the cuts fall on both kinds of damage.
        if (round % 3 == 0) bytes.resize(generator() % bytes.size());
        const Bytes damaged = bytes;
        _SParsingResult result = untouched();
        const std::int32_t parsed = parse(bytes, result);
        ASSERT_EQ(bytes, damaged) << "round " << round;
        if (parsed != 0) {
            ++refused;
            // One float and one date field are sampled here; the tests above compare the complete
            // result after a refusal.
            ASSERT_EQ(result.fGamma, 42.0F) << "round " << round;
            ASSERT_EQ(result.usYear, 42) << "round " << round;
            continue;
        }
        const float values[] = {result.fWhiteX, result.fWhiteY, result.fRedX,      result.fRedY,
                                result.fGreenX, result.fGreenY, result.fBlueX,     result.fBlueY,
                                result.fLuminance, result.fGamma, result.fCCT};
        for (const float value : values) ASSERT_TRUE(std::isfinite(value)) << "round " << round;
    }
    // Both outcomes have to occur. A reader that refused everything, or accepted everything, would
    // otherwise pass the loop without one of its branches ever being tested.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 3000);
}

}  // namespace
