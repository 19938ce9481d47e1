/*
 * Builds display profiles from the readings of a simulated panel and has them judged by
 * independent readers, Little CMS and ArgyllCMS's iccdump. The fixture's build() fills the shared
 * _mIccProfile and sizeProfile and returns a copy of the bytes for a test to open or dump. The
 * panel primaries, the countdown to a failing reading and the list of shown patches belong to the
 * base fixture, and tests change them between builds. The failure tests first make a good profile,
 * so that a leftover of it would show. The last test fills the tags directly, without the fixture.
 */
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lcms2.h>

#include "SrgbLikeDisplay.h"
#include "icc/ProfileBuffer.h"
#include "icc/ProfileBuilder.h"
#include "icc/ProfileFile.h"
#include "tintor/StatusCodes.h"
#include "color/TargetToneCurves.h"
#include "color/ToneCurveTables.h"

namespace {

using namespace tintor;

// White of the ICC connection space, rounded to four decimals; the rounding stays inside the
// tolerance below.
constexpr std::array<double, 3> kD50 = {0.9642, 1.0, 0.8249};
// One s15Fixed16 step is 1/65536; the builder computes in single precision.
constexpr double kFixedTolerance = 2e-4;

// Owns one Little CMS handle and closes it once; copying is deleted because two owners would close
// it twice. The handle is null when the bytes can't be opened, so tests check it before they read
// tags.
struct LcmsProfile {
    cmsHPROFILE handle = nullptr;
    // Little CMS copies the block when it opens memory for reading, so the vector may be a
    // temporary such as the result of build().
    explicit LcmsProfile(const std::vector<std::uint8_t>& bytes)
        : handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()))) {}
    explicit LcmsProfile(cmsHPROFILE profile) : handle(profile) {}
    LcmsProfile(const LcmsProfile&) = delete;
    LcmsProfile& operator=(const LcmsProfile&) = delete;
    ~LcmsProfile() {
        if (handle != nullptr) cmsCloseProfile(handle);
    }
    // The reference points into storage owned by the profile and ends with the handle. The tag has
    // to be present, since the pointer is dereferenced as it comes.
    const cmsCIEXYZ& xyz(cmsTagSignature tag) const { return *static_cast<const cmsCIEXYZ*>(cmsReadTag(handle, tag)); }
};

// Splits XYZ into x, y and luminance. An XYZ of 0.4124, 0.2126, 0.0193 has the sum 0.6443 and
// gives x = 0.640 and y = 0.330. The sum must not be zero.
cmsCIExyY chromaticityOfXyz(const std::array<double, 3>& xyz) {
    const double sum = xyz[0] + xyz[1] + xyz[2];
    return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
}

// Little CMS's own profile of a panel with these primaries, a white that is
// their sum, and 2.2 curves: its colorants are the primaries adapted from that
// white to D50.
cmsHPROFILE lcmsPanelProfile(const SrgbLikeDisplayTest::Primaries& primaries) {
    std::array<double, 3> white{};
    for (const auto& primary : primaries) {
        for (int k = 0; k < 3; ++k) white[k] += primary[k];
    }
    // Little CMS takes only x and y of the primaries and solves for the amounts that add up to the
    // white. Because this white is the sum of the primaries, the solution is the same primaries
    // again, scaled to a white of luminance 1.
    const cmsCIExyY whitePoint = chromaticityOfXyz(white);
    const cmsCIExyYTRIPLE triple = {chromaticityOfXyz(primaries[0]), chromaticityOfXyz(primaries[1]),
                                    chromaticityOfXyz(primaries[2])};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&whitePoint, &triple, curves);
    // The profile holds its own copies of the curves, so the curve can go now. It is freed once
    // although the array names it three times.
    cmsFreeToneCurve(gamma);
    return profile;
}

