#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lcms2.h>

#include "SrgbLikeDisplay.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileFile.h"
#include "tone/TargetToneCurves.h"
#include "color/ToneCurveTables.h"

namespace {

using namespace tintor;

// Published sRGB colorants adapted to D50 (IEC 61966-2-1 profile, Bradford).
constexpr std::array<std::array<double, 3>, 3> kSrgbD50Colorants = {
    {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};
constexpr std::array<double, 3> kD50 = {0.9642, 1.0, 0.8249};
// One s15Fixed16 step is 1/65536; the builder computes in single precision.
constexpr double kFixedTolerance = 2e-4;

struct LcmsProfile {
    cmsHPROFILE handle = nullptr;
    explicit LcmsProfile(const std::vector<std::uint8_t>& bytes)
        : handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))) {}
    ~LcmsProfile() {
        if (handle != nullptr) cmsCloseProfile(handle);
    }
    const cmsCIEXYZ& xyz(cmsTagSignature tag) const { return *static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, tag)); }
};

class ProfileBuilder : public SrgbLikeDisplayTest {
protected:
    _SProfilingParam request(std::int32_t profileType, float version = 2.0F) const {
        _SProfilingParam param;
        param.nProfileType = profileType;
        param.fICCVersion = version;
        param.fBrightness = 250.0F;
        param.fColorTemperature = 6500.0F;
        param.fGamma = 2.2F;
        param.usYear = 2024;
        param.usMonth = 5;
        param.usDay = 7;
        return param;
    }
    std::vector<std::uint8_t> build(const _SProfilingParam& param) {
        EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), 0);
        return {_mIccProfile, _mIccProfile + sizeProfile};
    }
    // ArgyllCMS's verbose dump of the profile file: its exit status and output.
    std::pair<int, std::string> iccdump(const std::vector<std::uint8_t>& bytes) const {
        const auto file = dataHome / "dumped.icc";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        const std::string command = std::string(LUMIVANE_ICCDUMP) + " -v 3 " + file.string() + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char chunk[4096];
        while (pipe != nullptr && std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        return {status, output};
    }
};

