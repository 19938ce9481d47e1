/*
 * Checks CGS1160B against its scripted spectrometer kit. The kit is started, the device
 * initialised and the panel's flicker frequency measured before a reading can succeed, and the
 * tests follow that order or leave out a step to see the failure. The frequency is a trimmed mean
 * over ten passes, checked first by itself and then with queued samples. Kit functions report
 * failure by returning 0, which is why the scripted failures here use that value. The last two
 * tests work without the fixture, one on starting without a spectrometer and one through
 * CColorimeterDeviceManager.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "metrova/MetrovaStatusCodes.h"
#include "devices/CGS1160B.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

using Samples = std::array<float, CGS1160B::kFlickerPasses>;

// Only one sample leaves at each end, and equal ones stay. In the second row eight samples remain
// with the sum 482, and 482 / 8 = 60.25. When nothing is left to average, the result is 59.93.
TEST(GS1160BFlicker, TheMeanLeavesOutTheLowestTheHighestAndWhatIsNotAbove0) {
    const std::pair<Samples, float> cases[] = {
        {{50, 60, 60, 60, 60, 60, 60, 60, 60, 70}, 60.0F},
        {{60, 61, 59, 60, 62, 58, 60, 60, 60, 200}, 60.25F},  // 58 and 200 are left out
        {{0, 0, 0, 60, 60, 60, 60, 60, 60, 0}, 60.0F},
        {{-5, 120, 120, 120, 120, 0, 0, 0, 0, 0}, 120.0F},  // 120 is the highest of five: four remain
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 59.93F},
        {{-1, -2, -3, -4, -5, -6, -7, -8, -9, 60}, 59.93F},  // only the highest is above 0
    };
    for (const auto& [samples, frequency] : cases) {
        EXPECT_FLOAT_EQ(CGS1160B::trimmedFlickerMean(samples), frequency);
    }
}

class GS1160B : public KitBench {
protected:
    void SetUp() override {
        // StartOrStopKit takes 0 to start the kit and 1 to stop it.
        ASSERT_EQ(spectrometer.StartOrStopKit(0), CGS1160B::kSuccess);
        ASSERT_EQ(spectrometer.InitCalibrator(e_CALIBRATOR_GS1160B, e_MODE_DEFAULT, nullptr, {}), CGS1160B::kSuccess);
    }
    // Queues one frequency for each pass, in order. The samples are floats widened to double, so a
    // value such as 59.9F is not exactly 59.9.
    void queueFrequencies(const Samples& samples) {
        script().queueValues("mk_flk_GetData.257", std::vector<double>(samples.begin(), samples.end()));
    }

    CGS1160B spectrometer;
};

TEST_F(GS1160B, TheFlickerFrequencyIsMeasuredInTenPasses) {
    queueFrequencies({50, 59.9F, 60, 60.1F, 60, 60, 59.9F, 60.1F, 60, 75});
    EXPECT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kSuccess);
    // 50 and 75 are left out; the other eight add up to 480, which gives 60.
    EXPECT_NEAR(spectrometer.flickerFrequency(), 60.0F, 1e-4);
    EXPECT_EQ(script().countOf("mk_flk_Capture"), 10u);
    // Four reads in each of the ten passes.
    EXPECT_EQ(script().countOf("mk_flk_GetData"), 40u);
}

TEST_F(GS1160B, ALastPassWithoutDataFailsAndAllZeroSamplesFallBack) {
    script().failNext("mk_flk_GetData", 0);  // the first pass only
    // Nine values are written, and the array's tenth is set to 0 by the language. With no sample
    // above 0 the mean falls back to 59.93, and the failed first pass does not fail the whole
    // measurement.
    queueFrequencies({0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kSuccess);
    EXPECT_FLOAT_EQ(spectrometer.flickerFrequency(), 59.93F);

    script().reset();
    // 40 failures cover four reads in each of ten passes, so the last pass has no data either.
    script().failNext("mk_flk_GetData", 0, 40);
    EXPECT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kFailed);
}

TEST_F(GS1160B, AReadingNeedsTheFrequencyFirstAndThenIsTheInstruments) {
    CalibratorOutputInformation output;
    const std::size_t before = script().calls().size();
    // The device is open, yet a reading is refused until the flicker frequency has been measured.
    EXPECT_EQ(spectrometer.GetValue(output), CGS1160B::kFailed);
    EXPECT_EQ(script().calls().size(), before) << "no kit call before the frequency is known";

    ASSERT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kSuccess);
    const std::size_t readingStart = script().calls().size();
    // A complete reading answers kReadingComplete, not kSuccess, so callers must compare with the
    // right constant. The kit sees seven settings, one capture and three data reads, in this
    // order.
    EXPECT_EQ(spectrometer.GetValue(output), CGS1160B::kReadingComplete);
    const std::vector<std::string> calls = script().calls();
    const std::vector<std::string> expected = {
        "mk_Msr_SetLightModeFlt(1,1,60)",   "mk_Msr_SetLightMode_AutoExp(1,0)",
        "mk_Msr_SetLightMode_CycleNumber(1,1)", "mk_Msr_SetLightMode_PreScanPara(1,1,0.3)",
        "mk_Msr_SetAutoExpLevel(1,1,20000)", "mk_Msr_SetLightMode_SamplingMode(1,1,0)",
        "mk_Msr_SetCMCH(1,0)",              "mk_senr_Msr_Capture(1,1,300)",
        "mk_GetData(1,3)",                  "mk_GetData(1,4)",
        "mk_GetData(1,5)"};
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(readingStart), calls.end()), expected);
    EXPECT_NEAR(output.X, SteppingInstrument::readingNumber(1).X, 1e-4);
    EXPECT_NEAR(output.Z, SteppingInstrument::readingNumber(1).Z, 1e-4);
}

TEST_F(GS1160B, FailedReadingStepsAnswerFailure) {
    // Measured once for all cases: neither a failed reading nor the script's reset makes the
    // device forget the frequency.
    ASSERT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kSuccess);
    const char* failing[] = {"mk_Msr_SetLightMode_AutoExp", "mk_Msr_SetCMCH", "mk_senr_Msr_Capture", "mk_GetData"};
    for (const char* operation : failing) {
        SCOPED_TRACE(operation);
        // Clears the call counts, so the check for one SamplingMode call holds for each operation
        // alone.
        script().reset();
        script().failNext(operation, 0);
        CalibratorOutputInformation output;
        EXPECT_EQ(spectrometer.GetValue(output), CGS1160B::kFailed);
        // The AutoExp setting fails before SamplingMode is reached, but the remaining settings are
        // still made and the failure is answered at the end.
        EXPECT_EQ(script().countOf("mk_Msr_SetLightMode_SamplingMode"), 1u) << "every setting is made after one failed";
    }
}

TEST_F(GS1160B, TheDarkCalibrationRunsOnce) {
    EXPECT_EQ(spectrometer.CalibrateCalibrator(), CGS1160B::kSuccess);
    const std::size_t calls = script().calls().size();
    EXPECT_EQ(spectrometer.CalibrateCalibrator(), CGS1160B::kSuccess);
    // The second request answers success from the calibration already done, without touching the
    // kit.
    EXPECT_EQ(script().calls().size(), calls);
    EXPECT_EQ(instrument->calibrations(), 1);
}

TEST_F(GS1160B, TheCorrectionMatrixOfTheIndexIsReadAndWritten) {
    ASSERT_EQ(spectrometer.SetCorrectionMatrixIndex(3), CGS1160B::kSuccess);
    EXPECT_EQ(spectrometer.GetCorrectionMatrix(), CGS1160B::kSuccess);
    EXPECT_STREQ(spectrometer.correctionMatrixText(), "1,0,0,0,1,0,0,0,1");
    EXPECT_EQ(spectrometer.SetCorrectionMatrix(), CGS1160B::kSuccess);
    const std::vector<std::string> calls = script().calls();
    // Guards the index below: with fewer than two calls the unsigned subtraction would wrap
    // around.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "mk_Msr_GetCorrMatrixPara(1,3)");
    // The nine values read are written back unchanged behind the index, so a read followed by a
    // write keeps the matrix.
    EXPECT_EQ(calls.back(), "mk_Msr_SetCorrMatrixPara(1,3,1,0,0,0,1,0,0,0,1)");

    for (const char* refused : {"mk_Msr_GetCorrMatrixPara", "mk_Msr_SetCorrMatrixPara"}) {
        script().failNext(refused, 0);
    }
    EXPECT_EQ(spectrometer.GetCorrectionMatrix(), CGS1160B::kMatrixTransferFailed);
    EXPECT_EQ(spectrometer.SetCorrectionMatrix(), CGS1160B::kMatrixTransferFailed);
    EXPECT_STREQ(spectrometer.correctionMatrixText(), "1,0,0,0,1,0,0,0,1") << "a refused read keeps the text";
    // The setter accepts any index here; that 99 has no matrix shows only when the kit is asked.
    ASSERT_EQ(spectrometer.SetCorrectionMatrixIndex(99), CGS1160B::kSuccess);
    EXPECT_EQ(spectrometer.GetCorrectionMatrix(), CGS1160B::kMatrixTransferFailed) << "no matrix of that index";

    ASSERT_EQ(spectrometer.UnInitCalibrator(), CGS1160B::kSuccess);
    CGS1160B never;
    // A closed device and one never initialised answer alike: kFailed, where a refusal by the kit
    // answers kMatrixTransferFailed.
    for (CGS1160B* closed : {&spectrometer, &never}) {
        const std::size_t before = script().calls().size();
        EXPECT_EQ(closed->GetCorrectionMatrix(), CGS1160B::kFailed);
        EXPECT_EQ(closed->SetCorrectionMatrix(), CGS1160B::kFailed);
        EXPECT_EQ(script().calls().size(), before) << "no kit call";
    }
}

// The argument is the number of tries. Each try looks for devices by enumerating them, while
// initialisation asks for the device count, as the test without a spectrometer shows.
TEST_F(GS1160B, ARescanAsksTheKitFirstAndCountsByEnumeration) {
    const std::size_t start = script().calls().size();
    EXPECT_EQ(spectrometer.RescanDevices(5), CGS1160B::kSuccess);
    const std::vector<std::string> expected = {"mk_CloseSpDev", "mk_SpDevScan", "mk_FindFirst",     "mk_FindNext",
                                               "mk_FindClose",  "mk_OpenSpDev", "mk_GetOptSnByName"};
    EXPECT_EQ(callNamesSince(start), expected) << "the open device is closed first; no device count";
    CalibratorOutputInformation output;
    ASSERT_EQ(spectrometer.GetFPSFreq(), CGS1160B::kSuccess);
    EXPECT_EQ(spectrometer.GetValue(output), CGS1160B::kReadingComplete) << "the device found is open";

    script().setNumber("GS1160B.attached", 0);
    // The device found by the first rescan is still open, so the kit's scan is again the second
    // call, after the close.
    const std::size_t empty = script().calls().size();
    EXPECT_EQ(spectrometer.RescanDevices(5), CGS1160B::kFailed);
    EXPECT_EQ(script().countOf("mk_FindFirst"), 2u + 5u) << "five tries after the initialisation's and the first rescan's";
    EXPECT_EQ(callNamesSince(empty)[1], "mk_SpDevScan");

    // Once the kit is stopped, a rescan fails at once: it makes no call and does not start the kit
    // again.
    ASSERT_EQ(spectrometer.StartOrStopKit(1), CGS1160B::kSuccess);
    const std::size_t stopped = script().calls().size();
    EXPECT_EQ(spectrometer.RescanDevices(5), CGS1160B::kFailed);
    EXPECT_EQ(script().countOf("mk_SpDevScan"), 2u) << "a stopped kit is not asked";
    EXPECT_EQ(script().countOf("mk_Init"), 1u) << "nor started";
    EXPECT_EQ(script().calls().size(), stopped);
}

TEST(GS1160BWithoutSpectrometer, InitialisationFailsAfterFiveTriesAndWithoutTheLabTheKitDoesNotStart) {
    // The time scale of 0 removes the waits between the tries.
    platform::ScopedTimeScale noWaiting{0.0};
    platform::kits::ScopedKitScript freshScript;
    {
        platform::kits::ScopedKitInstrument none{nullptr};
        CGS1160B spectrometer;
        EXPECT_EQ(spectrometer.StartOrStopKit(1), CGS1160B::kSuccess);
        EXPECT_EQ(platform::kits::script().countOf("mk_Close"), 0u) << "a kit never started is not stopped";
        EXPECT_EQ(spectrometer.StartOrStopKit(0), CGS1160B::kFailed);
        EXPECT_EQ(spectrometer.InitCalibrator(e_CALIBRATOR_GS1160B, e_MODE_DEFAULT, nullptr, {}), CGS1160B::kFailed);
    }
    // The instrument is there now but no spectrometer is attached, so it is the device count that
    // fails.
    platform::kits::ScopedKitInstrument installed{std::make_shared<SteppingInstrument>()};
    platform::kits::script().setNumber("GS1160B.attached", 0);
    CGS1160B spectrometer;
    // Initialised without an earlier StartOrStopKit(0) on this object. The script is shared with
    // the block above, so the five counts also show that the first attempt never got as far as
    // counting.
    EXPECT_EQ(spectrometer.InitCalibrator(e_CALIBRATOR_GS1160B, e_MODE_DEFAULT, nullptr, {}), CGS1160B::kFailed);
    EXPECT_EQ(platform::kits::script().countOf("mk_GetDeviceCnt"), 5u) << "five tries";
    EXPECT_EQ(spectrometer.IsActive(), CGS1160B::kFailed);
    spectrometer.StartOrStopKit(1);
}

TEST(GS1160BThroughTheManager, ThePanelFrequencyIsMeasuredAndReadingsReachTheApplication) {
    platform::ScopedTimeScale noWaiting{0.0};
    platform::kits::ScopedKitScript freshScript;
    auto instrument = std::make_shared<SteppingInstrument>();
    platform::kits::ScopedKitInstrument installed{instrument};
    int context = 0;
    CColorimeterDeviceManager manager;
    // The spectrometer kit is started through the manager before the manager itself is
    // initialised, and the answer is the device class's code, not a manager code.
    ASSERT_EQ(manager.InitializeSpectrometerSDK(0), CGS1160B::kSuccess);
    ASSERT_EQ(manager.InitializeDeviceManager(&context), metrova::kManagerSuccess);
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_GS1160B, e_MODE_DEFAULT, 0, {}), metrova::kManagerSuccess);
    // Has to come before the reading, which the device refuses while the frequency is unknown.
    // Success has its own code here, kManagerFlickerMeasured.
    EXPECT_EQ(manager.MeasurePanelFreq(), metrova::kManagerFlickerMeasured);
    CalibratorOutputInformation output;
    // The device's kReadingComplete reaches the application as the manager's ordinary success
    // code.
    EXPECT_EQ(manager.ReadCalibratorValue(output), metrova::kManagerSuccess);
    EXPECT_NEAR(output.Y, SteppingInstrument::readingNumber(1).Y, 1e-4);
    EXPECT_EQ(manager.CalibrateCalibrator(), metrova::kManagerSuccess);
    EXPECT_EQ(manager.CalibrateCalibrator(), metrova::kManagerSuccess) << "a repeated dark calibration";
    EXPECT_EQ(manager.UnInitializeDeviceManager(), metrova::kManagerSuccess);
    manager.InitializeSpectrometerSDK(1);
}

}  // namespace
