#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <lcms2.h>
#include <unistd.h>

#include "../LabFixture.h"
#include "lab/instruments/VirtualInstrument.h"

namespace {

std::u16string utf16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

class CalibratedProfile : public LabFixture {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("lumivane-profile-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        LabFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    void calibrate() {
        AlgorithmInput input;
        input.bNoGamutMapping = false;  // colorants from the measured primaries
        input.iProfileType = 1;
        input.iTargetBrightness = 120;
        input.iTargetColorTemp = 6500;
        input.fTargetGamma = 2.2F;
        runCalibration(input);
        ASSERT_EQ(application->statuses().back(), 330);
    }
    std::filesystem::path save(const std::string& name) {
        auto name16 = utf16(name);
        auto folder16 = utf16(folder.string());
        EXPECT_EQ(wrapper->SaveProfile(name16.data(), static_cast<int>(name16.size()), folder16.data(),
                                       static_cast<int>(folder16.size())),
                  0);
        return folder / name;
    }
    std::filesystem::path folder;
};

TEST_F(CalibratedProfile, LittleCmsReadsTheProfileOfTheCalibratedLab) {
    openLab();
    calibrate();
    const auto file = save("Calibrated.icc");
    ASSERT_TRUE(std::filesystem::exists(file));

    cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(profile), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(profile), cmsSigRgbData);

    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(white->X, 0.9642, 0.0005);
    EXPECT_NEAR(white->Y, 1.0, 0.0005);
    EXPECT_NEAR(white->Z, 0.8249, 0.0005);

    const auto* red = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag));
    const auto* green = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigGreenColorantTag));
    const auto* blue = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigBlueColorantTag));
    ASSERT_TRUE(red && green && blue);
    // Measured primaries each carry the panel's black, so they add up to the white within 0.5 %.
    EXPECT_NEAR(red->X + green->X + blue->X, 0.9642, 0.005) << "the colorants add up to the white";
    EXPECT_NEAR(red->Y + green->Y + blue->Y, 1.0, 0.005);
    EXPECT_NEAR(red->Z + green->Z + blue->Z, 0.8249, 0.005);

    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigGreenTRCTag));
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(cmsEstimateGamma(curve, 0.01), 2.2, 0.1);

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(profile, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    EXPECT_NE(transform, nullptr) << "a transform to sRGB can be built from it";
    if (transform) cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(profile);
}

TEST_F(CalibratedProfile, IccdumpReadsItWithoutComplaint) {
    const std::string iccdump = LUMIVANE_ICCDUMP;
    if (iccdump.empty()) GTEST_SKIP() << "iccdump is not installed";
    openLab();
    calibrate();
    const auto file = save("Calibrated.icc");
    const std::string command = iccdump + " -v 3 '" + file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (const size_t read = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), read);
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_EQ(output.find("Error"), std::string::npos) << output;
    EXPECT_EQ(output.find("Warning"), std::string::npos) << output;
}

// A panel calibrated to gamma 2.2 whose measured result gamma comes out at
// 2.18 (the ST scaler's lab panel with a native response near 2.0): the
// profile rounds it to the nearest tenth, so its curves are 2.2 and its
// description says 22, as the panel was calibrated.
TEST_F(CalibratedProfile, AMeasuredGammaJustBelowTheTargetIsProfiledAsTheTarget) {
    const auto load = lab::loadLabDescription(lab::labDataFolder() / "scaler-13.json");
    ASSERT_TRUE(load) << load.error;
    lab::LabDescription description = *load.description;
    for (lab::ToneResponse& channel : description.panel.toneResponse) channel.gamma *= 2.0 / 2.4;
    openLab(description);
    calibrate();
    ASSERT_EQ(application->calibrationResults().size(), 1U);
    const float resultGamma = application->calibrationResults().front().fResultGamma;
    ASSERT_GE(resultGamma, 2.15F);
    ASSERT_LT(resultGamma, 2.19F) << "the case the profile's rounding is about";

    const auto file = save("Measured.icc");
    cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
    ASSERT_NE(profile, nullptr);
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigGreenTRCTag));
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(cmsEstimateGamma(curve, 0.001), 2.2, 0.005);
    char text[64] = {};
    ASSERT_GT(cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text), 0U);
    // year-month-day-code-brightness-temperature
    std::vector<std::string> fields(1);
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '-') fields.emplace_back();
        else fields.back() += *c;
    }
    ASSERT_EQ(fields.size(), 6U) << text;
    EXPECT_EQ(fields[3], "22") << text;
    cmsCloseProfile(profile);
}

// CIE L*a*b* of a reading relative to a white reading.
cmsCIELab labOf(const lab::Xyz& reading, const lab::Xyz& white) {
    const cmsCIEXYZ whitePoint = {white.X / white.Y, 1.0, white.Z / white.Y};
    const cmsCIEXYZ xyz = {reading.X / white.Y, reading.Y / white.Y, reading.Z / white.Y};
    cmsCIELab lab;
    cmsXYZ2Lab(&whitePoint, &lab, &xyz);
    return lab;
}

// CIE L*a*b* of an sRGB colour relative to its D65 white (IEC 61966-2-1).
cmsCIELab srgbLab(const std::array<int, 3>& rgb) {
    double linear[3] = {};
    for (int k = 0; k < 3; ++k) {
        const double v = rgb[static_cast<std::size_t>(k)] / 255.0;
        linear[k] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    const lab::Xyz xyz = {0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2],
                          0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2],
                          0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]};
    return labOf(xyz, {0.9505, 1.0, 1.0890});
}

