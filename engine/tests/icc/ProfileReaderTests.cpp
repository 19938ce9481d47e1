#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <lcms2.h>

#include "SrgbLikeDisplay.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileReader.h"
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

TEST_F(ProfileReader, SurvivesDamagedProfiles) {
    const auto good = built();
    std::mt19937 generator(9);
    for (int round = 0; round < 2000; ++round) {
        auto bytes = good;
        for (int k = 0; k < 8; ++k) bytes[generator() % 400] = static_cast<unsigned char>(generator());
        bytes.resize(generator() % bytes.size());
        _SParsingResult result;
        parse(bytes, result);
    }
    SUCCEED();
}

}  // namespace