// Adds to the simulated display a standard request, a build that is expected to succeed and a dump
// through ArgyllCMS.
class ProfileBuilder : public SrgbLikeDisplayTest {
protected:
    // Type 1 asks for a matrix profile and type 0 for a table profile. The date is fixed so that
    // the description, which starts with it, can be predicted.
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
    // The check is an EXPECT because a fatal assertion can't be used in a function that returns a
    // value. A failed build sets the size to 0, so the result is then empty and the test's own
    // check of the handle stops it.
    std::vector<std::uint8_t> build(const _SProfilingParam& param) {
        EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), 0);
        return {_mIccProfile, _mIccProfile + sizeProfile};
    }
    // ArgyllCMS's verbose dump of the profile file: its exit status and output.
    std::pair<int, std::string> iccdump(const std::vector<std::uint8_t>& bytes) const {
        const auto file = dataHome / "dumped.icc";
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before the command opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        // Standard error is merged into the output, so that warnings end up in the text the caller
        // searches.
        const std::string command = std::string(LUMIVANE_ICCDUMP) + " -v 3 " + file.string() + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char chunk[4096];
        while (pipe != nullptr && std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
        // The status is 0 only if the tool ran and exited with 0; a pipe that couldn't be opened
        // counts as -1.
        const int status = pipe != nullptr ? pclose(pipe) : -1;
        return {status, output};
    }
};

// The whole list is compared, so a repeated, additional or reordered patch fails as well as a
// missing one.
TEST_F(ProfileBuilder, MatrixProfileMeasuresFivePatches) {
    build(request(1));
    const std::vector<std::array<int, 3>> expected = {
        {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    EXPECT_EQ(monitor.hostPatches, expected);
}

// The checked entries fit 5 + 64 + 28 patches. Indices 5 to 68 are a grid of four levels per
// channel in steps of 85 with blue running fastest, so white is at 5 + 3 × 16 + 3 × 4 + 3 = 68.
// Indices 69 to 96 are seven levels from 32 to 224, each as grey, red, green and blue, so the last
// blue is at 69 + 6 × 4 + 3 = 96.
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
        bool noGamutMapping;
    };
    for (const Case c : {Case{"matrix v2", 1, 2.0F, false}, Case{"matrix v4", 1, 4.0F, false},
                         Case{"table v2", 0, 2.0F, false}, Case{"matrix v2 without gamut mapping", 1, 2.0F, true},
                         Case{"table v4 without gamut mapping", 0, 4.0F, true}}) {
        SCOPED_TRACE(c.kind);
        monitor.hostPatches.clear();
        _SProfilingParam param = request(c.type, c.version);
        param.bNoGamutMapping = c.noGamutMapping;
        LcmsProfile profile(build(param));
        ASSERT_NE(profile.handle, nullptr);
        EXPECT_EQ(cmsGetDeviceClass(profile.handle), cmsSigDisplayClass);
        EXPECT_EQ(cmsGetColorSpace(profile.handle), cmsSigRgbData);
        // A matrix profile can only use XYZ as its connection space. The table profiles are held
        // to the same, which lets the checks below serve both kinds.
        EXPECT_EQ(cmsGetPCS(profile.handle), cmsSigXYZData);

        // The tag must hold D50 in version 2 as well as in version 4, not the white of the panel.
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
        // Three colorants that each pass within 0.002 could still miss the white by 0.006
        // together, which would tint neutral colours. The sum therefore has its own, tighter
        // limit.
        EXPECT_NEAR(sum.X, white.X, 1e-3);
        EXPECT_NEAR(sum.Y, white.Y, 1e-3);
        EXPECT_NEAR(sum.Z, white.Z, 1e-3);

        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile.handle, cmsSigRedTRCTag));
        ASSERT_NE(curve, nullptr);
        // The second argument is the deviation Little CMS accepts from a pure power curve. Beyond
        // it the estimate is -1, so this line checks the shape of the curve and not only its
        // exponent.
        EXPECT_NEAR(cmsEstimateGamma(curve, 0.01), 2.2, 0.01);
        EXPECT_NEAR(profile.xyz(cmsSigLuminanceTag).Y, 250.0, 0.01);

        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform = cmsCreateTransform(profile.handle, TYPE_RGB_8, srgb, TYPE_RGB_8,
                                                     INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(transform, nullptr);
        // Only the channel values 0 and 255 are sent, because the 2.2 curve of the panel and the
        // sRGB curve meet there and differ in between.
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

// Both kinds, with descriptions up to the longest the builder writes (a
// two-digit month and day with an HDR name and a four-digit brightness), read
// cleanly in ArgyllCMS's verbose dump and in Little CMS, which finds the text.
TEST_F(ProfileBuilder, ArgyllAndLittleCmsReadEveryProfileKindAndDescription) {
    struct Case {
        float gamma;
        std::int32_t hdrOption;
        float brightness;
        const char* description;
    };
    // The gamma also selects the target by code: 3.3 is named SRGB, 3.0 DICOM and 3.4 BT1886,
    // while 100 goes with an HDR option, 1 for PQ and 2 for HLG. A value without a name is written
    // times ten, so 2.2 becomes 22, and 100 with option 4 becomes the first 1000 of the last case;
    // the second one is the brightness.
    const Case cases[] = {{2.2F, 0, 250.0F, "2024-12-17-22-250-6500"},
                          {3.3F, 0, 250.0F, "2024-12-17-SRGB-250-6500"},
                          {3.0F, 0, 250.0F, "2024-12-17-DICOM-250-6500"},
                          {3.4F, 0, 250.0F, "2024-12-17-BT1886-250-6500"},
                          {100.0F, 1, 1000.0F, "2024-12-17-HDR-PQ-1000-6500"},
                          {100.0F, 2, 1000.0F, "2024-12-17-HDR-HLG-1000-6500"},
                          {100.0F, 4, 1000.0F, "2024-12-17-1000-1000-6500"}};
    // The target curves are kept in global tables, so they have to be filled before the first
    // build of the loop.
    calculateSRGBgammaCurve(Advanced_Out_Gamma);
    calculateDICOMgammaCurve(DICOM_Out_Gamma, 250.0, 0.5);
    // The HDR target curve the result measurement leaves.
    for (int i = 0; i < kToneCurvePoints; ++i) HDR_Out_Gamma[i] = std::pow(i / 255.0, 2.4);
    for (const std::int32_t type : {1, 0}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.description) + (type == 1 ? " matrix" : " table"));
            _SProfilingParam param = request(type);
            param.fGamma = c.gamma;
            param.eHDROption = c.hdrOption;
            param.fBrightness = c.brightness;
            param.usMonth = 12;
            param.usDay = 17;
            const auto bytes = build(param);
            LcmsProfile profile(bytes);
            ASSERT_NE(profile.handle, nullptr);
            char text[100] = {};
            // Little CMS falls back to another translation when it finds none for en-US, so this
            // checks the text and not the locale it is stored under.
            cmsGetProfileInfoASCII(profile.handle, cmsInfoDescription, "en", "US", text, sizeof text);
            EXPECT_STREQ(text, c.description);
            // Without a path to the tool, only the Little CMS half of the check runs.
            if (std::string(LUMIVANE_ICCDUMP).empty()) continue;
            const auto [status, output] = iccdump(bytes);
            EXPECT_EQ(status, 0) << output;
            // The first letter is left out so that both "Error" and "error" are found, and
            // likewise for warnings.
            EXPECT_EQ(output.find("rror"), std::string::npos) << output;
            EXPECT_EQ(output.find("arning"), std::string::npos) << output;
            EXPECT_NE(output.find(c.description), std::string::npos) << output;
        }
    }
}

