/*
 * Checks the correction step that measures the white through the installed test profile and
 * compares its colour temperature with a target. Each test opens a virtual lab with a panel white
 * of known McCamy temperature, connects it to the engine through the wrapper, and calls check. A
 * white within tolerance leaves the temperature alone; a miss moves it and rewrites the colour
 * information and the three output arrays. The test profile stays installed after a check that
 * measured, so tests undo it themselves. The wrapper has to be released before its lab is
 * destroyed.
 */
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include "TestProfileTest.h"
#include "frame/RunGlobals.h"
#include "icc/TestProfile.h"
#include "icc/TestProfileWhiteCheck.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"
#include "tintor/DIRIEngWrapper.h"

namespace {

using namespace tintor;

// McCamy's correlated colour temperature, n = (x - 0.3320) / (0.1858 - y),
// solved for n by bisection (the cubic rises over [-1, 2]).
double mcCamyN(double temperature) {
    // At n = 0 the cubic gives 5520.33 K. The ends of the bracket give about 1773 K and 36859 K,
    // so the bisection can find only temperatures between those.
    const auto cubic = [](double n) { return 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33; };
    double low = -1.0;
    double high = 2.0;
    // A hundred halvings of a bracket 3 wide go past the precision of a double, so no convergence
    // test is needed.
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2.0;
        (cubic(middle) < temperature ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

// The CIE daylight locus (CIE 15): x of a correlated colour temperature, 4000 to 25000 K.
double daylightX(double temperature) {
    // The locus has one polynomial up to 7000 K and another above it. The range is not checked
    // here, so callers keep to 4000 K and more.
    const double t = temperature;
    if (t <= 7000.0) return -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063;
    return -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
}

double daylightY(double x) {
    return -3.0 * x * x + 2.870 * x - 0.275;
}

// A chromaticity near the daylight locus whose McCamy temperature is exactly `temperature`.
std::array<double, 2> whiteOfTemperature(double temperature) {
    // Only y is taken from the locus. x is then solved from the definition of n, because the
    // McCamy temperature of a point on the locus differs a little from its nominal one, and the
    // cases below sit only 10 K from the tolerance.
    const double y = daylightY(daylightX(temperature));
    return {0.3320 + mcCamyN(temperature) * (0.1858 - y), y};
}

// No output takes this value in these tests, and a float holds it exactly, so an exact comparison
// shows whether an element was written.
constexpr float kUntouched = -7.0F;
constexpr double kTargetLuminance = 120.0;

// The white through the test profile is measured on a virtual lab whose panel
// white has a chosen colour temperature, with a noiseless instrument.
class WhiteCheck : public TestProfileTest {
protected:
    void SetUp() override {
        TestProfileTest::SetUp();
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
        // A check needs both a built profile and a list that names a display, so every test starts
        // with the two in place.
        publish(lcmsProfile());
        writeDisplayId(0);
        information.stDataSet = {kTargetLuminance, 6500.0, 2.2};
        // XYZ from chromaticity at the target luminance: X = x / y * Y = 0.9505 * 120 = 114.05,
        // and Z = (1 - x - y) / y * Y = 130.69.
        information.stWhite = {0.3127 / 0.329 * kTargetLuminance, kTargetLuminance,
                               (1.0 - 0.3127 - 0.329) / 0.329 * kTargetLuminance, 0.3127, 0.329};
        information.stRed = {0.0, 0.0, 0.0, 0.64, 0.33};
        information.stGreen = {0.0, 0.0, 0.0, 0.30, 0.60};
        information.stBlue = {0.0, 0.0, 0.0, 0.15, 0.06};
        normalisedWhite.fill(kUntouched);
        luminance.fill(kUntouched);
        adaptation.fill(kUntouched);
    }

    void TearDown() override {
        // The wrapper was initialised with a pointer to the lab, so it goes first. It is null when
        // a test was skipped before opening a lab or has already released it.
        if (wrapper != nullptr) ReleaseMCCEngWrapperObj(wrapper);
        lab.reset();
        TestProfileTest::TearDown();
    }

    // The assertions in here return from this function only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void openLab(double panelTemperature) {
        auto description = *lab::loadLabDescription(lab::labDataFolder() / "default.json").description;
        const auto white = whiteOfTemperature(panelTemperature);
        description.panel.white = {white[0], white[1]};
        // Without noise a panel 60 K off is always accepted and one 80 K off always refused.
        description.instrument.relativeNoise = 0.0;
        description.instrument.absoluteNoise = 0.0;
        lab = std::make_unique<lab::LabApplication>(description);
        ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
        lab->fillCallbacks(*wrapper);
        ASSERT_EQ(wrapper->InitializeEngWrapper(lab.get()), 0);
    }

    // `temperature` is both input and output, while `target` is what the measured white is
    // compared with. They can differ, as in the 4020 K case further down.
    bool check(double& temperature, double target) {
        return AdjustColorTempOnProfile(&temperature, &information, normalisedWhite.data(), luminance.data(),
                                        adaptation.data(), {}, target);
    }

    void expectUnchanged() {
        EXPECT_EQ(information.stDataSet.dColorTemperature, 6500.0);
        EXPECT_EQ(information.stWhite.x, 0.3127);
        for (const float value : normalisedWhite) EXPECT_EQ(value, kUntouched);
        for (const float value : luminance) EXPECT_EQ(value, kUntouched);
        for (const float value : adaptation) EXPECT_EQ(value, kUntouched);
    }

    std::unique_ptr<lab::LabApplication> lab;
    DIRIEngWrapper* wrapper = nullptr;
    _SMCClrInform information;
    std::array<float, 3> normalisedWhite{};
    std::array<float, 12> luminance{};
    std::array<float, 9> adaptation{};
};

// Within 100 K of a 9300 K or 5000 K target and 70 K of others the white is
// right; outside, the temperature input moves by half the error the other way.
TEST_F(WhiteCheck, AcceptsTheWhiteWithinToleranceAndOtherwiseMovesTheTemperature) {
    LUMIVANE_REQUIRE_X_SERVER();
    struct Case {
        double target;
        double panel;
        bool accepted;
        double movedTo;
    };
    // For 9300 K a panel at 9380 K is 80 K off and passes, though it would miss a 70 K limit. At
    // 9420 K the error is 120 K, so the input falls by 60 to 9240 K. A panel at 6420 K is 80 K too
    // low, so the input rises by 40 to 6540 K.
    const Case cases[] = {
        {9300.0, 9380.0, true, 9300.0},
        {9300.0, 9420.0, false, 9240.0},
        {5000.0, 4910.0, true, 5000.0},
        {6500.0, 6560.0, true, 6500.0},
        {6500.0, 6580.0, false, 6460.0},
        {6500.0, 6420.0, false, 6540.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << " K, panel " << c.panel << " K");
        ASSERT_NO_FATAL_FAILURE(openLab(c.panel));
        double temperature = c.target;
        EXPECT_EQ(check(temperature, c.target), c.accepted);
        EXPECT_NEAR(temperature, c.movedTo, 0.5);
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), readFile(testProfile())) << "measured through the test profile";
        EXPECT_TRUE(restoreTemporalProfile());
        ReleaseMCCEngWrapperObj(wrapper);
        // The next openLab stores a new wrapper here, and after the last case TearDown must not
        // release the same one twice.
        wrapper = nullptr;
    }
}

