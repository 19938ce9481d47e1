/*
 * Checks how validation records become the points of the gain curves. The SDR tests build a
 * synthetic grey ramp, let toneGainCurve derive a measured and a target curve over 256 codes, and
 * compare them with formulas written out again here, so that the expected numbers do not come from
 * the code under test. Both curves are scaled to put their white at 1024, and an empty list means
 * that a curve has no usable white or shape. HDR tables and DICOM curves skip that scaling and
 * keep their luminances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ValidationRecords.h"
#include "screens/validation_graphs/ValidationGainCurves.h"
#include "screens/validation_graphs/ValidationGrayscale.h"

using namespace app::validation;

namespace {

using validation_graphs_test::kGreyLevels;

// ITU-R BT.1886 Annex 1 reference EOTF: L = a max(V + b, 0)^2.4 with
// a = (Lw^(1/2.4) - Lb^(1/2.4))^2.4 and b = Lb^(1/2.4) / (Lw^(1/2.4) - Lb^(1/2.4)).
double bt1886Luminance(double signal, double white, double black) {
    const double whiteRoot = std::pow(white, 1 / 2.4);
    const double blackRoot = std::pow(black, 1 / 2.4);
    // With this a and b, signal 0 gives exactly the black and signal 1 the white, up to rounding.
    // The white must be above the black: equal values divide by zero in b.
    const double a = std::pow(whiteRoot - blackRoot, 2.4);
    const double b = blackRoot / (whiteRoot - blackRoot);
    return a * std::pow(std::max(signal + b, 0.0), 2.4);
}

// IEC 61966-2-1 sRGB decoding (its own threshold 0.04045).
double srgbDecoded(double signal) {
    // Code 10 (0.0392) takes the linear branch and code 11 (0.0431) the power branch.
    return signal <= 0.04045 ? signal / 12.92 : std::pow((signal + 0.055) / 1.055, 2.4);
}

// A result with a measured grey ramp following gamma 2.2 from 0.2 to `white` cd/m2.
std::unique_ptr<ValidationResultInfo> resultRecord(std::int32_t targetBrightness, float targetGamma, float white) {
    // make_unique value-initialises the record, so a test only sets the fields it depends on.
    auto result = std::make_unique<ValidationResultInfo>();
    result->fTargetBrightness = targetBrightness;
    result->fResultBrightness = white;
    result->fTargetGamma = targetGamma;
    for (int step = 0; step < 21; ++step) {
        // Level 0 reads 0.2 and level 255 reads `white`. With a white of 150, step 10 (code 127)
        // reads about 0.2 + 149.8 x 0.216 = 32.5.
        result->fGray_Y[step] = 0.2F + (white - 0.2F) * static_cast<float>(std::pow(kGreyLevels[step] / 255.0, 2.2));
    }
    return result;
}

}  // namespace

TEST(Validation, CurvesNormalisationScalesToTheWhiteAt1024) {
    CodeCurve values{};
    // The last code is the white and sets the factor for the whole curve: 1024 / 200 = 5.12.
    values[255] = 200.0;
    values[127] = 100.0;                 // half the white
    values[12] = 0.99 / 1024;            // under 1/1024 cd/m2: not drawn
    values[25] = 1.0;                    // 1024 / 200 = 5.12
    values[51] = std::numeric_limits<double>::quiet_NaN();
    values[63] = std::numeric_limits<double>::infinity();
    const std::vector<double> curve = normalisedGainCurve(values);
    ASSERT_EQ(curve.size(), 256U);
    EXPECT_EQ(curve[255], 1024);
    EXPECT_EQ(curve[127], 512);
    EXPECT_EQ(curve[12], 0);
    EXPECT_EQ(curve[25], 5);
    // NaN ends as 0, the same value as a point that is not drawn, while infinity is capped at the
    // largest 32-bit integer.
    EXPECT_EQ(curve[51], 0);
    EXPECT_EQ(curve[63], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(curve[0], 0);
}

TEST(Validation, CurvesNoWhiteDrawsNoCurve) {
    for (const double white : {0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(white);
        CodeCurve values{};
        values.fill(1.0);
        // This must follow the fill, which would overwrite the white. The other codes hold a valid
        // 1.0, so the white alone empties the curve.
        values[255] = white;
        EXPECT_TRUE(normalisedGainCurve(values).empty());
    }
    // A target of 0, and a "Max" target with no measured white: no target curve.
    for (const auto& [target, measuredWhite] : {std::pair{0, 120.0F}, std::pair{1000, 0.0F}}) {
        SCOPED_TRACE(target);
        auto result = resultRecord(target, 2.2F, 120.0F);
        // Replaces the 120 stored by resultRecord. The grey ramp keeps its own white in step 20,
        // which is why the measured curve below still has its 256 points.
        result->fResultBrightness = measuredWhite;
        for (const ToneGainCurve kind : {ToneGainCurve::PowerGamma, ToneGainCurve::Bt1886, ToneGainCurve::Srgb}) {
            const GainCurve curve = toneGainCurve(kind, *result, 0.2);
            EXPECT_TRUE(curve.targetValues.empty());
            EXPECT_EQ(curve.monitorValues.size(), 256U);
        }
    }
    // A white reading of 0: the measured curve is not drawn, the target is.
    auto result = resultRecord(120, 2.2F, 120.0F);
    // Step 20 is the reading at code 255 and scales the measured curve. fResultBrightness is still
    // 120 here and does not stand in for it.
    result->fGray_Y[20] = 0.0F;
    const GainCurve curve = toneGainCurve(ToneGainCurve::PowerGamma, *result, 0.2);
    EXPECT_TRUE(curve.monitorValues.empty());
    EXPECT_EQ(curve.targetValues.size(), 256U);
}

TEST(Validation, CurvesMeasuredPointsOnlyAtTheGreyLevels) {
    auto result = resultRecord(150, 2.2F, 150.0F);
    result->fGray_Y[1] = 0.0005F;   // under 1/1024 cd/m2: left out
    const GainCurve curve = toneGainCurve(ToneGainCurve::PowerGamma, *result, 0.2);
    EXPECT_FALSE(curve.isHDRCurve);
    EXPECT_EQ(curve.maxXValue, 255);
    // The axis ends at 1023 although the white is scaled to 1024, so the top point lies one above
    // it.
    EXPECT_EQ(curve.maxYValue, 1023);
    ASSERT_EQ(curve.monitorValues.size(), 256U);
    std::vector<int> drawn;
    for (int code = 0; code < 256; ++code) {
        // Zero marks a code without a point. Code 0 still counts as drawn, because its reading of
        // 0.2 scales to 1024 x 0.2 / 150 = 1.37 and stays above zero as a whole number.
        if (curve.monitorValues[code] != 0) drawn.push_back(code);
    }
    std::vector<int> expected(std::begin(kGreyLevels), std::end(kGreyLevels));
    // Step 1 drops out because of the 0.0005 reading set above, leaving 20 of the 21 levels.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(drawn, expected);
    for (int step : {0, 10, 20}) {
        SCOPED_TRACE(step);
        EXPECT_NEAR(curve.monitorValues[kGreyLevels[step]], 1024.0 * result->fGray_Y[step] / 150.0, 1.0);
    }
}

TEST(Validation, CurvesBt1886FollowsTheReferenceEotf) {
    struct Case {
        std::int32_t target;
        float measuredWhite;
        double black;
    };
    // With the target 1000 the measured white scales, the EOTF keeps 1000 cd/m2.
    for (const Case& c : {Case{200, 190.0F, 0.2}, Case{120, 121.0F, 0.5}, Case{1000, 350.0F, 2.0}}) {
        SCOPED_TRACE(c.target);
        auto result = resultRecord(c.target, 3.4F, c.measuredWhite);
        // A target of 1000 takes the measured white, here 350. The other targets scale by the
        // target itself, so the measured 190 and 121 must have no influence.
        const double white = c.target == 1000 ? static_cast<double>(c.measuredWhite) : c.target;
        const auto expected = [&](int code) {
            const double eotfWhite = c.target;
            // The black is subtracted but the divisor is the full white, so the shape ends just
            // under 1: for 200 and 0.2 it is 199.8 / 200 = 0.999.
            const double shape = (bt1886Luminance(code / 255.0, eotfWhite, c.black) -
                                  bt1886Luminance(0.0, eotfWhite, c.black)) /
                                 bt1886Luminance(1.0, eotfWhite, c.black);
            // Stretches the shape over the range from black to white, as a fraction of the white.
            // Code 0 gives black / white, which is 0.001 for 0.2 and 200.
            return (shape * (white - c.black) + c.black) / white;
        };
        const GainCurve curve = toneGainCurve(ToneGainCurve::Bt1886, *result, c.black);
        ASSERT_EQ(curve.targetValues.size(), 256U);
        for (int code : {0, 8, 16, 64, 128, 200, 255}) {
            SCOPED_TRACE(code);
            // Dividing by expected(255) is needed because that value is slightly below 1, about
            // 0.999 in the first case, while the curve puts its last code at 1024. The tolerance
            // of 1 covers the reduction to whole numbers.
            EXPECT_NEAR(curve.targetValues[code], 1024.0 * expected(code) / expected(255), 1.0);
        }
    }
    // At black 0 the shape is the plain power 2.4.
    auto result = resultRecord(160, 3.4F, 160.0F);
    const GainCurve bt1886 = toneGainCurve(ToneGainCurve::Bt1886, *result, 0.0);
    // PowerGamma takes its exponent from this field, so the same record can serve for the
    // comparison once the BT.1886 curve has been computed.
    result->fTargetGamma = 2.4F;
    const GainCurve power = toneGainCurve(ToneGainCurve::PowerGamma, *result, 0.0);
    ASSERT_EQ(bt1886.targetValues.size(), power.targetValues.size());
    for (std::size_t code = 0; code < power.targetValues.size(); ++code) {
        EXPECT_NEAR(bt1886.targetValues[code], power.targetValues[code], 1.0) << code;
    }
    // A black at or above the white gives the EOTF no shape: no target.
    EXPECT_TRUE(toneGainCurve(ToneGainCurve::Bt1886, *result, 160.0).targetValues.empty());
}

TEST(Validation, CurvesSrgbLinearToCode10PowerFrom11) {
    auto result = resultRecord(100, 3.3F, 100.0F);
    const std::optional<CodeCurve> target = toneTarget(ToneGainCurve::Srgb, *result, 0.0);
    ASSERT_TRUE(target.has_value());
    for (int code : {1, 10, 11, 12, 128, 255}) {
        SCOPED_TRACE(code);
        // toneTarget returns the curve before scaling and whole-number conversion. With black 0
        // nothing is lifted, so the values must equal the decoded signal almost to double
        // precision.
        EXPECT_NEAR((*target)[code], srgbDecoded(code / 255.0), 1e-12);
    }
    // The power law at code 10 lies 7.5e-7 off the linear part: well outside the tolerance.
    EXPECT_GT(std::abs(std::pow((10 / 255.0 + 0.055) / 1.055, 2.4) - (*target)[10]), 1e-7);
    const GainCurve curve = toneGainCurve(ToneGainCurve::Srgb, *result, 0.0);
    EXPECT_EQ(curve.targetValues[10], 3);   // 1024 x 0.0030353 = 3.11
    EXPECT_EQ(curve.targetValues[11], 3);   // 1024 x 0.0033465 = 3.43
    EXPECT_EQ(curve.targetValues[255], 1024);
}

TEST(Validation, CurvesPowerGammaLiftedToTheBlack) {
    auto result = resultRecord(200, 2.2F, 200.0F);
    const GainCurve plain = toneGainCurve(ToneGainCurve::PowerGamma, *result, 0.0);
    EXPECT_EQ(plain.targetValues[0], 0);   // v^gamma at 0: not drawn
    // The record holds the gamma as a float, so the exponent is widened from 2.2F. The expected
    // value is about 1024 x 0.2195 = 225.
    EXPECT_NEAR(plain.targetValues[128], 1024.0 * std::pow(128 / 255.0, static_cast<double>(2.2F)), 1.0);
    const GainCurve lifted = toneGainCurve(ToneGainCurve::PowerGamma, *result, 1.0);
    EXPECT_EQ(lifted.targetValues[0], 5);  // 1024 x 1/200 = 5.12
    // The black takes 1 of the 200 cd/m2 and the power law spans the other 199, which raises code
    // 128 from about 225 to 229.
    EXPECT_NEAR(lifted.targetValues[128], 1024.0 * (std::pow(128 / 255.0, 2.2) * 199.0 + 1.0) / 200.0, 1.0);
}

TEST(Validation, CurvesToneCurveByGammaCode) {
    const struct {
        float gamma;
        ToneGainCurve kind;
    } cases[] = {{3.4F, ToneGainCurve::Bt1886},     {3.36F, ToneGainCurve::Bt1886}, {3.3F, ToneGainCurve::Srgb},
                 {3.34F, ToneGainCurve::Srgb},      {2.2F, ToneGainCurve::PowerGamma}, {3.0F, ToneGainCurve::PowerGamma},
                 {std::numeric_limits<float>::quiet_NaN(), ToneGainCurve::PowerGamma}};
    // The codes need not match exactly: 3.36 selects the same curve as 3.4, and 3.34 the same as
    // 3.3. The ordinary gamma 2.2, the value 3.0 and NaN fall to the power law.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamma);
        EXPECT_EQ(toneGainCurveFor(c.gamma), c.kind);
    }
}

TEST(Validation, CurvesHdrPassesTheTableThrough) {
    auto table = std::make_unique<sHDRValidation>();
    // Target and measured values differ by 0.25, so swapped lists would show. That fraction is
    // exact in binary, which allows the equality checks below.
    for (int i = 0; i < 33; ++i) {
        table->dTargetBrightness[i] = 10.0 * i;
        table->dMeasuredBrightness[i] = 10.0 * i + 0.25;
    }
    const GainCurve curve = hdrGainCurve(*table, 100, 1000);
    EXPECT_TRUE(curve.isHDRCurve);
    EXPECT_EQ(curve.maxXValue, 100);
    EXPECT_EQ(curve.maxYValue, 1000);
    ASSERT_EQ(curve.targetValues.size(), 33U);
    ASSERT_EQ(curve.monitorValues.size(), 33U);
    // Scaling to the white would have made this last point 1024 instead of 320.
    EXPECT_EQ(curve.targetValues[32], 320.0);
    EXPECT_EQ(curve.monitorValues[7], 70.25);
}

TEST(Validation, CurvesDicomTargetInEqualJndSteps) {
    auto result = resultRecord(300, 3.0F, 300.0F);
    result->d_DICOM_Min_Brightness = 0.5;
    result->d_DICOM_Max_Brightness = 300.0;
    const LogCurve curve = dicomGainCurve(*result);
    ASSERT_EQ(curve.targetValues.size(), 256U);
    EXPECT_NEAR(curve.targetValues.front(), 0.5, 0.5 * 3e-3);
    EXPECT_NEAR(curve.targetValues.back(), 300.0, 300.0 * 3e-3);
    // Equal steps of the JND index: each step spans the same number of JNDs.
    const double first = luminanceToJNDIndex(curve.targetValues.front());
    const double last = luminanceToJNDIndex(curve.targetValues.back());
    for (int code : {1, 64, 128, 254}) {
        SCOPED_TRACE(code);
        // The ends are taken from the curve itself, not from 0.5 and 300, so their own small
        // deviation does not add to this check. Code 64 should lie 64 / 255, about a quarter, of
        // the way in JND index, not in luminance.
        EXPECT_NEAR(luminanceToJNDIndex(curve.targetValues[code]), first + (last - first) * code / 255.0, 0.1);
    }
    // The measured luminances stand unscaled at the grey levels.
    EXPECT_EQ(curve.monitorValues[255], result->fGray_Y[20]);
    EXPECT_EQ(curve.monitorValues[127], result->fGray_Y[10]);
    // Code 126 lies next to grey level 127 but was not measured, so it stays 0 and is not
    // interpolated.
    EXPECT_EQ(curve.monitorValues[126], 0.0);
    // No minimum starts the target at index 1: 0.0500 cd/m2 in PS3.14 Table B-1.
    result->d_DICOM_Min_Brightness = 0.0;
    EXPECT_NEAR(dicomGainCurve(*result).targetValues.front(), 0.0500, 5e-5);
}
