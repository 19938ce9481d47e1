#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <lcms2.h>

#include "SrgbLikeDisplay.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileReader.h"
#include "icc/ToneCurveGamma.h"
#include "color/DicomGrayscale.h"

namespace {

using namespace tintor;

class ProfileReader : public SrgbLikeDisplayTest {
protected:
    std::vector<unsigned char> built(float gamma = 2.2F, float temperature = 6500.0F) {
        _SProfilingParam param;
        param.fBrightness = 250.0F;
        param.fColorTemperature = temperature;
        param.fGamma = gamma;
        EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), 0);
        return {_mIccProfile, _mIccProfile + sizeProfile};
    }
    std::int32_t parse(std::vector<unsigned char>& bytes, _SParsingResult& result) {
        return Kest_VEDU_ParseProfile(bytes.data(), &result, static_cast<std::int32_t>(bytes.size()));
    }
};

TEST_F(ProfileReader, ReadsBackABuiltProfile) {
    auto bytes = built();
    _SParsingResult result;
    ASSERT_EQ(parse(bytes, result), 0);
    EXPECT_NEAR(result.fGamma, 2.2, 0.01);
    EXPECT_NEAR(result.fWhiteX, 0.3127, 2e-4);  // chad undone: the target white, not D50
    EXPECT_NEAR(result.fWhiteY, 0.3290, 2e-4);
    EXPECT_NEAR(result.fRedX, 0.64, 1e-3);
    EXPECT_NEAR(result.fBlueY, 0.06, 1e-3);
    EXPECT_NEAR(result.fLuminance, 250.0, 0.01);
    EXPECT_NEAR(result.fCCT, 6504.0, 2.0);
}

TEST_F(ProfileReader, DicomDescriptionGivesGammaThree) {
    ASSERT_EQ(Kest_VEDU_Calculate_Target_DICOM_Curve(250.0, 0.5), 0);
    auto bytes = built(3.0F);
    _SParsingResult result;
    ASSERT_EQ(parse(bytes, result), 0);
    EXPECT_FLOAT_EQ(result.fGamma, 3.0F);
}

// Little CMS writes a version-4 sRGB profile: mluc description, no DICOM.
TEST_F(ProfileReader, ReadsAProfileOfAnotherOrigin) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(srgb, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(srgb, bytes.data(), &size);
    cmsCloseProfile(srgb);
    _SParsingResult result;
    ASSERT_EQ(parse(bytes, result), 0);
    EXPECT_NEAR(result.fRedX, 0.64, 1e-3);
    EXPECT_NEAR(result.fGreenY, 0.60, 1e-3);
    EXPECT_NEAR(result.fWhiteX, 0.3127, 1e-3);
    EXPECT_FLOAT_EQ(result.fLuminance, 200.0F);  // no lumi tag
}

TEST_F(ProfileReader, MalformedProfilesAreRefusedWithoutChangingTheResult) {
    const auto good = built();
    struct Case {
        const char* why;
        std::size_t length;
        std::size_t patchOffset;
        std::uint32_t patchValue;
    };
    const Case cases[] = {
        {"shorter than a header", 100, 0, 0},
        {"directory longer than the buffer", good.size(), 128, 0x10000000},
        {"tag offset beyond the end", good.size(), 132 + 24 + 4, 0xFFFFFFF0},
        {"tag size beyond the end", good.size(), 132 + 24 + 8, 0x7FFFFFFF},
        {"buffer cut inside the tags", 600, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<unsigned char> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(c.length));
        if (c.patchOffset != 0) {
            for (int k = 0; k < 4; ++k) bytes[c.patchOffset + k] = static_cast<unsigned char>(c.patchValue >> (24 - 8 * k));
        }
        _SParsingResult result;
        result.fGamma = 42.0F;
        EXPECT_NE(parse(bytes, result), 0);
        EXPECT_FLOAT_EQ(result.fGamma, 42.0F);
    }
}