// Without gamut mapping the panel shows its own primaries, here far wider than
// sRGB's. sRGB colours that a colour-managed application sends through the
// calibrated panel's profile must still measure as those colours, which needs
// colorants that are the panel's measured primaries: an sRGB-like panel's
// fixed colorants would leave the colours at the panel's own, 8 to 12 ΔE2000
// off for the red and green and the mixes here.
TEST_F(CalibratedProfile, SrgbColoursThroughTheProfileOfAWideGamutPanelWithoutGamutMappingMeasureAsSrgb) {
    openLab("scaler-20-wide-gamut.json");
    AlgorithmInput input = labCalibrationTarget();
    ASSERT_TRUE(input.bNoGamutMapping);
    runCalibration(input);
    ASSERT_EQ(application->statuses().back(), 330);
    const auto file = save("WideGamut.icc");
    cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
    ASSERT_NE(profile, nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, profile, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(transform, nullptr);

    const auto measure = [this](const std::array<std::uint8_t, 3>& device) {
        application->showHostPatch(device[0], device[1], device[2]);
        const auto reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        return reading.value_or(lab::Xyz{});
    };
    const lab::Xyz white = measure({255, 255, 255});
    const std::array<int, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {200, 120, 60}, {60, 160, 220}};
    for (const auto& colour : colours) {
        SCOPED_TRACE(::testing::Message() << colour[0] << ", " << colour[1] << ", " << colour[2]);
        const std::uint8_t source[3] = {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                                        static_cast<std::uint8_t>(colour[2])};
        std::array<std::uint8_t, 3> device{};
        cmsDoTransform(transform, source, device.data(), 1);
        const cmsCIELab shown = labOf(measure(device), white);
        const cmsCIELab wanted = srgbLab(colour);
        EXPECT_LT(cmsCIE2000DeltaE(&shown, &wanted, 1.0, 1.0, 1.0), 1.5)
            << "device " << int(device[0]) << ", " << int(device[1]) << ", " << int(device[2]);
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(profile);
}

// BT.2100 HLG display light of a 10-bit code relative to the peak, with no
// black lift (the run targets a black of 0).
double hlgRelativeLight(int code, double systemGamma) {
    const double a = 0.17883277, b = 0.28466892, c = 0.55991073;
    const double signal = code / 1023.0;
    const double scene = signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - c) / a) + b) / 12.0;
    return std::pow(scene, systemGamma);
}

// HLG on the internal 8-bit patterns hands its check verdict (100.0 passed, a
// negative value failed) over as the result gamma, which is no exponent: the run ends
// as its stages did, and the profile's curves are its HLG target, entry i at
// the 10-bit code 4i (1023 for the last).
TEST_F(CalibratedProfile, HlgOnInternalPatternsProfilesItsHlgTargetWhateverItsCheckGave) {
    const struct {
        float systemGamma;  // the lab monitor shows HLG with 1.2
        bool checkPasses;
    } cases[] = {{1.2F, true}, {1.5F, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemGamma);
        openLab("hdr-hlg.json");
        AlgorithmInput input = labCalibrationTarget();
        input.iProfileType = 1;
        input.iTargetBrightness = application->description().target.peakLuminance;
        input.fTargetGamma = 3.2F;
        input.bIsInternalPatternMonitor = true;
        input.eHDROption = 4;
        input.fSystemGamma = c.systemGamma;
        runCalibration(input);
        ASSERT_EQ(application->statuses().back(), 330);
        ASSERT_EQ(application->calibrationResults().size(), 1U);
        const float resultGamma = application->calibrationResults().front().fResultGamma;
        EXPECT_EQ(resultGamma == 100.0F, c.checkPasses) << resultGamma;

        const auto file = save("Hlg.icc");
        cmsHPROFILE profile = cmsOpenProfileFromFile(file.c_str(), "r");
        ASSERT_NE(profile, nullptr);
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, cmsSigGreenTRCTag));
        ASSERT_NE(curve, nullptr);
        for (const int entry : {16, 64, 128, 192, 240, 255}) {
            const int code = entry == 255 ? 1023 : 4 * entry;
            EXPECT_NEAR(cmsEvalToneCurveFloat(curve, static_cast<float>(entry / 255.0)),
                        hlgRelativeLight(code, c.systemGamma), 2e-4)
                << entry;
        }
        cmsCloseProfile(profile);
        LabFixture::TearDown();  // the next case starts from a fresh lab
        application.reset();
        wrapper = nullptr;
    }
}

TEST_F(CalibratedProfile, AFailedProfilingRunLeavesNoProfileToSave) {
    openLab();
    calibrate();
    application->instrument().setFailing(true);
    AlgorithmInput input;
    input.iTargetBrightness = 120;
    input.iTargetColorTemp = 6500;
    input.fTargetGamma = 2.2F;
    runCalibration(input);
    EXPECT_NE(application->statuses().back(), 330);

    auto name16 = utf16("Failed.icc");
    auto folder16 = utf16(folder.string());
    EXPECT_EQ(wrapper->SaveProfile(name16.data(), static_cast<int>(name16.size()), folder16.data(),
                                   static_cast<int>(folder16.size())),
              1);
    EXPECT_FALSE(std::filesystem::exists(folder / "Failed.icc"));
}

}  // namespace