// A failed reading ends profiling with failure: nothing to save, and no earlier
// profile is handed out in its place.
TEST_F(ProfileBuilder, FailedMeasurementLeavesNoProfile) {
    // The good build leaves a size above zero and a real profile in the buffer, which the failed
    // builds below must not leave standing.
    build(request(1));
    ASSERT_GT(sizeProfile, 0);
    // The number is how many readings still succeed. With one reading per patch, 0 fails the
    // first, 4 the fifth and 40 one in the middle of the table profile's grid.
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

// Without gamut mapping the panel keeps its own gamut, and the colorant tags say
// so: a Display P3 panel whose white is the D65 target gets the colorants
// Little CMS computes for those primaries, adding up to D50, with chad the
// published Bradford matrix from D65. A colour-managed application showing the
// panel's own colours through the profile leaves them unchanged.
TEST_F(ProfileBuilder, ColorantsWithoutGamutMappingAreTheMeasuredPrimaries) {
    // The published Display P3 (D65) primaries.
    panelPrimaries() = {{{0.4865709, 0.2289746, 0.0}, {0.2656677, 0.6917385, 0.0451134},
                         {0.1982173, 0.0792869, 1.0439444}}};
    // Serves as the expected values for the colorants and, further down, as the source profile of
    // the transform.
    const LcmsProfile reference(lcmsPanelProfile(panelPrimaries()));
    ASSERT_NE(reference.handle, nullptr);
    const cmsTagSignature colorantTags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    // Bradford D65 to D50 as published (Lindbloom).
    const double bradford[9] = {1.0478112, 0.0228866, -0.0501270, 0.0295424, 0.9904844,
                                -0.0170491, -0.0092345, 0.0150436, 0.7521316};
    for (const auto& [type, version] : {std::pair{1, 2.0F}, std::pair{1, 4.0F}, std::pair{0, 2.0F}}) {
        SCOPED_TRACE(type);
        _SProfilingParam param = request(type, version);
        param.bNoGamutMapping = true;
        LcmsProfile profile(build(param));
        ASSERT_NE(profile.handle, nullptr);
        cmsCIEXYZ sum{0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const cmsCIEXYZ& colorant = profile.xyz(colorantTags[i]);
            const cmsCIEXYZ& expected = reference.xyz(colorantTags[i]);
            EXPECT_NEAR(colorant.X, expected.X, 2e-3);
            EXPECT_NEAR(colorant.Y, expected.Y, 2e-3);
            EXPECT_NEAR(colorant.Z, expected.Z, 2e-3);
            sum.X += colorant.X;
            sum.Y += colorant.Y;
            sum.Z += colorant.Z;
        }
        // The primaries add up to 0.9505, 1.0000, 1.0891, the D65 white of the panel. Adapted to
        // D50, their sum has to land on the connection space white.
        EXPECT_NEAR(sum.X, kD50[0], 0.005);
        EXPECT_NEAR(sum.Y, kD50[1], 0.005);
        EXPECT_NEAR(sum.Z, kD50[2], 0.005);

        // Little CMS returns the tag as nine doubles, row by row, the same order as the published
        // matrix above.
        const auto* chad = static_cast<const double*>(cmsReadTag(profile.handle, cmsSigChromaticAdaptationTag));
        ASSERT_NE(chad, nullptr);
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(chad[i], bradford[i], 5e-4) << i;

        // The built profile is the destination here, so a table profile is exercised through its
        // table from the connection space back to the device.
        cmsHTRANSFORM transform = cmsCreateTransform(reference.handle, TYPE_RGB_8, profile.handle, TYPE_RGB_8,
                                                     INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_NE(transform, nullptr);
        // Unlike in the sRGB test, a colour with middle values can be compared, because both
        // profiles carry a 2.2 curve.
        const std::uint8_t input[][3] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {40, 200, 90}};
        for (const auto& rgb : input) {
            std::uint8_t output[3] = {};
            cmsDoTransform(transform, rgb, output, 1);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(output[k], rgb[k], 3) << int(rgb[0]) << "," << int(rgb[1]);
        }
        cmsDeleteTransform(transform);
    }
}

// Primaries that span no gamut give no profile: the build fails with its code,
// keeps no size, and nothing can be saved, with or without gamut mapping.
TEST_F(ProfileBuilder, SingularPrimariesBuildNoProfile) {
    const auto [red, green, blue] = kSrgbPrimaries;
    // Giving all three primaries the mean keeps their sum, so the white reads as on a normal panel
    // and only the primaries show that there is no gamut.
    const std::array<double, 3> third = {(red[0] + green[0] + blue[0]) / 3, (red[1] + green[1] + blue[1]) / 3,
                                         (red[2] + green[2] + blue[2]) / 3};
    const std::array<double, 3> halfway = {(red[0] + green[0]) / 2, (red[1] + green[1]) / 2,
                                           (red[2] + green[2]) / 2};
    struct Case {
        const char* why;
        Primaries primaries;
    };
    // In each case the matrix with the primaries as columns has determinant zero and so no
    // inverse: three equal columns, a zero column, or a column that is half the sum of the other
    // two.
    const Case cases[] = {
        {"all three primaries read the same XYZ", {third, third, third}},
        {"red reads nothing", {std::array<double, 3>{0, 0, 0}, green, blue}},
        {"blue halfway between red and green", {red, green, halfway}},
    };
    const std::u16string name = u"display.icc";
    const std::u16string folder = dataHome.u16string();
    for (const auto& c : cases) {
        for (const std::int32_t type : {1, 0}) {
            for (const bool noGamutMapping : {false, true}) {
                SCOPED_TRACE(std::string(c.why) + (type == 1 ? ", matrix" : ", table") +
                             (noGamutMapping ? ", no gamut mapping" : ""));
                // The panel is reset because the previous round left it singular. The successful
                // build then makes the size nonzero, so that the zero expected below must come
                // from the failing call.
                panelPrimaries() = kSrgbPrimaries;
                build(request(1));
                ASSERT_GT(sizeProfile, 0);
                clearPublishedProfile();  // as a new run does

                panelPrimaries() = c.primaries;
                _SProfilingParam param = request(type);
                param.bNoGamutMapping = noGamutMapping;
                EXPECT_EQ(Kest_VEDU_GenerateProfile(&param, _mIccProfile, &sizeProfile, {}), kProfilingFailed);
                EXPECT_EQ(sizeProfile, 0);
                // Publishing after the failed build must not make anything available; the save
                // that follows shows this through the public interface.
                publishBuiltProfile();
                EXPECT_EQ(monitor.wrapper.SaveProfile(const_cast<char16_t*>(name.data()),
                                                      static_cast<int>(name.size()),
                                                      const_cast<char16_t*>(folder.data()),
                                                      static_cast<int>(folder.size())),
                          eEngineOperationFailed);
                EXPECT_FALSE(std::filesystem::exists(dataHome / "display.icc"));
            }
        }
    }
}

// The old file isn't a valid profile, so its removal can't depend on its content.
TEST_F(ProfileBuilder, BuildRemovesTheTestProfile) {
    const auto display = dataHome / "Lumivane" / "Profiles" / "Display";
    std::filesystem::create_directories(display);
    std::ofstream(display / "test.icc") << "old";
    build(request(1));
    EXPECT_FALSE(std::filesystem::exists(display / "test.icc"));
}

}  // namespace