// Short curves and curves with 0 entries where the fit looks give the gamma
// Little CMS estimates for the same tag, or fail when it finds none; the
// result never holds NaN or infinity.
TEST_F(ProfileReader, ToneCurvesTheFitCannotTakeGiveTheEstimatedGamma) {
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
        cmsUInt32Number size = 0;
        ASSERT_TRUE(cmsSaveProfileToMem(profile, nullptr, &size));
        std::vector<unsigned char> bytes(size);
        ASSERT_TRUE(cmsSaveProfileToMem(profile, bytes.data(), &size));
        cmsCloseProfile(profile);
        cmsHPROFILE reread = cmsOpenProfileFromMem(bytes.data(), size);
        ASSERT_NE(reread, nullptr);
        const auto* stored = static_cast<const cmsToneCurve*>(cmsReadTag(reread, cmsSigRedTRCTag));
        ASSERT_NE(stored, nullptr);
        ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(stored), c.entries.size());
        const double expected = cmsEstimateGamma(stored, kGammaEstimatePrecision);
        cmsCloseProfile(reread);

        _SParsingResult result;
        result.fGamma = 42.0F;
        const std::int32_t parsed = parse(bytes, result);
        if (std::isfinite(expected) && expected > 0.0) {
            ASSERT_EQ(parsed, 0);
            EXPECT_NEAR(result.fGamma, expected, 1e-5);
        } else {
            EXPECT_NE(parsed, 0);
            EXPECT_FLOAT_EQ(result.fGamma, 42.0F);
        }
    }
}

// Tags whose values give no colour are refused: an adaptation matrix without
// an inverse is not read as the identity, and an XYZ of 0 has no chromaticity.
TEST_F(ProfileReader, TagsWithoutAColourAreRefused) {
    const auto bigEndian = [](const std::vector<unsigned char>& bytes, std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    // The tag's offset from the profile's directory.
    const auto tagOffset = [&](const std::vector<unsigned char>& bytes, const char* signature) -> std::size_t {
        for (std::uint32_t i = 0; i < bigEndian(bytes, 128); ++i) {
            if (std::memcmp(&bytes[132 + 12 * i], signature, 4) == 0) return bigEndian(bytes, 132 + 12 * i + 4);
        }
        ADD_FAILURE() << signature << " not found";
        return 0;
    };
    for (const auto& [signature, values] : {std::pair{"chad", 9}, std::pair{"wtpt", 3}, std::pair{"rXYZ", 3}}) {
        SCOPED_TRACE(signature);
        auto bytes = built();
        const std::size_t offset = tagOffset(bytes, signature);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 8), 4 * values, 0);
        _SParsingResult result;
        result.fGamma = 42.0F;
        EXPECT_NE(parse(bytes, result), 0);
        EXPECT_FLOAT_EQ(result.fGamma, 42.0F);
    }
}

// Damaged copies of a profile are either refused, leaving the result as it was,
// or read into finite values; none crashes or reads outside the buffer.
TEST_F(ProfileReader, SurvivesDamagedProfiles) {
    const auto good = built();
    std::mt19937 generator(9);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        auto bytes = good;
        // Half the rounds damage the header and directory, the others the tag data.
        const std::size_t from = round % 2 == 0 ? 0 : 400;
        const std::size_t span = round % 2 == 0 ? 400 : bytes.size() - 400;
        for (int k = 0; k < 8; ++k) bytes[from + generator() % span] = static_cast<unsigned char>(generator());
        if (round % 3 == 0) bytes.resize(generator() % bytes.size());
        _SParsingResult result;
        result.fGamma = 42.0F;
        result.fWhiteX = 42.0F;
        if (parse(bytes, result) != 0) {
            ++refused;
            EXPECT_FLOAT_EQ(result.fGamma, 42.0F);
            EXPECT_FLOAT_EQ(result.fWhiteX, 42.0F);
            continue;
        }
        const float values[] = {result.fWhiteX, result.fWhiteY, result.fRedX,      result.fRedY,
                                result.fGreenX, result.fGreenY, result.fBlueX,     result.fBlueY,
                                result.fLuminance, result.fGamma, result.fCCT};
        for (const float value : values) ASSERT_TRUE(std::isfinite(value)) << "round " << round;
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 3000);
}

}  // namespace
