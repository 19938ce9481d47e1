#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "LittleCmsPrimaries.h"
#include "StandardTabBench.h"
#include "tintor/DIRIEngWrapper.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/KestTextField.h"

// Profiles written by the engine's profile writer, read through the tab with
// the engine's profile reader and checked against Little CMS.
namespace {

namespace fs = std::filesystem;
using app::widgets::KestTextField;

constexpr std::array<const char*, 6> kPrimaryFields = {"m_RedXValue",   "m_RedYValue",  "m_GreenXValue",
                                                       "m_GreenYValue", "m_BlueXValue", "m_BlueYValue"};

// The profiles the build wrote with the engine's profile writer: "Example" has
// gamma 2.4, the D65 white (6504 K), 200 cd/m² and primaries that round to the
// texts below (two lie on a rounding boundary, which the file's fixed-point
// encoding may cross); "Office" and "chosen" differ in their green.
constexpr const char* kExample = "Example.icc";
constexpr std::array<const char*, 6> kExampleTexts = {"0.6485", "0.3309", "0.3212", "0.5978", "0.1559", "0.0660"};
constexpr const char* kOffice = "office.icc";
constexpr const char* kChosen = "chosen.icc";

fs::path writeProfile(const fs::path& folder, const char* fileName) {
    fs::create_directories(folder);
    const fs::path file = folder / fileName;
    std::error_code error;
    fs::copy_file(fs::path(LUMIVANE_STANDARD_TAB_TEST_PROFILES) / fileName, file, fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << fileName << ": " << error.message();
    return file;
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
        emit popUp().actionTriggered();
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
    const auto size = fs::file_size(whole);
    {
        std::ifstream in(whole, std::ios::binary);
        std::string bytes(size / 2, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder / "truncated.icc", std::ios::binary) << bytes;
    }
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

}  // namespace
