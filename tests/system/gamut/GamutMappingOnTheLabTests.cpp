/*
 * Calibrates virtual lab monitors to a target gamut and judges the outcome from instrument
 * readings, not only from what the engine reports. A typical test opens a lab, takes the native
 * primaries with measureGamut, passes a target to runCalibration, checks the statuses the
 * application collected and then measures again. The native reading has to come first, because the
 * calibration changes what the monitor shows. Tests that loop over several labs call closeLab
 * after each one, so that settings, statuses and injected faults start afresh with the next.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "../gamma/RampAndWhite.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"

namespace {

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// The target constants fill in only the four chromaticities; their luminance and colour
// temperature stay 0, so those two are checked against literal numbers instead.
struct Gamut {
    Chromaticity red, green, blue, white;
    double whiteLuminance = 0.0;
    double whiteCct = 0.0;
};

constexpr Gamut kSrgb{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.3290}};
constexpr Gamut kDciP3{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, {0.3127, 0.3290}};

// Straight-line distance in the xy diagram. From the sRGB green to the DCI-P3 green it is
// hypot(0.035, 0.09), about 0.097, so a tolerance of 0.005 separates the two targets clearly.
double distance(const Chromaticity& a, const Chromaticity& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class GamutMappingOnTheLab : public LabFixture {
protected:
    lab::Xyz read(int red, int green, int blue) {
        application->showHostPatch(red, green, blue);
        const auto reading = application->instrument().measure();
        // A failed reading marks the test as failed and continues with zeros; the ASSERT macros
        // cannot be used here because the function returns a value.
        EXPECT_TRUE(reading.has_value());
        return reading.value_or(lab::Xyz{});
    }
    // The panel's primaries and white as the instrument reads them, black subtracted.
    Gamut measureGamut() {
        // Black is read first because each primary below subtracts it: the panel's residual light
        // would otherwise pull the primaries, the dim blue above all, away from their own
        // chromaticity.
        const lab::Xyz black = read(0, 0, 0);
        const auto chromaticity = [&](const lab::Xyz& xyz) {
            const double X = xyz.X - black.X, Y = xyz.Y - black.Y, Z = xyz.Z - black.Z;
            return Chromaticity{X / (X + Y + Z), Y / (X + Y + Z)};
        };
        Gamut gamut;
        gamut.red = chromaticity(read(255, 0, 0));
        gamut.green = chromaticity(read(0, 255, 0));
        gamut.blue = chromaticity(read(0, 0, 255));
        // White keeps its black light, so its chromaticity, luminance and colour temperature all
        // describe the same raw reading.
        const lab::Xyz white = read(255, 255, 255);
        gamut.white = Chromaticity{white.X / (white.X + white.Y + white.Z), white.Y / (white.X + white.Y + white.Z)};
        gamut.whiteLuminance = white.Y;
        gamut.whiteCct = ramp::mcCamyTemperature(white);
        return gamut;
    }
    static void print(const char* what, const Gamut& g) {
        std::printf("%-28s R %.4f %.4f  G %.4f %.4f  B %.4f %.4f  W %.4f %.4f (%.0f K, %.1f cd/m2)\n", what, g.red.x,
                    g.red.y, g.green.x, g.green.y, g.blue.x, g.blue.y, g.white.x, g.white.y, g.whiteCct,
                    g.whiteLuminance);
    }
    static void expectPrimaries(const Gamut& measured, const Gamut& target, double tolerance) {
        EXPECT_LT(distance(measured.red, target.red), tolerance) << measured.red.x << ", " << measured.red.y;
        EXPECT_LT(distance(measured.green, target.green), tolerance) << measured.green.x << ", " << measured.green.y;
        EXPECT_LT(distance(measured.blue, target.blue), tolerance) << measured.blue.x << ", " << measured.blue.y;
    }
    // Starts from the common lab target and switches the mapping on; the unmodified common target
    // serves as the run without gamut mapping.
    static AlgorithmInput gamutTarget(std::int32_t applicationGamut) {
        AlgorithmInput input = labCalibrationTarget();
        input.bNoGamutMapping = false;
        input.eTargetColorGamut = applicationGamut;
        return input;
    }
    // Looks through the whole status history, since a stage's status is followed by those of later
    // stages. The outcome of the run is read from the last entry instead.
    bool statusSeen(int status) const {
        for (const int seen : application->statuses()) {
            if (seen == status) return true;
        }
        return false;
    }

    struct Primaries {
        lab::Chromaticity red, green, blue;
    };
    static constexpr Primaries kWidePrimaries{{0.70, 0.295}, {0.175, 0.76}, {0.14, 0.05}};
    static constexpr Primaries kBt2020LikePrimaries{{0.705, 0.293}, {0.172, 0.790}, {0.133, 0.048}};

    // A shipped lab, with other panel primaries where given.
    void openLabFile(const char* file, std::optional<Primaries> primaries = {}) {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / file);
        ASSERT_TRUE(load) << load.error;
        lab::LabDescription description = *load.description;
        if (primaries) {
            description.panel.red = primaries->red;
            description.panel.green = primaries->green;
            description.panel.blue = primaries->blue;
        }
        openLab(description);
    }
    // Ends a lab in the middle of a test. The fixture's TearDown runs while wrapper and
    // application are still set, and only then are they dropped. GoogleTest calls TearDown once
    // more when the test ends.
    void closeLab() {
        TearDown();
        wrapper = nullptr;
        application.reset();
    }

    static constexpr std::int32_t kApplicationSrgb = 1;
    static constexpr std::int32_t kApplicationDciP3 = 3;
};

TEST_F(GamutMappingOnTheLab, WideGamutPanelsCalibratedToSrgbShowSrgbPrimaries) {
    struct Case {
        const char* file;
        bool widen;  // give the scaler's lab the wide-gamut panel
        double tolerance;
    };
    // Scaler 6 with panel type 4 keeps the matrix diagonal and scales only the
    // other elements, which leaves the primaries a little short of the target.
    const Case cases[] = {{"default.json", false, 0.005},           {"scaler-20-wide-gamut.json", false, 0.005},
                          {"scaler-21-wide-gamut.json", false, 0.005}, {"scaler-6-wide-gamut.json", false, 0.015},
                          {"scaler-9.json", true, 0.005},            {"scaler-13.json", true, 0.005}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The labs marked to widen get the substitute primaries, whose green lies about 0.20 from
        // the sRGB green and so clears the 0.05 that the next check demands. Without that check, a
        // panel already close to sRGB would pass even if the mapping did nothing.
        openLabFile(c.file, c.widen ? kWidePrimaries : std::optional<Primaries>{});
        const Gamut before = measureGamut();
        ASSERT_GT(distance(before.green, kSrgb.green), 0.05) << "the panel starts wide";

        runCalibration(gamutTarget(kApplicationSrgb));
        // Two separate facts are needed: the gamut stage reported its end, and nothing after it
        // turned the final status into a failure.
        ASSERT_TRUE(statusSeen(MCC_STAGE_GAMUT_DONE));
        ASSERT_EQ(application->statuses().back(), 330) << "the run succeeded";

        const Gamut after = measureGamut();
        print((std::string(c.file) + " native").c_str(), before);
        print((std::string(c.file) + " sRGB").c_str(), after);
        expectPrimaries(after, kSrgb, c.tolerance);
        // McCamy's formula gives about 6505 K for the target white 0.3127, 0.3290, well inside the
        // 100 K band. The luminance band is 5 % of 120 cd/m2.
        EXPECT_NEAR(after.whiteCct, 6500.0, 100.0);
        EXPECT_NEAR(after.whiteLuminance, 120.0, 6.0);
        closeLab();
    }
}

TEST_F(GamutMappingOnTheLab, APanelThatHoldsDciP3CalibratedToItShowsDciP3Primaries) {
    openLabFile("scaler-20-wide-gamut.json", kBt2020LikePrimaries);
    const Gamut before = measureGamut();
    runCalibration(gamutTarget(kApplicationDciP3));
    ASSERT_EQ(application->statuses().back(), 330) << "the run succeeded";
    const Gamut after = measureGamut();
    print("BT.2020-like native", before);
    print("BT.2020-like DCI-P3", after);
    expectPrimaries(after, kDciP3, 0.005);
    EXPECT_NEAR(after.whiteCct, 6500.0, 100.0);
}

TEST_F(GamutMappingOnTheLab, PanelsThatDoNotHoldDciP3ComeAsCloseAsTheyCan) {
    // DCI-P3 green lies outside both panels (red too outside the default one):
    // those primaries end near the panel's edge, the blue on the target.
    for (const char* file : {"default.json", "scaler-20-wide-gamut.json"}) {
        SCOPED_TRACE(file);
        openLabFile(file);
        const Gamut before = measureGamut();
        runCalibration(gamutTarget(kApplicationDciP3));
        ASSERT_EQ(application->statuses().back(), 330) << "the run succeeded";
        const Gamut after = measureGamut();
        print((std::string(file) + " native").c_str(), before);
        print((std::string(file) + " DCI-P3").c_str(), after);
        EXPECT_LT(distance(after.blue, kDciP3.blue), 0.005);
        // Red must come closer than it was natively, unless it started within 0.005 of the target;
        // then staying within 0.005 is enough. Green has no such allowance and must improve on
        // each panel.
        EXPECT_LT(distance(after.red, kDciP3.red), std::max(distance(before.red, kDciP3.red), 0.005));
        EXPECT_LT(distance(after.green, kDciP3.green), distance(before.green, kDciP3.green));
        EXPECT_NEAR(after.whiteCct, 6500.0, 100.0);
        closeLab();
    }
}

TEST_F(GamutMappingOnTheLab, WithoutGamutMappingThePrimariesStayNative) {
    openLab("scaler-20-wide-gamut.json");
    const Gamut before = measureGamut();
    runCalibration(labCalibrationTarget());
    ASSERT_EQ(application->statuses().back(), 330) << "the run succeeded";
    const Gamut after = measureGamut();
    // The panel's own reading from before the run serves as the target here, so the check is on
    // change and not on any standard gamut.
    expectPrimaries(after, before, 0.005);
    EXPECT_FALSE(statusSeen(MCC_STAGE_GAMUT_DONE));
}

TEST_F(GamutMappingOnTheLab, AMatrixTheMonitorDidNotTakeEndsTheRunWithAGamutFailure) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the fault settings of the monitor just opened.
        void (*inject)(lab::MonitorFaults&);
        int status;
    };
    const Case cases[] = {
        // The start word refused on every try of the write.
        {"a lost matrix word", [](lab::MonitorFaults& f) { f.refuseWrites(0xE7, 5); }, MCC_GAMUT_FAILED},
        {"a silent matrix status", [](lab::MonitorFaults& f) { f.failReads(0xE7); }, MCC_GAMUT_COMMAND_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openLab("scaler-20-wide-gamut.json");
        // Faults go in after the lab is open and before the run, so they hit the calibration's own
        // traffic. Each case expects its own failure status, and the stage's success status must
        // be absent in both.
        c.inject(application->monitor().faults());
        runCalibration(gamutTarget(kApplicationSrgb));
        EXPECT_TRUE(statusSeen(c.status));
        EXPECT_FALSE(statusSeen(MCC_STAGE_GAMUT_DONE));
        closeLab();
    }
}

TEST_F(GamutMappingOnTheLab, ANovatekPanelCalibratedToSrgbShowsSrgbPrimariesAndTheTargetWhite) {
    openLab("scaler-19.json");
    const Gamut before = measureGamut();
    // The native white has to start more than 300 K off; otherwise the 100 K check at the end
    // could pass without any white point correction.
    ASSERT_GT(std::fabs(before.whiteCct - 6500.0), 300.0) << "the panel's own white is off";
    runCalibration(gamutTarget(kApplicationSrgb));
    ASSERT_TRUE(statusSeen(MCC_STAGE_NOVATEK_WHITE_POINT_DONE));
    ASSERT_EQ(application->statuses().back(), 330) << "the run succeeded";
    const Gamut after = measureGamut();
    print("scaler-19 native", before);
    print("scaler-19 sRGB", after);
    expectPrimaries(after, kSrgb, 0.005);
    EXPECT_NEAR(after.whiteCct, 6500.0, 100.0);
    EXPECT_NEAR(after.whiteLuminance, 120.0, 6.0);
}

}  // namespace
