/*
 * Checks how fillCalibrationResult turns a measurement and its targets into the reported values,
 * deviations in percent, readjustment flags and brightness range. The helpers targets and measured
 * build unremarkable inputs, and each table row changes only what its rule depends on. The rows
 * sit close to either side of a limit, so a small change in rounding or in a comparison makes one
 * of them fail. Values are rounded first and deviations are then taken from the rounded value, an
 * order that several expected numbers rely on.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "results/CalibrationResultRules.h"

namespace {

using namespace tintor;

// The range 40 to 300 is what a result reports when the measurement gives no reason to replace
// either end, so other numbers in the expected columns come from the measured luminance.
_SCalibrationTargetInformation targets(double brightness, double gamma = 2.2) {
    _SCalibrationTargetInformation t;
    t.dTargetBrightness = brightness;
    t.dTargetColorTemp = 6500.0;
    t.dTargetGamma = gamma;
    t.eColorSpace = 1;
    t.iMaxBrightness = 300;
    t.iMinBrightness = 40;
    return t;
}

// Level 50 lies between the ends 0 and 100, where the rules on reaching the limits of the range
// apply. Tests of other rules can therefore ignore the range.
_SCalibrationMeasurement measured(double luminance, int level = 50, double gamma = 2.2) {
    _SCalibrationMeasurement m;
    m.dResultBrightness = luminance;
    m.dResultColorTemp = 6500.0;
    m.dResultGamma = gamma;
    m.nBrightnessLevel = level;
    return m;
}

TEST(CalibrationResultRules, BrightnessRoundingAndRange) {
    struct Case {
        const char* why;
        double target;
        double luminance;
        int level;
        float result;
        float deviation;
        bool readjust;
        bool outOfRange;
        int minimum, maximum;
    };
    // Adding 0.05 and cutting to one decimal turns 149.94 into 149.9, and the deviation follows
    // from that: 0.1/150 = 0.0667 %, not 0.04 %. Readjustment is off at 0.625 % and on at 1.25 %.
    // A bottom level above the target counts as out of range even at 0.2 %, except at a target of
    // 80, where the tolerance decides. A replaced limit is the measured luminance without its
    // fraction, so 110.4 gives 110.
    const Case cases[] = {
        {"rounds up at .05", 150.0, 149.96, 50, 150.0F, 0.0F, false, false, 40, 300},
        {"truncates below .05", 150.0, 149.94, 50, 149.9F, 0.0667F, false, false, 40, 300},
        {"1000 is the top: no deviation, maximum measured", 1000.0, 512.3, 100, 512.3F, 0.0F, false, false, 40, 512},
        {"top level below target", 120.0, 110.4, 100, 110.4F, 8.0F, true, true, 40, 110},
        {"bottom level at 80 within tolerance", 80.0, 80.5, 0, 80.5F, 0.625F, false, false, 40, 300},
        {"bottom level at 80 beyond tolerance", 80.0, 81.0, 0, 81.0F, 1.25F, true, true, 81, 300},
        {"bottom level above another target", 100.0, 100.2, 0, 100.2F, 0.2F, false, true, 100, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CalibrationResultInfo result;
        fillCalibrationResult(result, measured(c.luminance, c.level), targets(c.target));
        EXPECT_FLOAT_EQ(result.fResultBrightness, c.result);
        EXPECT_NEAR(result.fBrightnessDeviation, c.deviation, 1e-3);
        EXPECT_EQ(result.bBrghtReAdustmentNeeded, c.readjust);
        EXPECT_EQ(result.stBrightnessRangeInfo.bIsBrghtValOutOfRange, c.outOfRange);
        EXPECT_EQ(result.stBrightnessRangeInfo.unBrightnessMinValue, c.minimum);
        EXPECT_EQ(result.stBrightnessRangeInfo.unBrightnessMaxValue, c.maximum);
    }
}

TEST(CalibrationResultRules, ToneResultAndFlag) {
    struct Case {
        const char* why;
        double targetGamma;
        double resultGamma;
        int hdrOption;
        float reported;
        bool readjust;
    };
    // A curve or HDR check reports a pass as a marker, such as 30, 33 or 100, which must not be
    // compared with the target as if it were a gamma. A failure arrives as −1.0; adding 0.005 and
    // cutting toward zero makes it −0.99. The flag must be set for it under each kind of target.
    const Case cases[] = {
        {"2.244 reports 2.24 within 2 %", 2.2, 2.244, 0, 2.24F, false},
        {"2.25 is 2.27 % off", 2.2, 2.25, 0, 2.25F, true},
        {"DICOM pass carries 30", 3.0, 30.0, 0, 30.0F, false},
        {"sRGB pass carries 33", 3.3, 33.0, 0, 33.0F, false},
        {"a failed sRGB check reads -0.99", 3.3, -1.0, 0, -0.99F, true},
        {"a failed DICOM check reads -0.99", 3.0, -1.0, 0, -0.99F, true},
        {"a failed BT.1886 check reads -0.99", 3.4, -1.0, 0, -0.99F, true},
        {"a failed power-law fit far off the target", 2.2, -1.0, 0, -0.99F, true},
        {"HDR pass", 2.2, 100.0, 1, 100.0F, false},
        {"HDR failure", 2.2, -1.0, 2, -0.99F, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        _SCalibrationTargetInformation t = targets(250.0, c.targetGamma);
        t.eHDROption = c.hdrOption;
        CalibrationResultInfo result;
        fillCalibrationResult(result, measured(250.0, 50, c.resultGamma), t);
        EXPECT_FLOAT_EQ(result.fResultGamma, c.reported);
        EXPECT_EQ(result.bGammaReAdjustmentNeeded, c.readjust);
    }
    CalibrationResultInfo result;
    fillCalibrationResult(result, measured(250.0, 50, 2.244), targets(250.0));
    // The deviation comes from the reported 2.24: 0.04/2.2 = 1.818 %. Taken from the raw 2.244 it
    // would be 2.0 %.
    EXPECT_NEAR(result.fGammaDeviation, 1.818, 1e-3);
}

TEST(CalibrationResultRules, ColorTemperatureAndGamutNames) {
    struct Case {
        int gamut;
        const char* name;
    };
    for (const auto& c : {Case{0, "sRGB"}, Case{2, "AdobeRGB"}, Case{8, "REC2020"}, Case{11, "P3-D65"},
                          Case{12, "sRGB"}}) {
        SCOPED_TRACE(c.gamut);
        _SCalibrationTargetInformation t = targets(250.0);
        t.eColorSpace = c.gamut;
        _SCalibrationMeasurement m = measured(250.0);
        m.dResultColorTemp = 6565.4;
        CalibrationResultInfo result;
        fillCalibrationResult(result, m, t);
        // Code 12 yields the same name as code 0. The measurement built here sets no gamut, so the
        // result name is expected to follow the target's.
        EXPECT_EQ(std::string(result.strTargetGamut), c.name);
        EXPECT_EQ(std::string(result.strResultGamut), c.name);
        EXPECT_EQ(result.iResultColorTemp, 6565);
        // 6565.4 is reduced to 6565 before the comparison, and 65/6500 is exactly 1 %. The raw
        // value would give 1.006 % and miss the tolerance of 1e-6.
        EXPECT_NEAR(result.fColorTempDeviation, 1.0, 1e-6);
        EXPECT_TRUE(result.bClrTmpReAdustmentNeeded);  // 1.0 % is at the limit
    }
}

}  // namespace
