/*
 * Checks how the 3D LUT and HDR tab states take gamut, gamma, luminance and white point from an
 * ICC profile, and when they refuse one. Profiles are written to a temporary folder with Little
 * CMS, some are damaged or patched, and their paths go to the tab state, which reads them back
 * through the ports of ProfileBench. Those ports parse with the real engine, except where a test
 * fixes the parsed values, and they record requests to open other tabs. The world's menu type is
 * set before each tab state is built, and the bench has to outlive the states because its ports
 * point back into it. The last tests go through the view controllers and the file chooser.
 */
#include <lcms2.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TabFixtures.h"
#include "screens/lut3d_hdr/GamutMenuRules.h"
#include "screens/lut3d_hdr/HdrTabState.h"
#include "screens/lut3d_hdr/Lut3dTabState.h"
#include "screens/lut3d_hdr/HDRCalibrationViewController.h"
#include "screens/lut3d_hdr/ProfileChooser.h"
#include "screens/lut3d_hdr/SetupTabView.h"
#include "screens/lut3d_hdr/_3DLUTCalibrationViewController.h"
#include "screens/setup/ProfileGamutLoader.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestPopUpButton.h"

#include <QFileDialog>
#include <QLabel>

namespace {

using namespace app::lut3d_hdr;
namespace fs = std::filesystem;

// A matrix/TRC profile written with Little CMS: Rec. 709 primaries, D65 unless
// another white is given, one power-law curve, a luminance tag, and a
// description when one is given.
fs::path writeProfile(const fs::path& file, double gamma, const char* description, double luminance = 160.0,
                      cmsCIExyY white = {0.3127, 0.3290, 1.0}) {
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // One curve serves red, green and blue. The profile keeps its own copy, so the curve can be
    // freed as soon as the profile exists.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    // Little CMS chooses the stored form of a tag by the profile version. Below version 4 a pure
    // power law is saved as a single-entry "curv" tag, the layout that the patching test searches
    // for; version 4 would give a parametric curve instead.
    cmsSetProfileVersion(profile, 2.1);
    if (description != nullptr) {
        // The tag write copies the text, so it is freed here and not by closing the profile.
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(text, "en", "US", description);
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
        cmsMLUfree(text);
    } else {
        // cmsCreateRGBProfile puts in a description of its own. Writing a null tag deletes it,
        // which gives a profile with no description at all.
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
    }
    // The luminance tag is an XYZ triple of which only Y counts, in cd/m². Its numbers are signed,
    // so a negative luminance can be stored as well.
    const cmsCIEXYZ lumi{0.0, luminance, 0.0};
    cmsWriteTag(profile, cmsSigLuminanceTag, &lumi);
    cmsSaveProfileToFile(profile, file.c_str());
    cmsCloseProfile(profile);
    return file;
}

// Owns the fake world, the engine and a temporary folder for one test case. The port lambdas
// capture this object, so it must stay in place and outlive each tab state made from ports().
struct ProfileBench {
    lut3d_hdr_tests::FakeWorld world;
    fs::path folder;
    DIRIEngWrapper engine;
    bool dicomMonitor = false;
    std::vector<std::int32_t> dicomOpened;
    int lut3dOpened = 0;
    std::int32_t storedMode = 0;