// After a miss the colour information holds the daylight white of the moved
// temperature, and the white, luminance and adaptation outputs follow from it.
TEST_F(WhiteCheck, AMissSetsTheDaylightWhiteOfTheMovedTemperature) {
    LUMIVANE_REQUIRE_X_SERVER();
    ASSERT_NO_FATAL_FAILURE(openLab(6580.0));
    double temperature = 6500.0;
    ASSERT_FALSE(check(temperature, 6500.0));

    EXPECT_NEAR(information.stDataSet.dColorTemperature, 6460.0, 0.5);
    const double x = daylightX(6460.0);
    const double y = daylightY(x);
    EXPECT_NEAR(information.stWhite.x, x, 5e-4);
    EXPECT_NEAR(information.stWhite.y, y, 5e-4);
    // The white changes its chromaticity but keeps the target luminance.
    EXPECT_DOUBLE_EQ(information.stWhite.Y, kTargetLuminance);
    const std::array<double, 3> white = {information.stWhite.x / information.stWhite.y, 1.0,
                                         (1.0 - information.stWhite.x - information.stWhite.y) / information.stWhite.y};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(normalisedWhite[i], white[i], 1e-5);
    // Elements 9 to 11 take the white as (0, Y, 0). Element 8 lies just before them and must not
    // be written.
    EXPECT_EQ(luminance[9], 0.0F);
    EXPECT_NEAR(luminance[10], kTargetLuminance, 1e-3);
    EXPECT_EQ(luminance[11], 0.0F);
    EXPECT_EQ(luminance[8], kUntouched);
    // The adaptation takes the white to the D50 of ICC profiles.
    const double d50[3] = {0.9642, 1.0, 0.8249};
    for (int row = 0; row < 3; ++row) {
        double adapted = 0.0;
        // The nine values are a matrix stored row by row, applied to the white scaled to Y = 1.
        for (int column = 0; column < 3; ++column) adapted += adaptation[row * 3 + column] * white[column];
        EXPECT_NEAR(adapted, d50[row], 2e-4) << "row " << row;
    }
}

// A check that cannot measure through the test profile changes nothing.
TEST_F(WhiteCheck, FailsWithInputsUnchangedWhenItCannotMeasureThroughTheTestProfile) {
    LUMIVANE_REQUIRE_X_SERVER();
    // The panel is 1000 K away from the target, so a check that did measure would move the
    // temperature. Unchanged values therefore show that it gave up.
    ASSERT_NO_FATAL_FAILURE(openLab(7500.0));
    double temperature = 6500.0;
    {
        SCOPED_TRACE("the instrument fails");
        lab->instrument().setFailing(true);
        EXPECT_FALSE(check(temperature, 6500.0));
        lab->instrument().setFailing(false);
        expectUnchanged();
        EXPECT_TRUE(restoreTemporalProfile());
    }
    {
        SCOPED_TRACE("the list names no display");
        std::filesystem::remove(lumivaneFolder() / "TestProfile");
        // The count runs on over the life of the lab, so it is compared with its value just before
        // the call and not with zero.
        const int readings = lab->callCount("MCCEngMeasureDisplayPatch");
        EXPECT_FALSE(check(temperature, 6500.0));
        EXPECT_EQ(lab->callCount("MCCEngMeasureDisplayPatch"), readings) << "nothing measured";
        EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
        expectUnchanged();
        // The next block has to get past the installation, so the list is put back.
        writeDisplayId(0);
    }
    {
        SCOPED_TRACE("the moved temperature leaves the daylight locus");
        temperature = 4020.0;
        // The error is 7500 - 6500 = 1000 K, half of it is taken off the input, and 3520 K lies
        // below the 4000 K start of the locus.
        EXPECT_FALSE(check(temperature, 6500.0)) << "7500 K measured: 4020 K would move to 3520 K";
        EXPECT_EQ(temperature, 4020.0);
        expectUnchanged();
        EXPECT_TRUE(restoreTemporalProfile());
    }
    EXPECT_EQ(rootProperty("_ICC_PROFILE"), std::nullopt);
}

}  // namespace
