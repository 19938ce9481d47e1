#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "LittleCmsPrimaries.h"
#include "ProgramHarness.h"
#include "StandardTabProgram.h"
#include "shell/hub/UIManager.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;
namespace fs = std::filesystem;

using setup_test::littleCmsPrimaries;
using setup_test::mcCamyTemperature;

// A profile the engine's profile writer wrote at build time: Adobe RGB (1998)
// primaries (inside the panel's gamut), the CIE daylight white of 6000 K, 160 cd/m².
constexpr const char* kOfficeProfile = "office-6000k.icc";
struct Chromaticity {
    double x;
    double y;
};
constexpr Chromaticity kDaylight6000K{0.3217, 0.3378};
constexpr double kProfileLuminance = 160.0;
constexpr double kProfileTemperature = 6000.0;
// McCamy's correlated colour temperature reads within 2 % on the daylight locus.
constexpr double kTemperatureTolerance = 120.0;
constexpr double kChromaticityTolerance = 0.01;

// A profile chosen through the gamut list's chooser becomes the target: the
// primaries Little CMS reads from the file fill the fields; truncated and
// FIFO files change nothing. The run's monitor shows the profile's primaries,
// white and luminance; a second run with a typed manual white shows that white.
TEST_F(E2E, SetupProfileChosenThroughTheChooserRuns) {
    ASSERT_NO_FATAL_FAILURE(startOn(standard_e2e::kWideGamutLab, standard_e2e::kGamutMappingPanel));
    const fs::path folder = home() / "chosen";
    fs::create_directories(folder);
    const fs::path profile = folder / "Office.icc";
    const std::string written = readText(fs::path(LUMIVANE_STANDARD_TAB_TEST_PROFILES) / kOfficeProfile);
    ASSERT_FALSE(written.empty());
    writeText(profile, written);
    const auto primaries = littleCmsPrimaries(profile);
    ASSERT_TRUE(primaries);

    // Refused files leave the target as it was.
    const std::string bytes = readText(profile);
    writeText(folder / "truncated.icc", bytes.substr(0, bytes.size() / 2));
    ASSERT_EQ(::mkfifo((folder / "pipe.icc").c_str(), 0600), 0);
    const MainViewData before = *tab->target();
    const auto textsBefore = primaryTexts();
    for (const char* refused : {"truncated.icc", "pipe.icc"}) {
        ASSERT_NO_FATAL_FAILURE(loadThroughChooser(folder / refused));
        EXPECT_EQ(tab->target()->colorGamut, before.colorGamut) << refused;
        EXPECT_EQ(tab->target()->brightness, before.brightness) << refused;
        EXPECT_EQ(primaryTexts(), textsBefore) << refused;
    }

    ASSERT_NO_FATAL_FAILURE(loadThroughChooser(profile));
    const auto target = tab->target();
    ASSERT_EQ(target->colorGamut, 11) << "the profile's gamut";
    EXPECT_EQ(target->brightness, static_cast<int>(kProfileLuminance));
    const auto texts = primaryTexts();
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(texts[2 * c], QString::asprintf("%0.4f", (*primaries)[c].x)) << "primary " << c;
        EXPECT_EQ(texts[2 * c + 1], QString::asprintf("%0.4f", (*primaries)[c].y)) << "primary " << c;
    }

    ASSERT_TRUE(pressStart());
    std::string why;
    auto measured = runAndMeasure(&why);
    ASSERT_TRUE(measured) << why;
    EXPECT_NEAR(measured->white.Y, kProfileLuminance, kProfileLuminance * standard_e2e::kRunTolerance);
    EXPECT_NEAR(measured->white.x(), kDaylight6000K.x, kChromaticityTolerance);
    EXPECT_NEAR(measured->white.y(), kDaylight6000K.y, kChromaticityTolerance);
    EXPECT_NEAR(mcCamyTemperature(measured->white.x(), measured->white.y()), kProfileTemperature,
                kTemperatureTolerance);
    const screen_test::Reading* readings[] = {&measured->red, &measured->green, &measured->blue};
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(readings[c]->x(), (*primaries)[c].x, kChromaticityTolerance) << "primary " << c;
        EXPECT_NEAR(readings[c]->y(), (*primaries)[c].y, kChromaticityTolerance) << "primary " << c;
    }

    // The manual white point typed on the tab.
    ASSERT_NO_FATAL_FAILURE(backToMainView());
    ASSERT_NO_FATAL_FAILURE(reopenTab());
    auto* manual = child<QWidget>("m_objManualWhitePointRadioButton");
    ASSERT_NE(manual, nullptr);
    ASSERT_TRUE(manual->isVisible() && manual->isEnabled()) << "the model takes a manual white point";
    ASSERT_TRUE(ProgramHarness::press(*manual, [this] { return tab->target()->bManualWhitePoint; }, 5s))
        << "the manual white point did not switch on";
    ASSERT_NO_FATAL_FAILURE(type("m_objTextFieldWhitePointX", QStringLiteral("0.3000")));
    ASSERT_NO_FATAL_FAILURE(type("m_objTextFieldWhitePointY", QStringLiteral("0.3200")));
    EXPECT_DOUBLE_EQ(tab->target()->whitePoint.x, 0.3);
    EXPECT_DOUBLE_EQ(tab->target()->whitePoint.y, 0.32);
    ASSERT_TRUE(pressStart());
    measured = runAndMeasure(&why);
    ASSERT_TRUE(measured) << why;
    EXPECT_NEAR(measured->white.x(), 0.3000, kChromaticityTolerance);
    EXPECT_NEAR(measured->white.y(), 0.3200, kChromaticityTolerance);
}

}  // namespace