    ProfileBench() {
        // The gamut menu is built from this list, so it has to be set before a tab state loads.
        world.model.stGamutInfo.listSupportedProfiles = {app::models::T_E_GAMUT_TYPE(3), app::models::T_E_GAMUT_TYPE(13)};
        // mkdtemp replaces the six X characters in place, hence the writable string. The unique
        // folder name keeps test processes that run side by side apart.
        std::string pattern = (fs::temp_directory_path() / "lut3d-hdr-profiles-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~ProfileBench() {
        // The overload with an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Starts from the world's ports and replaces those that profile loading needs. Each call gives
    // a new set, but all sets share this bench, so two tabs made in one test record into the same
    // dicomOpened.
    SetupTabPorts ports() {
        SetupTabPorts ports = world.ports();
        ports.parseProfile = [this](char* bytes, _SParsingResult* result, int size) {
            return engine.GetICCProfileData(bytes, result, size);
        };
        // Reads the description with Little CMS, apart from the engine's parser, so a file can
        // parse well and still have no name for the menu.
        ports.describeProfile = [](const std::string& path) -> std::optional<std::string> {
            cmsHPROFILE profile = cmsOpenProfileFromFile(path.c_str(), "r");
            if (profile == nullptr) return std::nullopt;
            char text[256] = {};
            const cmsUInt32Number length = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
            cmsCloseProfile(profile);
            // The length counts the terminating zero: 0 means there is no description and 1 means
            // an empty one. Both are reported as nothing.
            if (length <= 1) return std::nullopt;
            return std::string(text);
        };
        ports.monitorSupportsDicom = [this] { return dicomMonitor; };
        ports.openDICOMTabView = [this](std::int32_t luminance) { dicomOpened.push_back(luminance); };
        ports.open3DLUTTabView = [this] { ++lut3dOpened; };
        ports.storedRecordCalibrationMode = [this] { return storedMode; };
        ports.profileFolder = [this] { return folder.string(); };
        return ports;
    }
};

// Runs each profile through both tabs. They differ on steep curves: the 3D LUT tab refuses gamma
// 3.2, while the HDR tab takes the profile and sets 2.6. A DICOM profile leaves the HDR tab only
// on a monitor that supports DICOM; elsewhere it is taken with 2.6 too. An hdrGamma of 0 belongs
// to a row the HDR tab refuses and is not compared.
TEST(Screens, TabGamutProfileOutcomesPerTab) {
    const struct {
        const char* name;
        double gamma;
        const char* description;
        bool dicomMonitor;
        bool lut3dTaken;
        bool hdrTaken;
        float hdrGamma;
        bool dicomOpened;
    } rows[] = {
        {"display", 2.2, "Office display", false, true, true, 2.2F, false},
        {"dicom on a dicom monitor", 3.0, "DICOM GSDF", true, false, false, 0.0F, true},
        {"dicom elsewhere", 3.0, "DICOM GSDF", false, false, true, 2.6F, true},
        {"gamma 3.2", 3.2, "Steep", false, false, true, 2.6F, false},
    };
    for (const auto& row : rows) {
        ProfileBench bench;
        bench.dicomMonitor = row.dicomMonitor;
        const fs::path file = writeProfile(bench.folder / "fixture.icc", row.gamma, row.description);
        const QString path = QString::fromStdString(file.string());

        bench.world.menuType = kMenuType3DLUT;
        Lut3dTabState lut3d(bench.ports(), Lut3dSliderPort{});
        lut3d.viewDidLoad();
        // A copy by value, because loading a profile changes the target in place.
        const MainViewData lut3dBefore = *lut3d.target();
        EXPECT_EQ(lut3d.updateColorGamutWithProfile(path), row.lut3dTaken) << row.name;
        EXPECT_EQ(lut3d.target()->colorGamut, row.lut3dTaken ? kProfileGamut : lut3dBefore.colorGamut) << row.name;
        // The 3D LUT tab sends every DICOM profile to the DICOM tab.
        EXPECT_EQ(bench.dicomOpened.size(), row.gamma == 3.0 ? 1U : 0U) << row.name;
        if (row.lut3dTaken) {
            // The primaries the profile was built from, to four decimals.
            EXPECT_EQ(lut3d.primaryTexts[0], QStringLiteral("0.6400")) << row.name;
            EXPECT_EQ(lut3d.primaryTexts[1], QStringLiteral("0.3300")) << row.name;
            // The texts run x before y for red, green and blue, so index 4 is the blue x.
            EXPECT_EQ(lut3d.primaryTexts[4], QStringLiteral("0.1500")) << row.name;
            // The curve stores its exponent in steps of 1/256, so 2.2 becomes 563/256 = 2.1992.
            // The tolerance covers that rounding.
            EXPECT_NEAR(lut3d.target()->gamma, row.gamma, 0.01) << row.name;
            EXPECT_EQ(lut3d.target()->brightness, 160) << row.name;
            EXPECT_TRUE(lut3d.primaryFieldsEnabled) << row.name;
        } else {
            EXPECT_EQ(lut3d.target()->gamma, lut3dBefore.gamma) << row.name;
        }

        // The HDR state records into the same list, so the 3D LUT tab's request has to go before
        // the HDR tab's are counted.
        bench.dicomOpened.clear();
        bench.world.menuType = kMenuTypeHDR;
        HdrTabState hdr(bench.ports());
        hdr.viewDidLoad();
        EXPECT_EQ(hdr.updateColorGamutWithProfile(path), row.hdrTaken) << row.name;
        // Both flags must hold. For "dicom elsewhere" dicomOpened is true but the monitor has no
        // DICOM support, so no request is expected from this tab.
        EXPECT_EQ(bench.dicomOpened.size(), row.dicomOpened && row.dicomMonitor ? 1U : 0U) << row.name;
        if (row.hdrTaken) {
            EXPECT_EQ(hdr.target()->colorGamut, kProfileGamut) << row.name;
            EXPECT_NEAR(hdr.target()->gamma, row.hdrGamma, 0.01) << row.name;
            // The file holds colorants as rounded fixed-point XYZ values, and the chromaticities
            // are computed back from them, so they match only within a small tolerance.
            EXPECT_NEAR(hdr.target()->targetCoords.RedX1, 0.64, 1e-4) << row.name;
            EXPECT_NEAR(hdr.target()->targetCoords.GreenY2, 0.60, 1e-4) << row.name;
            EXPECT_EQ(hdr.summary.red, QString::asprintf("(%0.4f, %0.4f)", hdr.target()->targetCoords.RedX1,
                                                         hdr.target()->targetCoords.RedY1)) << row.name;
        }
    }
}

// Loads four unusable files into one HDR state in turn. Since each must leave the target
// untouched, the copy taken before the first stays the right reference for all of them.
TEST(Screens, TabGamutBrokenProfilesChangeNothing) {
    ProfileBench bench;
    const fs::path good = writeProfile(bench.folder / "good.icc", 2.2, "Good");
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the start of the profile, whose header still states the full length, while the rest of
    // the data is gone.
    std::ofstream(bench.folder / "truncated.icc", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    std::ofstream(bench.folder / "empty.icc", std::ios::binary).close();
    {
        std::ofstream(bench.folder / "huge.icc").close();
        // Growing the file fills it with zeros without writing them from here. One byte over the
        // limit is the smallest size that must be refused.
        fs::resize_file(bench.folder / "huge.icc", app::setup::kMaximumProfileBytes + 1);
    }
    bench.world.menuType = kMenuTypeHDR;
    HdrTabState hdr(bench.ports());
    hdr.viewDidLoad();
    const MainViewData before = *hdr.target();
    // No file named missing.icc is created, so the last pass covers a path that cannot be opened.
    for (const char* name : {"truncated.icc", "empty.icc", "huge.icc", "missing.icc"}) {
        EXPECT_FALSE(hdr.updateColorGamutWithProfile(QString::fromStdString((bench.folder / name).string()))) << name;
        EXPECT_EQ(hdr.target()->colorGamut, before.colorGamut) << name;
        EXPECT_EQ(hdr.target()->targetCoords.RedX1, before.targetCoords.RedX1) << name;
        EXPECT_EQ(hdr.target()->gamma, before.gamma) << name;
    }
}

// A parsed profile of the given gamma and colour temperature, answered by a
// stand-in for the engine's parser.
SetupTabPorts parsedAs(ProfileBench& bench, float gamma, float cct) {
    SetupTabPorts ports = bench.ports();
    // The values are captured by copy because the port is called long after this function has
    // returned.
    ports.parseProfile = [gamma, cct](char*, _SParsingResult* result, int) {
        *result = _SParsingResult{};
        // These primaries differ from the 0.64, 0.33 of the file on disk, so a field showing
        // 0.6800 proves that the tab used the parser's result.
        result->fRedX = 0.68F;
        result->fRedY = 0.32F;
        result->fGreenX = 0.265F;
        result->fGreenY = 0.69F;
        result->fBlueX = 0.15F;
        result->fBlueY = 0.06F;
        result->fLuminance = 250.0F;
        result->fGamma = gamma;
        result->fCCT = cct;
        // Zero reports success, the same code that parsedTemperature expects from the engine.
        return 0;
    };
    return ports;
}

// A gamma that is no number or not above 0 is treated like one above 3.0 (the
// 3D LUT tab ignores the profile, the HDR tab takes 2.6); a colour temperature
// the conversion refuses keeps the previous white point.
TEST(Screens, TabGamutProfileGammaAndTemperatureEdges) {
    // Not-a-number fails every ordered comparison, so a lone test for "above 3.0" would let it
    // through. This row makes sure it is refused.
    const float nan = std::nanf("");
    const struct {
        const char* name;
        float gamma;
        float cct;
        bool lut3dTaken;
        float hdrGamma;
    } rows[] = {
        {"gamma 2.4", 2.4F, 6504.0F, true, 2.4F},
        {"gamma not a number", nan, 6504.0F, false, 2.6F},
        {"gamma 0", 0.0F, 6504.0F, false, 2.6F},
        {"gamma -1", -1.0F, 6504.0F, false, 2.6F},
        {"gamma 3.2", 3.2F, 6504.0F, false, 2.6F},
        {"3000 K", 2.2F, 3000.0F, true, 2.2F},
    };
    for (const auto& row : rows) {
        ProfileBench bench;
        // The tab reads the file before it parses it, so a real one must exist. Its contents do
        // not matter here, because the parser above ignores the bytes.
        const fs::path file = writeProfile(bench.folder / "any.icc", 2.2, "Any");
        const QString path = QString::fromStdString(file.string());
        bench.world.menuType = kMenuType3DLUT;
        Lut3dTabState lut3d(parsedAs(bench, row.gamma, row.cct), Lut3dSliderPort{});
        lut3d.viewDidLoad();
        const MainViewData before = *lut3d.target();
        EXPECT_EQ(lut3d.updateColorGamutWithProfile(path), row.lut3dTaken) << row.name;
        if (row.lut3dTaken) {
            EXPECT_FLOAT_EQ(lut3d.target()->gamma, row.gamma) << row.name;
            EXPECT_EQ(lut3d.primaryTexts[0], QStringLiteral("0.6800")) << row.name;
        } else {
            EXPECT_EQ(lut3d.target()->colorGamut, before.colorGamut) << row.name;
            EXPECT_FLOAT_EQ(lut3d.target()->gamma, before.gamma) << row.name;
            EXPECT_EQ(lut3d.target()->brightness, before.brightness) << row.name;
        }
        // Checked for taken and refused profiles alike. The 3000 K row is the telling one: its
        // gamma and primaries are taken, yet the white point stays.
        EXPECT_EQ(lut3d.target()->whitePoint.x, before.whitePoint.x) << row.name;
        EXPECT_EQ(lut3d.target()->whitePoint.y, before.whitePoint.y) << row.name;

        bench.world.menuType = kMenuTypeHDR;
        HdrTabState hdr(parsedAs(bench, row.gamma, row.cct));
        hdr.viewDidLoad();
        const ChromaticityPoint white = hdr.target()->whitePoint;
        EXPECT_TRUE(hdr.updateColorGamutWithProfile(path)) << row.name;
        EXPECT_FLOAT_EQ(hdr.target()->gamma, row.hdrGamma) << row.name;
        EXPECT_EQ(hdr.target()->colorGamut, kProfileGamut) << row.name;
        // Rules out a white point that was never set, for which the two equality checks below
        // would pass without proving anything.
        EXPECT_NE(hdr.target()->whitePoint.x, 0.0) << row.name;
        EXPECT_EQ(hdr.target()->whitePoint.x, white.x) << row.name;
        EXPECT_EQ(hdr.target()->whitePoint.y, white.y) << row.name;
    }
}

// The colour temperature the engine's reader gives a profile file.
float parsedTemperature(ProfileBench& bench, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    _SParsingResult parsed{};
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a float.
    EXPECT_EQ(bench.engine.GetICCProfileData(bytes.data(), &parsed, static_cast<int>(bytes.size())), 0);
    return parsed.fCCT;
}

// A profile white whose colour temperature lies off the slider's 4000-25000 K
// (3000 K, or a white next to McCamy's pole at y = 0.1858, whose temperature is
// beyond any int) leaves the colour temperature, the slider and the white point
// as they were on both tabs; a 5000 K white is taken.
TEST(Screens, TabGamutProfileWhiteOffTheSliderKeepsTheColourTemperature) {
    // McCamy's formula uses n = (x - 0.3320) / (0.1858 - y). For D50 that is 0.0137 / -0.1727 =
    // -0.0793, which gives about 5001 K. For the white at the pole it is -0.0320 / -0.0001 = 320,
    // and the cubic term alone reaches about 1.5e10, far more than an int can hold. The warm white
    // comes out near 3006 K, below the slider's range.
    const struct {
        const char* name;
        cmsCIExyY white;
        std::optional<int> taken;  // McCamy's temperature of the white; nothing: kept
    } rows[] = {
        {"3000 K white", {0.4369, 0.4041, 1.0}, std::nullopt},
        {"white at McCamy's pole", {0.3000, 0.1859, 1.0}, std::nullopt},
        {"D50 white", {0.3457, 0.3585, 1.0}, 5001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProfileBench bench;
        const fs::path file = writeProfile(bench.folder / "white.icc", 2.2, "White", 160.0, row.white);
        const QString path = QString::fromStdString(file.string());
        const float parsed = parsedTemperature(bench, file);
        if (row.taken) {
            EXPECT_NEAR(parsed, *row.taken, 20.0F);
        } else {
            // Close to the pole a tiny change of y swings the temperature widely, even in sign, so
            // the check asks only that the value lies outside the range.
            EXPECT_TRUE(parsed < 4000.0F || parsed > 25000.0F) << parsed;
        }

        bench.world.menuType = kMenuType3DLUT;
        bench.world.model = lut3d_hdr_tests::kind2Model();
        Lut3dTabState lut3d(bench.ports(), Lut3dSliderPort{});
        lut3d.viewDidLoad();
        const MainViewData lut3dBefore = *lut3d.target();
        // The kept cases below compare with 6500 directly, so the test stops here if the model
        // does not start there.
        ASSERT_EQ(lut3dBefore.colorTemp, 6500);
        // Only the white is turned down, not the profile: the load succeeds and the luminance of
        // 160 arrives in every row.
        EXPECT_TRUE(lut3d.updateColorGamutWithProfile(path));
        EXPECT_EQ(lut3d.target()->brightness, 160);
        if (row.taken) {
            EXPECT_NEAR(lut3d.target()->colorTemp, *row.taken, 20);
        } else {
            EXPECT_EQ(lut3d.target()->colorTemp, 6500);
            EXPECT_EQ(lut3d.target()->whitePoint.x, lut3dBefore.whitePoint.x);
            EXPECT_EQ(lut3d.target()->whitePoint.y, lut3dBefore.whitePoint.y);
        }
        // Slider, text and target have to agree whether the temperature was taken or kept.
        EXPECT_EQ(lut3d.colorTempSliderValue, lut3d.target()->colorTemp);
        EXPECT_EQ(lut3d.colorTempText, QString::number(lut3d.target()->colorTemp));

        bench.world.menuType = kMenuTypeHDR;
        HdrTabState hdr(bench.ports());
        hdr.viewDidLoad();
        const ChromaticityPoint white = hdr.target()->whitePoint;
        EXPECT_TRUE(hdr.updateColorGamutWithProfile(path));
        if (row.taken) {
            EXPECT_NEAR(hdr.target()->colorTemp, *row.taken, 20);
        } else {
            EXPECT_EQ(hdr.target()->colorTemp, 6500);
            EXPECT_EQ(hdr.target()->whitePoint.x, white.x);
            EXPECT_EQ(hdr.target()->whitePoint.y, white.y);
        }
        EXPECT_EQ(hdr.summary.colorTemp, QStringLiteral("%1 \u00B0K").arg(hdr.target()->colorTemp));
    }
}

// A negative luminance describes no display: neither tab takes the profile,
// nor opens the DICOM tab with it.
TEST(Screens, TabGamutProfileWithNegativeLuminanceIsNotTaken) {
    // Gamma 2.2 takes the ordinary path and 3.0 with a DICOM description the path to the DICOM
    // tab, so the luminance check is shown to cover both.
    for (const double gamma : {2.2, 3.0}) {
        SCOPED_TRACE(gamma);
        ProfileBench bench;
        // With DICOM support on, the HDR tab would hand a valid DICOM profile over. Without it,
        // the empty list at the end would say nothing about that tab.
        bench.dicomMonitor = true;
        const fs::path file = writeProfile(bench.folder / "negative.icc", gamma, gamma == 3.0 ? "DICOM GSDF" : "Dim", -50.0);
        const QString path = QString::fromStdString(file.string());

        bench.world.menuType = kMenuType3DLUT;
        Lut3dTabState lut3d(bench.ports(), Lut3dSliderPort{});
        lut3d.viewDidLoad();
        const MainViewData lut3dBefore = *lut3d.target();
        EXPECT_FALSE(lut3d.updateColorGamutWithProfile(path));
        EXPECT_EQ(lut3d.target()->brightness, lut3dBefore.brightness);
        EXPECT_EQ(lut3d.target()->colorGamut, lut3dBefore.colorGamut);
        EXPECT_FLOAT_EQ(lut3d.target()->gamma, lut3dBefore.gamma);

        bench.world.menuType = kMenuTypeHDR;
        HdrTabState hdr(bench.ports());
        hdr.viewDidLoad();
        const MainViewData hdrBefore = *hdr.target();
        EXPECT_FALSE(hdr.updateColorGamutWithProfile(path));
        EXPECT_EQ(hdr.target()->brightness, hdrBefore.brightness);
        EXPECT_EQ(hdr.target()->colorGamut, hdrBefore.colorGamut);
        // The list is not cleared between the tabs, so this one check covers both.
        EXPECT_TRUE(bench.dicomOpened.empty());
    }
}

// Bytes patched into a Little CMS profile reach the engine's reader: a tone
// curve of exponent 0 is not taken on the 3D LUT tab; a DICOM description
// opens the DICOM tab with the profile's luminance; the shared loader's limit
// is the one limit: a profile padded to 20 MiB loads, one padded past 64 MiB is
// refused before it is read.
TEST(Screens, TabGamutPatchedAndOversizedProfiles) {
    ProfileBench bench;
    const auto bytesOf = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path plain = writeProfile(bench.folder / "plain.icc", 2.2, "Plain");
    std::string zeroGamma = bytesOf(plain);
    // The single-entry curve holds its exponent as u8Fixed8 (2.2 is 0x0233).
    const std::string exponent("curv\0\0\0\0\0\0\0\x01\x02\x33", 14);
    // Little CMS stores a curve shared by the three channels once and links the other tags to it,
    // so patching the first match changes all of them.
    const auto at = zeroGamma.find(exponent);
    // Must stop the test on failure, since the writes below would otherwise land outside the
    // string.
    ASSERT_NE(at, std::string::npos);
    zeroGamma[at + 12] = 0;
    zeroGamma[at + 13] = 0;
    std::ofstream(bench.folder / "zero-gamma.icc", std::ios::binary) << zeroGamma;
    const fs::path dicom = writeProfile(bench.folder / "dicom.icc", 3.0, "DICOM GSDF", 420.0);
    std::string padded = bytesOf(plain);
    // The zeros lie behind the length stated in the profile's header, so the profile itself is
    // unchanged and only the file is larger.
    padded.resize(20U * 1024 * 1024, '\0');
    std::ofstream(bench.folder / "padded-20MiB.icc", std::ios::binary) << padded;
    std::ofstream(bench.folder / "padded.icc", std::ios::binary) << bytesOf(plain);
    fs::resize_file(bench.folder / "padded.icc", app::setup::kMaximumProfileBytes + 1);

    bench.world.menuType = kMenuType3DLUT;
    Lut3dTabState lut3d(bench.ports(), Lut3dSliderPort{});
    lut3d.viewDidLoad();
    const MainViewData before = *lut3d.target();
    const auto load = [&lut3d, &bench](const char* name) {
        return lut3d.updateColorGamutWithProfile(QString::fromStdString((bench.folder / name).string()));
    };
    // The refused files come first, because the comparisons with the earlier target hold only
    // until a profile is taken. The padded 20 MiB file is therefore loaded last.
    EXPECT_FALSE(load("zero-gamma.icc"));
    EXPECT_FALSE(load("padded.icc"));
    EXPECT_EQ(lut3d.target()->colorGamut, before.colorGamut);
    EXPECT_FLOAT_EQ(lut3d.target()->gamma, before.gamma);
    EXPECT_FALSE(load("dicom.icc"));
    // Exactly one request, carrying the profile's own 420 and not the tab's brightness.
    EXPECT_EQ(bench.dicomOpened, std::vector<std::int32_t>{420});
    EXPECT_EQ(lut3d.target()->colorGamut, before.colorGamut);
    EXPECT_TRUE(load("padded-20MiB.icc"));
    EXPECT_EQ(lut3d.target()->colorGamut, kProfileGamut);
}

TEST(Screens, TabGamutChosenProfileEntries) {
    ProfileBench bench;
    const fs::path described = writeProfile(bench.folder / "described.icc", 2.2, "Studio");
    const fs::path bare = writeProfile(bench.folder / "bare.icc", 2.2, nullptr);
    const fs::path broken = bench.folder / "broken.icc";
    std::ofstream(broken) << "not a profile";

    bench.world.menuType = kMenuTypeHDR;
    HdrTabState hdr(bench.ports());
    hdr.viewDidLoad();
    const QString shown = hdr.colorGamutPopUp.title;
    const int index = hdr.iColorGamutIndex;
    // The HDR tab lists a chosen profile by its description, before the load entry.
    hdr.profileChosen(QString::fromStdString(described.string()));
    EXPECT_EQ(hdr.colorGamutPopUp.title, QStringLiteral("Studio"));
    // The load entry is last, so the chosen profile is next to last.
    EXPECT_EQ(hdr.colorGamutPopUp.titles.indexOf("Studio"), hdr.colorGamutPopUp.titles.size() - 2);
    EXPECT_EQ(hdr.target()->colorGamut, kProfileGamut);
    // The chosen profile does not become the selected index. It still names the earlier entry,
    // whose title the menu shows again below.
    EXPECT_EQ(hdr.iColorGamutIndex, index);
    // Without a description the menu keeps the previous entry while the target takes the values.
    hdr.target()->colorGamut = 3;
    // The target's gamut was set to 3 just before, so finding kProfileGamut afterwards proves that
    // this load wrote it and not the previous one.
    hdr.profileChosen(QString::fromStdString(bare.string()));
    EXPECT_EQ(hdr.colorGamutPopUp.title, shown);
    EXPECT_EQ(hdr.target()->colorGamut, kProfileGamut);
    // Cancelled, and a file that does not load: the previous entry again.
    hdr.profileChosen(std::nullopt);
    EXPECT_EQ(hdr.colorGamutPopUp.title, shown);

    bench.world.menuType = kMenuType3DLUT;
    Lut3dTabState lut3d(bench.ports(), Lut3dSliderPort{});
    lut3d.viewDidLoad();
    const QString lut3dShown = lut3d.colorGamutPopUp.title;
    // The 3D LUT tab lists it by file name, after the load entry.
    lut3d.profileChosen(QString::fromStdString(described.string()));
    EXPECT_EQ(lut3d.colorGamutPopUp.title, QStringLiteral("described.icc"));
    EXPECT_EQ(lut3d.colorGamutPopUp.titles.back(), QStringLiteral("described.icc"));
    // The load fails and the title goes back to the earlier entry, but customProfilePath still
    // records the file that was chosen last.
    lut3d.profileChosen(QString::fromStdString(broken.string()));
    EXPECT_EQ(lut3d.colorGamutPopUp.title, lut3dShown);
    EXPECT_EQ(lut3d.customProfilePath.toStdString(), broken.string());
}

// Answers with a fixed file and records where it was asked to start.
class FixedChooser final : public ProfileChooser {
public:
    explicit FixedChooser(std::optional<QString> answer) : m_answer(std::move(answer)) {}
    // Answers before it returns, so a test can check the outcome right after the selection, with
    // no event loop running.
    void choose(QWidget*, const QString& folder, std::function<void(std::optional<QString>)> done) override {
        folders.push_back(folder);
        done(m_answer);
    }
    std::vector<QString> folders;

private:
    std::optional<QString> m_answer;
};

TEST(Screens, TabGamutLoadEntryOpensTheChooser) {
    ProfileBench bench;
    bench.world.menuType = kMenuTypeHDR;
    const fs::path file = writeProfile(bench.folder / "studio.icc", 2.2, "Studio");
    HDRCalibrationViewController tab(bench.ports());
    auto chooser = std::make_shared<FixedChooser>(QString::fromStdString(file.string()));
    tab.setProfileChooser(chooser);
    // Selections count from one, so the number of titles stands for the last entry, which is the
    // load entry as long as no profile has been listed after it.
    const int load = static_cast<int>(tab.state().colorGamutPopUp.titles.size());
    tab.state().onColorGamutSelection(load);
    // Stops the test when the chooser was not asked, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(chooser->folders.size(), 1U);
    EXPECT_EQ(chooser->folders.front().toStdString(), bench.folder.string());
    auto* gamuts = tab.tabView().colorGamutPopUp;
    EXPECT_EQ(gamuts->title(), QStringLiteral("Studio"));
    EXPECT_EQ(tab.tabView().summary[3]->text(), QStringLiteral("(0.6400, 0.3300)"));
    EXPECT_TRUE(tab.state().trackingOn);
}

// Records the main window's tracking while it is asked.
class TrackingChooser final : public ProfileChooser {
public:
    // Keeps a reference, not a copy, so that choose() sees entries added after construction. The
    // vector has to outlive the chooser.
    explicit TrackingChooser(const std::vector<bool>& windowTracking) : m_windowTracking(windowTracking) {}
    void choose(QWidget*, const QString&, std::function<void(std::optional<QString>)> done) override {
        // The copy must be taken before done runs, since answering switches tracking on again and
        // adds an entry. The answer is a cancel, so the test also shows that cancelling restores
        // tracking.
        whileOpen = m_windowTracking;
        done(std::nullopt);
    }
    std::vector<bool> whileOpen;

private:
    const std::vector<bool>& m_windowTracking;
};

// Both tabs switch the main window's tracking off while the chooser is open, and on again after.
TEST(Screens, TabGamutChooserTurnsTheWindowsTrackingOffOnBothTabs) {
    for (const std::int64_t menu : {kMenuType3DLUT, kMenuTypeHDR}) {
        SCOPED_TRACE(menu);
        ProfileBench bench;
        bench.world.menuType = menu;
        std::vector<bool> windowTracking;
        SetupTabPorts ports = bench.ports();
        ports.setTrackingState = [&windowTracking](bool on) { windowTracking.push_back(on); };
        auto chooser = std::make_shared<TrackingChooser>(windowTracking);
        std::unique_ptr<app::window::ISetupScreenController> tab;
        SetupTabState* state = nullptr;
        if (menu == kMenuType3DLUT) {
            app::setup::BrightnessSliderPorts slider;
            slider.center = &bench.world.center;
            auto lut3d = std::make_unique<_3DLUTCalibrationViewController>(std::move(ports), std::move(slider));
            lut3d->setProfileChooser(chooser);
            // The state belongs to the controller on the heap, so this pointer stays valid when
            // the unique_ptr is moved into tab.
            state = &lut3d->state();
            tab = std::move(lut3d);
        } else {
            auto hdr = std::make_unique<HDRCalibrationViewController>(std::move(ports));
            hdr->setProfileChooser(chooser);
            state = &hdr->state();
            tab = std::move(hdr);
        }
        // Drops whatever was recorded while the tab was built, leaving only the chooser's own
        // switches to compare.
        windowTracking.clear();
        state->onColorGamutSelection(static_cast<int>(state->colorGamutPopUp.titles.size()));
        EXPECT_EQ(chooser->whileOpen, std::vector<bool>{false});
        EXPECT_EQ(windowTracking, (std::vector<bool>{false, true}));
        EXPECT_TRUE(state->trackingOn);
    }
}

// Drives the real file dialog without a user. The call to choose returns while the dialog is still
// open, and the answer arrives through the callback once the dialog is accepted.
TEST(Screens, TabGamutFileDialogIsWindowModal) {
    ProfileBench bench;
    const fs::path file = writeProfile(bench.folder / "studio.icc", 2.2, "Studio");
    QWidget window;
    std::optional<QString> answer;
    bool answered = false;
    makeFileDialogProfileChooser()->choose(&window, QString::fromStdString(bench.folder.string()),
                                           [&](std::optional<QString> chosen) {
                                               answered = true;
                                               answer = std::move(chosen);
                                           });
    // The dialog is found as a child of the window passed in, so the window owns it and must
    // outlive it.
    auto* dialog = window.findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("ICC profiles (*.icc *.icm)")});
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(fs::path(dialog->directory().absolutePath().toStdString()), fs::canonical(bench.folder));
    dialog->selectFile(QString::fromStdString(file.string()));
    // accept is a protected slot of QFileDialog, so it is called by name through the meta-object.
    // The direct connection runs it at once, which lets the next line check the answer.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    ASSERT_TRUE(answered);
    // A cancelled dialog would also count as answered but carry no path, so this has to hold
    // before the answer is dereferenced.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(fs::canonical(answer->toStdString()), fs::canonical(file));
}

}  // namespace
