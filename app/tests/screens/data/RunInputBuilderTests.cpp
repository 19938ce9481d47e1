/*
 * Checks how a stored calibration target, the monitor's capabilities and, for validation, recorded
 * limits are combined into the AlgorithmInput for a run. Calibration accepts a null target and
 * takes the mode of the run from the context, while validation works from the last calibration.
 * The tests start from sdrTarget(), change the fields of interest and compare the resulting input,
 * with tables for gamut codes, 3D LUT options and knee counts. The two gamut tables agree except
 * in their fallback, which is 0 for calibration and 1 for validation.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/data/RunInputBuilder.h"

namespace {

using app::screens::calibrationRunInput;
using app::screens::RunInputContext;

MainViewData sdrTarget() {
    MainViewData target;
    target.brightness = 140;
    target.colorTemp = 6500;
    target.gamma = 2.2F;
    target.whitePoint = {0.3127, 0.3290};
    target.targetCoords = {0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    target.colorGamut = 3;  // sRGB
    target.calibrationMode = 2;
    target.PictureMode = 5;
    return target;
}

TEST(CalibrationRunInput, CarriesTheTargetAndTheMonitorsCapabilities) {
    MainViewData target = sdrTarget();
    target.bManualWhitePoint = true;
    target.dManualWhitepointX = 0.31;
    target.dManualWhitepointY = 0.33;
    target.bContrastRatioSelected = true;
    target.dWhiteContrastRatio = 1000.0;
    // The flag for sRGB gamut mapping is left at its default, which the test expects to count as
    // unsupported.
    RunInputContext context;
    context.profileType = 2;
    context.profileVersion = 1;
    context.isPictureModeMonitor = true;
    context.is3DLUTSupportedMonitor = true;
    context.isInternalPatternMonitor = true;
    context.colorPosition = 2;

    const AlgorithmInput input = calibrationRunInput(&target, context);
    EXPECT_EQ(input.iTargetBrightness, 140);
    EXPECT_EQ(input.iTargetColorTemp, 6500);
    EXPECT_FLOAT_EQ(input.fTargetGamma, 2.2F);
    EXPECT_FLOAT_EQ(input.fWhitePointX, 0.3127F);
    EXPECT_FLOAT_EQ(input.fWhitePointY, 0.3290F);
    EXPECT_DOUBLE_EQ(input.stTargetPrimaries.RedX1, 0.64);
    EXPECT_EQ(input.eTargetColorGamut, 1) << "sRGB is the engine's gamut 1";
    EXPECT_TRUE(input.bNoGamutMapping) << "no sRGB gamut mapping on this monitor";
    EXPECT_EQ(input.iProfileType, 2);
    EXPECT_EQ(input.iProfileVersion, 1);
    EXPECT_TRUE(input.bIsManualWhitepointSelected);
    EXPECT_DOUBLE_EQ(input.dManualWhitepointX, 0.31);
    EXPECT_EQ(input.iUseContrastRatio, 1);
    EXPECT_DOUBLE_EQ(input.dContrastRatio, 1000.0);
    EXPECT_TRUE(input.bIsPictureModeMonitor);
    EXPECT_EQ(input.ePictureMode, 5);
    EXPECT_EQ(input.i3DLUTSupported, 1);
    EXPECT_EQ(input.e3DLUTOption, 0) << "not a 3D LUT run";
    EXPECT_TRUE(input.bIsInternalPatternMonitor);
    EXPECT_EQ(input.eColorPosition, 2);
    EXPECT_EQ(input.eHDROption, 0);
    EXPECT_FLOAT_EQ(input.fSystemGamma, 0.0F);
}

TEST(CalibrationRunInput, WithoutATargetKeepsTheDefaults) {
    RunInputContext context;
    context.isGamutMappingToSRGBSupported = true;
    // A null target is a valid argument and must not be dereferenced; target fields such as
    // brightness and white point then stay 0.
    const AlgorithmInput input = calibrationRunInput(nullptr, context);
    EXPECT_EQ(input.iTargetBrightness, 0);
    EXPECT_FALSE(input.bNoGamutMapping);
    EXPECT_EQ(input.ePictureMode, ePictureModeCalibration);
    EXPECT_FLOAT_EQ(input.fWhitePointX, 0.0F);
}

TEST(CalibrationRunInput, GamutCodesOfTheEngine) {
    // Pairs of stored gamut and engine code. The codes don't follow the stored order, and 4, 6, 7,
    // 11, 15 and -1 give 0: gamut 14 becomes 10, but 15 becomes 0.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {1, 5}, {2, 2}, {3, 1}, {4, 0}, {5, 4}, {6, 0}, {7, 0}, {8, 6}, {9, 3}, {10, 7}, {11, 0}, {12, 8}, {13, 9}, {14, 10}, {15, 0}, {-1, 0},
    };
    for (const auto& [gamut, code] : cases) {
        MainViewData target = sdrTarget();
        target.colorGamut = gamut;
        EXPECT_EQ(calibrationRunInput(&target, {}).eTargetColorGamut, code) << "gamut " << gamut;
    }
}

TEST(CalibrationRunInput, ThreeDLUTOption) {
    struct Case {
        std::int32_t currentMode;
        std::int32_t lutMode;
        bool withOneD;
        std::int32_t option;
    };
    // In mode 3 the option is 1, or 2 for 3D LUT mode 1, plus 2 when a 1D LUT goes with it: 3D LUT
    // mode 1 with 1D gives 2 + 2 = 4. A 3D LUT mode of 5 is treated like 0, and run modes 2 and 4
    // give option 0.
    const std::vector<Case> cases = {
        {3, 0, false, 1}, {3, 1, false, 2}, {3, 5, false, 1}, {3, 0, true, 3}, {3, 1, true, 4}, {3, 5, true, 3},
        {2, 1, true, 0},  {4, 1, false, 0},
    };
    for (const Case& c : cases) {
        MainViewData target = sdrTarget();
        target.E_3DLUTMode = c.lutMode;
        RunInputContext context;
        // The target's own mode stays 2 in each row, so the option has to follow the mode in the
        // context.
        context.currentCalibrationMode = c.currentMode;
        context.is1DLUTWith3DLUTSupported = c.withOneD;
        EXPECT_EQ(calibrationRunInput(&target, context).e3DLUTOption, c.option)
            << "mode " << c.currentMode << ", 3D LUT mode " << c.lutMode << ", with 1D " << c.withOneD;
    }
}

TEST(CalibrationRunInput, HDRFieldsOnlyForAnHDRRunOnAnHDRMonitor) {
    MainViewData target = sdrTarget();
    target.calibrationMode = 4;
    target.brightness = 600;
    target.iInputHDROption = 2;
    target.fSystemGamma = 0.0F;
    target.iPeakBrightnessOption = 3;
    RunInputContext context;
    context.currentCalibrationMode = 4;
    context.isHDRSupportedMonitor = true;
    context.profileType = 2;
    // Adding 2 makes the result differ from the request, so the 4 expected below shows that the
    // callback was used and not the stored 2.
    context.actualHDROption = [](std::int32_t requested) { return requested + 2; };

    AlgorithmInput input = calibrationRunInput(&target, context);
    // The stored 600 is replaced by 1000 until the context asks for the target brightness to be
    // shown.
    EXPECT_EQ(input.iTargetBrightness, 1000) << "an HDR target is shown at peak";
    EXPECT_EQ(input.eHDROption, 4) << "the model's option for the request";
    // A stored 0 stands for no value and becomes 1.2; the 1.1 set later passes through.
    EXPECT_FLOAT_EQ(input.fSystemGamma, 1.2F) << "no stored system gamma";
    EXPECT_EQ(input.eHDRCurveOption, 3);
    EXPECT_EQ(input.iProfileType, 1);

    context.showTargetBrightnessForHDR = true;
    target.fSystemGamma = 1.1F;
    input = calibrationRunInput(&target, context);
    EXPECT_EQ(input.iTargetBrightness, 600);
    EXPECT_FLOAT_EQ(input.fSystemGamma, 1.1F);

    // Only the context changes: the target still says mode 4, yet the HDR fields go back to 0 and
    // the profile type to 2.
    context.currentCalibrationMode = 2;  // a non-HDR run on the HDR monitor
    input = calibrationRunInput(&target, context);
    EXPECT_EQ(input.eHDROption, 0);
    EXPECT_EQ(input.eHDRCurveOption, 0);
    EXPECT_FLOAT_EQ(input.fSystemGamma, 0.0F);
    EXPECT_EQ(input.iProfileType, 2);
}

TEST(CalibrationRunInput, KneePoints) {
    struct Case {
        std::int32_t count;
        std::int32_t sent;
        int copied;
    };
    // Counts above 10 are clamped to 10.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {3, 3, 3}, {10, 10, 10}, {11, 10, 10}}) {
        MainViewData target = sdrTarget();
        // Slots hold 10, 20, 30 and so on, so a copied value also shows which slot it came from.
        for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) target.fKneePoints[i] = 10.0F * static_cast<float>(i + 1);
        target.iNoOfKneePoints = c.count;
        // Knee points are expected with a default context and an SDR target, so they don't depend
        // on an HDR run.
        const AlgorithmInput input = calibrationRunInput(&target, {});
        EXPECT_EQ(input.iPeakLuminanceCount, c.sent) << "count " << c.count;
        // Slots at or past the count must be 0 even though the target has values there. With count
        // 3, slot 2 is 30 and slot 3 is 0.
        for (int i = 0; i < 10; ++i) {
            EXPECT_FLOAT_EQ(input.fPeakLuminances[i], i < c.copied ? 10.0F * static_cast<float>(i + 1) : 0.0F) << "count " << c.count << ", knee " << i;
        }
    }
}

TEST(CalibrationRunInput, PictureModeOnlyOnAPictureModeMonitor) {
    MainViewData target = sdrTarget();
    const AlgorithmInput input = calibrationRunInput(&target, {});
    EXPECT_FALSE(input.bIsPictureModeMonitor);
    EXPECT_EQ(input.ePictureMode, ePictureModeCalibration);
}

}  // namespace

namespace {

using app::screens::CalibrationRecordLimits;
using app::screens::validationGamutCode;
using app::screens::validationRunInput;

TEST(ValidationRunInput, GamutCodeTable) {
    // Zero, negative and otherwise unlisted gamuts fall back to 1, the code that stored gamut 3
    // also gets.
    const std::vector<std::pair<int, int>> cases = {
        {1, 5}, {2, 2}, {3, 1}, {4, 1}, {5, 4},  {6, 1},  {7, 1}, {8, 6},  {9, 3},
        {10, 7}, {11, 1}, {12, 8}, {13, 9}, {14, 10}, {0, 1}, {15, 1}, {-3, 1}};
    for (const auto& [stored, code] : cases) EXPECT_EQ(validationGamutCode(stored), code) << "stored gamut " << stored;
}

TEST(ValidationRunInput, CarriesTheLastCalibrationAndItsLimits) {
    MainViewData last = sdrTarget();
    last.colorGamut = 14;  // P3-D65
    last.bManualWhitePoint = true;
    last.dManualWhitepointX = 0.314;
    last.dManualWhitepointY = 0.351;
    last.dTargetBlackBrightness = 0.2;
    CalibrationRecordLimits limits;
    limits.dicomMaxBrightness = 350.0;
    limits.dicomMinBrightness = 0.5;
    limits.hdrMaxBrightness = 1000.0;
    limits.hdrMinBrightness = 0.01;
    // Copied straight into e3DLUTOption, whereas a calibration run works that option out from its
    // modes.
    limits.lut3DOption = 3;
    RunInputContext context;
    context.isGamutMappingToSRGBSupported = true;
    context.isInternalPatternMonitor = true;
    context.colorPosition = 2;

    const AlgorithmInput input = validationRunInput(last, limits, context);
    EXPECT_FALSE(input.bNoGamutMapping);
    EXPECT_EQ(input.iTargetBrightness, 140);
    EXPECT_EQ(input.iTargetColorTemp, 6500);
    EXPECT_FLOAT_EQ(input.fTargetGamma, 2.2F);
    EXPECT_DOUBLE_EQ(input.stTargetPrimaries.BlueY3, 0.06);
    EXPECT_FLOAT_EQ(input.fWhitePointX, 0.3127F);
    EXPECT_EQ(input.eTargetColorGamut, 10);
    EXPECT_DOUBLE_EQ(input.dDICOMMaxBrightness, 350.0);
    EXPECT_DOUBLE_EQ(input.dDICOMMinBrightness, 0.5);
    EXPECT_DOUBLE_EQ(input.dHDRMaxBrightness, 1000.0);
    EXPECT_DOUBLE_EQ(input.dHDRMinBrightness, 0.01);
    EXPECT_TRUE(input.bIsManualWhitepointSelected);
    EXPECT_DOUBLE_EQ(input.dManualWhitepointY, 0.351);
    EXPECT_DOUBLE_EQ(input.dTargetBlackBrightness, 0.2);
    EXPECT_EQ(input.eColorPosition, 2);
    EXPECT_TRUE(input.bIsInternalPatternMonitor);
    EXPECT_EQ(input.e3DLUTOption, 3);
    EXPECT_FALSE(input.bIsPictureModeMonitor);
    EXPECT_EQ(input.ePictureMode, AlgorithmInput{}.ePictureMode) << "no picture mode off a picture-mode monitor";

    // With only this flag changed, the stored picture mode 5 is now passed on.
    context.isPictureModeMonitor = true;
    EXPECT_EQ(validationRunInput(last, limits, context).ePictureMode, 5);
}

TEST(ValidationRunInput, HDROptionsKeepTheirHLGSystemGamma) {
    struct Case {
        int stored;
        int passed;
    };
    // Options 0 to 4 pass unchanged. 5 and -1 become 0, while the system gamma and curve option
    // are kept even then.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 0}, Case{-1, 0}}) {
        MainViewData last = sdrTarget();
        last.calibrationMode = 4;
        last.iInputHDROption = c.stored;
        last.fSystemGamma = 1.1F;
        last.iPeakBrightnessOption = 2;
        // The context is left at its defaults, without an HDR mode or monitor flag being set, so
        // the HDR fields must come from the last calibration itself.
        const AlgorithmInput input = validationRunInput(last, {}, RunInputContext{});
        EXPECT_EQ(input.eHDROption, c.passed) << "stored option " << c.stored;
        EXPECT_FLOAT_EQ(input.fSystemGamma, 1.1F);
        EXPECT_EQ(input.eHDRCurveOption, 2);
    }
}

TEST(ValidationRunInput, KneePointsUpToTheirCount) {
    MainViewData last = sdrTarget();
    last.iNoOfKneePoints = 3;
    for (int i = 0; i < MainViewData::kMaximumKneePoints; ++i) last.fKneePoints[i] = 100.0F * static_cast<float>(i + 1);
    AlgorithmInput input = validationRunInput(last, {}, RunInputContext{});
    EXPECT_EQ(input.iPeakLuminanceCount, 3);
    EXPECT_FLOAT_EQ(input.fPeakLuminances[2], 300.0F);
    // The target holds 400 in this slot, but it lies past the count of 3.
    EXPECT_FLOAT_EQ(input.fPeakLuminances[3], 0.0F);

    last.iNoOfKneePoints = 11;
    input = validationRunInput(last, {}, RunInputContext{});
    EXPECT_EQ(input.iPeakLuminanceCount, 10) << "counts above 10 are clamped";
    EXPECT_FLOAT_EQ(input.fPeakLuminances[9], 1000.0F);
}

}  // namespace