namespace {

// The tags left after the XYZ values: the notice, the description (also in
// tDescription), the curves, and the LUTs only for a table-based profile.
TEST(ProfileInitializeTags, FillsTheTextCurveAndLutTags) {
    tintor::_SProfilingParam param;
    param.fBrightness = 250.0F;
    param.fColorTemperature = 6500.0F;
    param.fGamma = 2.2F;
    param.usYear = 2024;
    param.usMonth = 5;
    param.usDay = 7;
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table);
        tintor::icc::IccProfileContent content;
        // The colorants add up to 0.964, 1.000, 0.825, the D50 white, as those of a real display
        // do.
        content.redColorant = {0.436F, 0.222F, 0.014F};
        content.greenColorant = {0.385F, 0.717F, 0.097F};
        content.blueColorant = {0.143F, 0.061F, 0.714F};
        // The fill has no terminator, so the comparison below passes only if the text and its
        // closing zero are written in this round.
        std::memset(tintor::tDescription, 'x', sizeof tintor::tDescription);
        // The presence of a grid, even an empty one, is what makes the tag filling add both LUTs.
        const auto grid = table ? std::optional<tintor::ProfileGrid>(tintor::ProfileGrid{}) : std::nullopt;
        ASSERT_EQ(tintor::Kest_VEDU_InitializeTags(param, grid, content), 0);
        EXPECT_FALSE(content.copyright.empty());
        EXPECT_EQ(content.description, "2024-5-7-22-250-6500");
        EXPECT_STREQ(tintor::tDescription, "2024-5-7-22-250-6500");
        EXPECT_EQ(content.toneCurve[255], 65535);
        // Entry 128 is 65535 × (128/255)^2.2, about 14386. The tolerance of one step leaves the
        // direction of rounding open.
        EXPECT_NEAR(content.toneCurve[128], 65535.0 * std::pow(128.0 / 255.0, 2.2), 1.0);
        EXPECT_EQ(content.deviceToPcs.has_value(), table);
        EXPECT_EQ(content.pcsToDevice.has_value(), table);
    }
    param.fGamma = -1.0F;  // no exponent: no curve
    tintor::icc::IccProfileContent content;
    EXPECT_EQ(tintor::Kest_VEDU_InitializeTags(param, std::nullopt, content), tintor::kProfilingFailed);
}

}  // namespace
