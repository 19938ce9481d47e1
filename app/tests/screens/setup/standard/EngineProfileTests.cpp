#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LittleCmsPrimaries.h"
#include "StandardTabBench.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestSlider.h"
#include "widgets/KestTextField.h"

// Profiles written by the engine's profile writer, read through the tab with
// the engine's profile reader and checked against Little CMS.
namespace {

namespace fs = std::filesystem;
using app::widgets::KestTextField;

// The profiles the build wrote with the engine's profile writer: "Example" has
// gamma 2.4, the D65 white (6504 K), 200 cd/m² and primaries that round to the
// texts below (two lie on a rounding boundary, which the file's fixed-point
// encoding may cross); "Office" and "chosen" differ in their green.
constexpr const char* kExample = "Example.icc";
constexpr std::array<const char*, 6> kExampleTexts = {"0.6485", "0.3309", "0.3212", "0.5978", "0.1559", "0.0660"};
constexpr const char* kOffice = "office.icc";
constexpr const char* kChosen = "chosen.icc";
// Described "DICOM Reading Room" (gamma 3.0 to the reader), 450 cd/m².
constexpr const char* kDicom = "dicom.icc";
constexpr const char* kDicomDescription = "DICOM Reading Room";
// Described "sRGB", with the Adobe RGB (1998) green (0.21, 0.71).
constexpr const char* kSrgbNamed = "sRGB.icc";
// Its white (0.5000, 0.1850) has a McCamy temperature of about 4e9 K.
constexpr const char* kFarWhite = "far-white.icc";

fs::path writeProfile(const fs::path& folder, const char* fileName) {
    fs::create_directories(folder);
    const fs::path file = folder / fileName;
    std::error_code error;
    fs::copy_file(fs::path(LUMIVANE_STANDARD_TAB_TEST_PROFILES) / fileName, file, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << fileName << ": " << error.message();
    return file;
}

// The first half of a profile: a file the engine's reader refuses.
void writeTruncatedCopy(const fs::path& whole, const fs::path& copy) {
    std::ifstream in(whole, std::ios::binary);
    std::string bytes(fs::file_size(whole) / 2, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(copy, std::ios::binary) << bytes;
}

// The bench with the engine's profile reader and white point conversion.
struct EngineProfileBench {
    EngineProfileBench() : bench("24LV01") {
        bench.profileParser = [this](char* bytes, _SParsingResult* result, int size) {
            return engine.GetICCProfileData(bytes, result, size);
        };
        bench.whitePointConversion = [this](float kelvin) -> std::optional<ChromaticityPoint> {
            double x = 0.0;
            double y = 0.0;
            if (engine.GetWhitePoint(kelvin, &x, &y) != 0) return std::nullopt;
            return ChromaticityPoint{x, y};
        };
    }
    fs::path profiles() const { return bench.folder / "Profiles"; }
    app::widgets::KestPopUpButton& popUp() { return *bench.child<app::widgets::KestPopUpButton>("m_ColorGamutComboBox"); }
    void pick(const QString& title) {
        popUp().selectItemWithTitle(title);
        Q_EMIT popUp().actionTriggered();
    }
    void pickAt(int index) {
        popUp().selectItemAtIndex(index);
        Q_EMIT popUp().actionTriggered();
    }
    // The load-profile entry, answered with `file` (nothing: cancelled).
    void choose(const std::optional<fs::path>& file) {
        bench.chosenProfile = file ? std::optional<QString>(QString::fromStdString(file->string())) : std::nullopt;
        pickAt(popUp().numberOfItems() - 1);
    }
    // The first entry whose item data is `data` (a gamut code or a file); -1 for none.
    int entryOf(const QVariant& data) {
        for (int i = 1; i < popUp().numberOfItems(); ++i) {
            const QVariant held = popUp().itemAtIndex(i)->data();
            if (held.metaType() == data.metaType() && held == data) return i;
        }
        return -1;
    }
    std::array<QString, 6> primaryTexts() const {
        std::array<QString, 6> texts;
        for (std::size_t i = 0; i < 6; ++i) texts[i] = bench.child<KestTextField>(kPrimaryFields[i])->text();
        return texts;
    }

    DIRIEngWrapper engine;
    StandardTabBench bench;
};

// A newest-five entry of a written profile: its primaries in the enabled
// fields, equal to what Little CMS reads; its luminance (or the model's
// fixed limit), gamma and temperature as the targets; gamut 11.
TEST(Screens, SetupHandlersWrittenProfileThroughTheTab) {
    EngineProfileBench engine;
    const fs::path file = writeProfile(engine.profiles(), kExample);
    const auto primaries = setup_test::littleCmsPrimaries(file);
    ASSERT_TRUE(primaries);
    engine.bench.latestProfiles = {{"Example", kExample}};
    auto& tab = engine.bench.tab();
    engine.pick(QStringLiteral("Example"));

    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(tab.target()->brightness, 200);
    EXPECT_NEAR(tab.target()->gamma, 2.4, 0.01);
    EXPECT_NEAR(tab.target()->colorTemp, setup_test::mcCamyTemperature(0.3127, 0.3290), 3.0);
    EXPECT_NEAR(tab.target()->whitePoint.x, 0.3127, 5e-4);
    EXPECT_NEAR(tab.target()->whitePoint.y, 0.3290, 5e-4);
    const auto texts = engine.primaryTexts();
    for (std::size_t i = 0; i < 6; ++i) {
        const double read = i % 2 == 0 ? (*primaries)[i / 2].x : (*primaries)[i / 2].y;
        EXPECT_EQ(texts[i], QString::asprintf("%0.4f", read)) << kPrimaryFields[i];
        EXPECT_NEAR(texts[i].toDouble(), QString::fromLatin1(kExampleTexts[i]).toDouble(), 1.0001e-4) << kPrimaryFields[i];
        EXPECT_TRUE(engine.bench.child<KestTextField>(kPrimaryFields[i])->isEnabled()) << kPrimaryFields[i];
    }

    engine.bench.brightnessLimit = 180;
    ASSERT_TRUE(tab.updateColorGamutWithProfile(QString::fromStdString(file.string())));
    EXPECT_EQ(tab.target()->brightness, 180);
}

// A truncated copy, a FIFO and a file over 64 MiB, listed as profiles, change nothing.
TEST(Screens, SetupHandlersRefusedProfilesChangeNothing) {
    EngineProfileBench engine;
    const fs::path folder = engine.profiles();
    const fs::path whole = writeProfile(folder, kExample);
    writeTruncatedCopy(whole, folder / "truncated.icc");
    ASSERT_EQ(::mkfifo((folder / "pipe.icc").c_str(), 0600), 0);
    fs::copy_file(whole, folder / "large.icc");
    fs::resize_file(folder / "large.icc", 65ULL * 1024 * 1024);
    engine.bench.latestProfiles = {{"Truncated", "truncated.icc"}, {"Pipe", "pipe.icc"}, {"Large", "large.icc"}};
    auto& tab = engine.bench.tab();
    const MainViewData before = *tab.target();
    const auto textsBefore = engine.primaryTexts();
    const QString shown = engine.popUp().title();
    for (const char* title : {"Truncated", "Pipe", "Large"}) {
        SCOPED_TRACE(title);
        engine.pick(QString::fromLatin1(title));
        EXPECT_EQ(tab.target()->colorGamut, before.colorGamut);
        EXPECT_EQ(tab.target()->brightness, before.brightness);
        EXPECT_EQ(tab.target()->colorTemp, before.colorTemp);
        EXPECT_EQ(engine.primaryTexts(), textsBefore);
        EXPECT_EQ(engine.popUp().title(), shown);
        EXPECT_GT(engine.popUp().indexOfItemWithTitle(QString::fromLatin1(title)), 0);  // the file is there
    }
}

// The profile in force, listed again after it left the newest five, keeps
// its own file: picked again it loads that profile, not the chooser's last file.
TEST(Screens, SetupHandlersReaddedProfileEntryKeepsItsFile) {
    EngineProfileBench engine;
    writeProfile(engine.profiles(), kOffice);
    const fs::path chosen = writeProfile(engine.bench.folder / "elsewhere", kChosen);
    engine.bench.latestProfiles = {{"Office", kOffice}};
    auto& tab = engine.bench.tab();
    auto& popUp = engine.popUp();
    auto* greenX = engine.bench.child<KestTextField>("m_GreenXValue");

    engine.bench.chosenProfile = QString::fromStdString(chosen.string());
    engine.pick(popUp.itemTitleAtIndex(popUp.numberOfItems() - 1));  // the load-profile entry
    ASSERT_EQ(popUp.title(), QStringLiteral("chosen"));
    ASSERT_EQ(greenX->text(), QStringLiteral("0.2900"));
    engine.pick(QStringLiteral("Office"));
    ASSERT_EQ(greenX->text(), QStringLiteral("0.2100"));

    engine.bench.latestProfiles.clear();
    tab.initializeView(false);
    ASSERT_GT(popUp.indexOfItemWithTitle(QStringLiteral("Office")), 0);
    EXPECT_EQ(popUp.title(), QStringLiteral("Office"));
    engine.pick(QStringLiteral("sRGB"));
    ASSERT_EQ(tab.target()->colorGamut, 3);
    engine.pick(QStringLiteral("Office"));
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(greenX->text(), QStringLiteral("0.2100"));
    EXPECT_EQ(tab.target()->brightness, 160);
}

// A profile whose description names DICOM (gamma 3.0 to the engine's reader):
// on a DICOM monitor it opens the DICOM tab with its luminance and leaves this
// tab and its pop-up alone; elsewhere it loads with the default exponent.
TEST(Screens, SetupHandlersDicomProfile) {
    EngineProfileBench engine;
    writeProfile(engine.profiles(), kDicom);
    engine.bench.latestProfiles = {{kDicomDescription, kDicom}};
    engine.bench.dicomMonitor = true;
    auto& tab = engine.bench.tab();
    const MainViewData before = *tab.target();
    const QString shown = engine.popUp().title();
    engine.pick(QString::fromLatin1(kDicomDescription));
    EXPECT_EQ(engine.bench.dicomTabOpenedWith, std::optional<std::int32_t>(450));
    EXPECT_EQ(tab.target()->colorGamut, before.colorGamut);
    EXPECT_EQ(tab.target()->gamma, before.gamma);
    EXPECT_EQ(tab.target()->brightness, before.brightness);
    EXPECT_EQ(engine.popUp().title(), shown);

    engine.bench.dicomMonitor = false;
    engine.bench.dicomTabOpenedWith.reset();
    engine.pick(QString::fromLatin1(kDicomDescription));
    EXPECT_FALSE(engine.bench.dicomTabOpenedWith.has_value());
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_FLOAT_EQ(tab.target()->gamma, 2.6F);
    EXPECT_EQ(tab.target()->brightness, 450);
}

// Entries carry their own files: a profile in a sub-folder of the profile
// folder loads (its primaries those Little CMS reads); an entry whose file
// has gone is dropped and the target keeps its gamut. The newest profiles'
// file of a description is read afresh each time it is asked for.
TEST(Screens, SetupHandlersProfileEntries) {
    EngineProfileBench engine;
    const fs::path file = writeProfile(engine.profiles() / "sub", kExample);
    const auto primaries = setup_test::littleCmsPrimaries(file);
    ASSERT_TRUE(primaries);
    engine.bench.latestProfiles = {{"Deep", "sub/Example.icc"}, {"Gone", "gone.icc"}};
    auto& tab = engine.bench.tab();
    EXPECT_EQ(tab.profileNameForDescription(QStringLiteral("Deep")), std::optional<std::string>("sub/Example.icc"));
    EXPECT_FALSE(tab.profileNameForDescription(QStringLiteral("Missing")).has_value());

    engine.pick(QStringLiteral("Deep"));
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(engine.popUp().title(), QStringLiteral("Deep"));
    const auto texts = engine.primaryTexts();
    for (std::size_t i = 0; i < 6; ++i) {
        const double read = i % 2 == 0 ? (*primaries)[i / 2].x : (*primaries)[i / 2].y;
        EXPECT_EQ(texts[i], QString::asprintf("%0.4f", read)) << kPrimaryFields[i];
    }

    tab.selectGamutPreset(3, true);
    engine.pick(QStringLiteral("Gone"));
    EXPECT_EQ(tab.target()->colorGamut, 3);
    EXPECT_EQ(engine.popUp().indexOfItemWithTitle(QStringLiteral("Gone")), -1);

    engine.bench.latestProfiles = {{"Other", "other.icc"}};
    EXPECT_FALSE(tab.profileNameForDescription(QStringLiteral("Deep")).has_value());
}

// A profile described "sRGB" beside the sRGB preset: the two entries go by
// their item data. With the preset shown, picking the profile loads it; the
// preset picked afterwards runs; the profile in force keeps its own entry
// selected on a rebuild; and a file chosen in the sheet under the same
// description gets, and shows, an entry of its own.
TEST(Screens, SetupHandlersProfileDescribedLikeAPreset) {
    EngineProfileBench engine;
    writeProfile(engine.profiles(), kSrgbNamed);
    const fs::path chosen = writeProfile(engine.bench.folder / "elsewhere", kSrgbNamed);
    engine.bench.latestProfiles = {{"sRGB", kSrgbNamed}};
    auto& tab = engine.bench.tab();
    auto& popUp = engine.popUp();
    auto* greenX = engine.bench.child<KestTextField>("m_GreenXValue");
    const QString listed = QString::fromStdString((engine.profiles() / kSrgbNamed).string());
    const int preset = engine.entryOf(QVariant(3));
    const int profile = engine.entryOf(QVariant(listed));
    ASSERT_GT(preset, 0);
    ASSERT_GT(profile, 0);
    ASSERT_EQ(popUp.itemTitleAtIndex(profile), QStringLiteral("sRGB"));

    engine.pickAt(preset);
    ASSERT_EQ(tab.target()->colorGamut, 3);
    ASSERT_EQ(popUp.title(), QStringLiteral("sRGB"));
    ASSERT_EQ(popUp.indexOfSelectedItem(), preset);

    engine.pickAt(profile);
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(greenX->text(), QStringLiteral("0.2100"));
    EXPECT_EQ(tab.target()->brightness, 140);
    EXPECT_EQ(popUp.indexOfSelectedItem(), profile);

    engine.pickAt(preset);
    EXPECT_EQ(tab.target()->colorGamut, 3);
    EXPECT_EQ(greenX->text(), QStringLiteral("0.3000"));

    engine.pickAt(profile);
    tab.initializeView(false);
    EXPECT_EQ(tab.target()->colorGamut, 11);
    EXPECT_EQ(popUp.indexOfSelectedItem(), engine.entryOf(QVariant(listed)));

    engine.pickAt(engine.entryOf(QVariant(3)));
    ASSERT_EQ(tab.target()->colorGamut, 3);
    engine.choose(chosen);
    const int own = engine.entryOf(QVariant(QString::fromStdString(chosen.string())));
    ASSERT_GT(own, 0) << "the chosen file has an entry of its own";
    EXPECT_EQ(popUp.itemTitleAtIndex(own), QStringLiteral("sRGB"));
    EXPECT_EQ(popUp.indexOfSelectedItem(), own);
    EXPECT_EQ(tab.target()->colorGamut, 11);
    engine.pickAt(engine.entryOf(QVariant(3)));
    EXPECT_EQ(tab.target()->colorGamut, 3);
    EXPECT_EQ(greenX->text(), QStringLiteral("0.3000"));
}

// A chosen file the tab refuses (a truncated profile; a DICOM profile, which
// opens the DICOM tab) is neither listed nor shown: the pop-up stays on the
// gamut in force. The chooser opens over the tab's window.
TEST(Screens, SetupHandlersRefusedChosenFileIsNotShown) {
    EngineProfileBench engine;
    const fs::path elsewhere = engine.bench.folder / "elsewhere";
    const fs::path whole = writeProfile(elsewhere, kExample);
    writeTruncatedCopy(whole, elsewhere / "Truncated.icc");
    const fs::path dicom = writeProfile(elsewhere, kDicom);
    engine.bench.dicomMonitor = true;
    auto& tab = engine.bench.tab();
    auto& popUp = engine.popUp();
    const QString shown = popUp.title();
    const int selected = popUp.indexOfSelectedItem();
    const int entries = popUp.numberOfItems();
    const std::int32_t gamut = tab.target()->colorGamut;
    for (const fs::path& file : {elsewhere / "Truncated.icc", dicom}) {
        SCOPED_TRACE(file.filename().string());
        engine.choose(file);
        EXPECT_EQ(popUp.title(), shown);
        EXPECT_EQ(popUp.indexOfSelectedItem(), selected);
        EXPECT_EQ(popUp.numberOfItems(), entries);
        EXPECT_EQ(popUp.indexOfItemWithTitle(QString::fromStdString(file.stem().string())), -1);
        EXPECT_EQ(tab.target()->colorGamut, gamut);
    }
    EXPECT_EQ(engine.bench.dicomTabOpenedWith, std::optional<std::int32_t>(450));
    EXPECT_EQ(engine.bench.chooserWindow, tab.view()->window());
}

// After a 3D LUT calibration of picture mode 0, loading a
// profile also switches the window to the 3D LUT tab, and the profile still
// becomes this tab's target.
TEST(Screens, SetupHandlersProfileAfterA3DLUTCalibration) {
    for (const bool lut3D : {false, true}) {
        SCOPED_TRACE(lut3D ? "after a 3D LUT calibration" : "after another calibration");
        EngineProfileBench engine;
        writeProfile(engine.profiles(), kExample);
        engine.bench.latestProfiles = {{"Example", kExample}};
        engine.bench.lastCalibration3DLUT = lut3D;
        auto& tab = engine.bench.tab();
        engine.pick(QStringLiteral("Example"));
        EXPECT_EQ(engine.bench.lut3DTabOpened, lut3D ? 1 : 0);
        EXPECT_EQ(tab.target()->colorGamut, 11);
        EXPECT_EQ(tab.target()->brightness, 200);
    }
}

// A profile whose white has no temperature in whole kelvin (finite, but far
// beyond any integer) is refused like an unreadable one: nothing changes.
TEST(Screens, SetupHandlersProfileWhiteWithoutATemperatureChangesNothing) {
    EngineProfileBench engine;
    const fs::path file = writeProfile(engine.profiles(), kFarWhite);
    {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        _SParsingResult parsed;
        ASSERT_EQ(engine.engine.GetICCProfileData(bytes.data(), &parsed, static_cast<int>(bytes.size())), 0);
        ASSERT_TRUE(std::isfinite(parsed.fCCT));
        ASSERT_GT(std::fabs(static_cast<double>(parsed.fCCT)), 2147483648.0);
    }
    engine.bench.latestProfiles = {{"Far White", kFarWhite}};
    auto& tab = engine.bench.tab();
    const MainViewData before = *tab.target();
    const auto textsBefore = engine.primaryTexts();
    const int sliderBefore = engine.bench.child<app::widgets::KestSlider>("m_colorTempSlider")->value();
    const QString shown = engine.popUp().title();
    engine.pick(QStringLiteral("Far White"));
    EXPECT_EQ(tab.target()->colorGamut, before.colorGamut);
    EXPECT_EQ(tab.target()->colorTemp, before.colorTemp);
    EXPECT_EQ(tab.target()->brightness, before.brightness);
    EXPECT_EQ(engine.bench.child<app::widgets::KestSlider>("m_colorTempSlider")->value(), sliderBefore);
    EXPECT_EQ(engine.primaryTexts(), textsBefore);
    EXPECT_EQ(engine.popUp().title(), shown);
    EXPECT_GT(engine.popUp().indexOfItemWithTitle(QStringLiteral("Far White")), 0);  // the file is there
}

}  // namespace