TEST_F(ProfileBuilder, MatrixProfileMeasuresFivePatches) {
    build(request(1));
    const std::vector<std::array<int, 3>> expected = {
        {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    EXPECT_EQ(monitor.hostPatches, expected);
}

TEST_F(ProfileBuilder, TableProfileMeasuresNinetySevenPatches) {
    build(request(0));
    ASSERT_EQ(monitor.hostPatches.size(), 97U);
    EXPECT_EQ(monitor.hostPatches[5], (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(monitor.hostPatches[6], (std::array<int, 3>{0, 0, 85}));
    EXPECT_EQ(monitor.hostPatches[68], (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(monitor.hostPatches[69], (std::array<int, 3>{32, 32, 32}));
    EXPECT_EQ(monitor.hostPatches[70], (std::array<int, 3>{32, 0, 0}));
    EXPECT_EQ(monitor.hostPatches[96], (std::array<int, 3>{0, 0, 224}));
}

// Little CMS reads the profile: D50 media white, colorants of an sRGB display
// adding up to the white, a 2.2 curve, and a transform to sRGB that keeps
// white, grey and the primaries.
TEST_F(ProfileBuilder, LittleCmsReadsTheProfileOfAnSrgbLikeDisplay) {
    struct Case {
        const char* kind;
        std::int32_t type;
        float version;
    };
    for (const Case c : {Case{"matrix v2", 1, 2.0F}, Case{"matrix v4", 1, 4.0F}, Case{"table v2", 0, 2.0F}}) {
        SCOPED_TRACE(c.kind);
        monitor.hostPatches.clear();
        LcmsProfile profile(build(request(c.type, c.version)));
        ASSERT_NE(profile.handle, nullptr);
        EXPECT_EQ(cmsGetDeviceClass(profile.handle), cmsSigDisplayClass);
        EXPECT_EQ(cmsGetColorSpace(profile.handle), cmsSigRgbData);
        EXPECT_EQ(cmsGetPCS(profile.handle), cmsSigXYZData);

        const cmsCIEXYZ& white = profile.xyz(cmsSigMediaWhitePointTag);
        EXPECT_NEAR(white.X, kD50[0], kFixedTolerance);
        EXPECT_NEAR(white.Y, kD50[1], kFixedTolerance);
        EXPECT_NEAR(white.Z, kD50[2], kFixedTolerance);

        const cmsTagSignature colorantTags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
        cmsCIEXYZ sum{0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const cmsCIEXYZ& colorant = profile.xyz(colorantTags[i]);
            EXPECT_NEAR(colorant.X, kSrgbD50Colorants[i][0], 2e-3);
            EXPECT_NEAR(colorant.Y, kSrgbD50Colorants[i][1], 2e-3);
            EXPECT_NEAR(colorant.Z, kSrgbD50Colorants[i][2], 2e-3);
            sum.X += colorant.X;
            sum.Y += colorant.Y;
            sum.Z += colorant.Z;
        }
        EXPECT_NEAR(sum.X, white.X, 1e-3);
        EXPECT_NEAR(sum.Y, white.Y, 1e-3);
        EXPECT_NEAR(sum.Z, white.Z, 1e-3);

        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile.handle, cmsSigRedTRCTag));
        ASSERT_NE(curve, nullptr);
        EXPECT_NEAR(cmsEstimateGamma(curve, 0.01), 2.2, 0.01);
        EXPECT_NEAR(profile.xyz(cmsSigLuminanceTag).Y, 250.0, 0.01);

        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform = cmsCreateTransform(profile.handle, TYPE_RGB_8, srgb, TYPE_RGB_8,
                                                     INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(transform, nullptr);
        const std::uint8_t input[][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        for (const auto& rgb : input) {
            std::uint8_t output[3] = {};
            cmsDoTransform(transform, rgb, output, 1);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(output[k], rgb[k], 3) << int(rgb[0]) << "," << int(rgb[1]);
        }
        cmsDeleteTransform(transform);
        cmsCloseProfile(srgb);
    }
}

TEST_F(ProfileBuilder, ArgyllDumpsTheProfileWithoutErrors) {
    if (std::string(LUMIVANE_ICCDUMP).empty() || std::string(LUMIVANE_ICCDUMP).find("NOTFOUND") != std::string::npos) {
        GTEST_SKIP() << "iccdump not found at configure time";
    }
    for (const std::int32_t type : {1, 0}) {
        SCOPED_TRACE(type);
        const auto [status, output] = iccdump(build(request(type)));
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output.find("rror"), std::string::npos) << output;
        EXPECT_EQ(output.find("arning"), std::string::npos) << output;
        EXPECT_NE(output.find("2024-5-7-22-250-6500"), std::string::npos) << output;
    }
}

// A failed reading ends profiling with failure: nothing to save, and no earlier
// profile is handed out in its place.
TEST_F(ProfileBuilder, FailedMeasurementLeavesNoProfile) {
    build(request(1));
    ASSERT_GT(sizeProfile, 0);
    for (const int failingReading : {0, 4, 40}) {
        SCOPED_TRACE(failingReading);
        measurementsLeftBeforeFailure() = failingReading;
        const _SProfilingParam param = request(0);
        EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), kProfilingFailed);
        EXPECT_EQ(sizeProfile, 0);
        const std::u16string name = u"display.icc";
        const std::u16string folder = (dataHome / "Profiles").u16string();
        EXPECT_FALSE(WriteProfile(name.data(), static_cast<int>(name.size()), folder.data(),
                                  static_cast<int>(folder.size())));
        EXPECT_FALSE(std::filesystem::exists(dataHome / "Profiles" / "display.icc"));
    }
}

TEST_F(ProfileBuilder, BuildRemovesTheTestProfile) {
    const auto display = dataHome / "Lumivane" / "Profiles" / "Display";
    std::filesystem::create_directories(display);
    std::ofstream(display / "test.icc") << "old";
    build(request(1));
    EXPECT_FALSE(std::filesystem::exists(display / "test.icc"));
}

}  // namespace
