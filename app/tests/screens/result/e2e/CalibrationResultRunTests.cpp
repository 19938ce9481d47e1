/*
 * Runs whole calibrations in the real program and compares their outcome with what the lab's
 * instrument measures afterwards. Both tests wait for the engine, set the same target and drive
 * the program to its result screen. The first then compares the figures on that screen with a
 * measured white patch. The second follows the saved profile from its file to the root window's
 * property, and compares its primaries with measured red, green and blue patches.
 */
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <lcms2.h>

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "LabTestSupport.h"
#include "ProgramHarness.h"
#include "ProgramOnItsOwnDisplay.h"
#include "ScreenShots.h"
#include "facade/OrbelEngine.h"
#include "lab/harness/LabApplication.h"
#include "platform/Clock.h"
#include "shell/hub/HubTypes.h"
#include "shell/hub/UIManager.h"
#include "shell/window/MainWindowController.h"

namespace {

using namespace std::chrono_literals;
using screen_test::ProgramHarness;

// The leading whole number of a shown text ("118 cd/m²", "6498 °K"); -1 when there is none.
int leadingNumber(const QWidget* label) {
    if (label == nullptr) return -1;
    // The number must stand at the start, after spaces at most: "118 cd/m²" gives 118, while "Max
    // cd/m²" gives -1. Reading the text as a Qt property works for any widget that has one,
    // without a cast to its class.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(label->property("text").toString());
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The program with an X server of the test's own (when Xvfb is installed), so
// that an installed profile reaches the root window as in a session.
using E2E = screen_test::ProgramOnItsOwnDisplay;

// A 1D LUT calibration from its target to the result screen; the screen's
// current brightness and colour temperature are those of the white the monitor
// shows afterwards, read through the lab's instrument.
TEST_F(E2E, CalibrationResultShowsTheWhiteMeasuredAfterTheRun) {
    // The white is measured through the lab further down, so the test cannot go on without one.
    ASSERT_NE(harness->lab(), nullptr);
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;

    QWidget* screen = ProgramHarness::findNamed(QStringLiteral("CalibrationResultViewController"));
    ASSERT_NE(screen, nullptr) << "the calibration result screen, not a placeholder";
    // The test shows its own patches below, so the run must be over by now.
    EXPECT_FALSE(app::facade::OrbelEngine::sharedManager()->isCalibrationInProgress());
    const int targetBrightness = leadingNumber(ProgramHarness::findNamed(QStringLiteral("m_objLblTargetBrightness")));
    const int shownBrightness = leadingNumber(ProgramHarness::findNamed(QStringLiteral("m_objLblCurrentBrightness")));
    const int shownKelvin = leadingNumber(ProgramHarness::findNamed(QStringLiteral("m_objLblCurrentColorTemperature")));
    EXPECT_EQ(targetBrightness, 120);
    // A missing label or a text without a leading number gives -1 and stops the test here, before
    // the comparisons.
    ASSERT_GT(shownBrightness, 0);
    ASSERT_GT(shownKelvin, 0);
    EXPECT_TRUE(screen_test::saveScreenshot(screen_test::renderScreen(*screen, screen->size()), "calibration-result",
                                            "after-1d-lut-run"));

    const screen_test::MeasuringPorts lab = screen_test::labMeasuringPorts(*harness->lab());
    lab.showPatch(255, 255, 255);
    const std::optional<screen_test::Reading> white = lab.measure();
    ASSERT_TRUE(white.has_value());
    const double cct = lab::testing::mccamyCct({white->X, white->Y, white->Z});
    // The texts truncate; the run holds white within 2 % of the target.
    EXPECT_NEAR(shownBrightness, white->Y, 0.02 * white->Y + 1.0) << "measured Y " << white->Y;
    EXPECT_NEAR(shownKelvin, cct, 0.015 * cct + 1.0) << "measured CCT " << cct;
    // Checks the run itself and not the display of its result: white must measure between 117.6
    // and 122.4.
    EXPECT_NEAR(white->Y, 120.0, 120.0 * 0.02);
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Inverts by cofactors divided by the determinant, which must not be zero. Taking the row and
// column indices cyclically, modulo 3, builds the alternating signs into the order of the
// products, so no separate sign is needed. The indices a and b come from j, and c and d from i,
// which also does the transposing.
Matrix inverse(const Matrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    }
    return r;
}

// The root window's _ICC_PROFILE holds exactly the profile the run saved, and
// its colorants, with the profile's chromatic adaptation undone, are the
// primaries measured afterwards.
TEST_F(E2E, CalibrationResultProfileIsOnTheRootWindow) {
    // Without the separate display there is no root window to look at, so the test is skipped and
    // does not count as failed.
    if (server == nullptr) GTEST_SKIP() << "Xvfb is not installed";
    std::string why;
    ASSERT_TRUE(ProgramHarness::waitForEngine(1min, &why)) << why;
    ProgramHarness::setTarget(screen_test::labWhiteTarget());
    const platform::ScopedTimeScale pace(screen_test::kLoadedMachinePace);
    ASSERT_TRUE(ProgramHarness::calibrateToResult(3min, &why)) << why;

    const std::string name = UIManager::sharedManager().readCalibratedProfileName();
    ASSERT_FALSE(name.empty());
    const std::filesystem::path saved = dataFolder() / "Lumivane" / "Profiles" / "Display" / name;
    ASSERT_TRUE(std::filesystem::is_regular_file(saved)) << saved;
    const std::vector<std::uint8_t> bytes = screen_test::fileBytes(saved);
    const auto property = root->get("_ICC_PROFILE");
    ASSERT_TRUE(property.has_value()) << "no profile on the root window";
    EXPECT_EQ(property->type, "CARDINAL");
    // Compared as a plain condition, so that a mismatch prints the two sizes and not every byte of
    // both profiles.
    EXPECT_TRUE(property->bytes == bytes) << "the root window holds " << property->bytes.size() << " bytes, the file "
                                          << bytes.size();

    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    ASSERT_NE(profile, nullptr) << "Little CMS reads the profile";
    // Starts as the identity. A profile without the adaptation tag then has its colorants compared
    // unchanged.
    Matrix adaptation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // The adaptation tag reads as nine numbers, row by row.
    if (const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag))) {
        for (int i = 0; i < 3; ++i) {
            // The flat index goes row by row: chad[5] becomes adaptation[1][2].
            for (int j = 0; j < 3; ++j) adaptation[i][j] = chad[i * 3 + j];
        }
    }
    // Colorants in an ICC profile are stored adapted to the D50 white of the connection space. The
    // inverse takes them back to the display's own white, which is what the instrument sees.
    const Matrix undo = inverse(adaptation);
    const screen_test::MeasuringPorts lab = screen_test::labMeasuringPorts(*harness->lab());
    const struct {
        cmsTagSignature tag;
        int red, green, blue;
    } colorants[] = {{cmsSigRedColorantTag, 255, 0, 0}, {cmsSigGreenColorantTag, 0, 255, 0}, {cmsSigBlueColorantTag, 0, 0, 255}};
    for (const auto& colorant : colorants) {
        SCOPED_TRACE(colorant.red ? "red" : colorant.green ? "green" : "blue");
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorant.tag));
        ASSERT_NE(xyz, nullptr);
        const double pcs[3] = {xyz->X, xyz->Y, xyz->Z};
        double own[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) own[i] += undo[i][j] * pcs[j];
        }
        // Dividing X and Y by this sum gives the chromaticities x and y. The brightness cancels
        // out, so the relative values of the profile can be compared with an absolute measurement.
        const double sum = own[0] + own[1] + own[2];
        lab.showPatch(colorant.red, colorant.green, colorant.blue);
        const std::optional<screen_test::Reading> measured = lab.measure();
        ASSERT_TRUE(measured.has_value());
        EXPECT_NEAR(own[0] / sum, measured->x(), 0.01);
        EXPECT_NEAR(own[1] / sum, measured->y(), 0.01);
    }
    // Comes after the loop because each pass reads a tag from the open profile.
    cmsCloseProfile(profile);
}

}  // namespace
