/*
 * Runs the engine's 3D LUT calibration against a simulated panel and checks both the words the
 * monitor receives and the colours measured afterwards. Opening the panel switches the other
 * corrections off and fixes the brightness that the calibration and the expected colours share.
 * The transfer log then supplies the LUT, and the instrument's counter tells how many readings a
 * step took. Engine settings are globals that outlive a lab, so opening a panel sets the ones
 * these tests rely on. Tests that compare LUTs word for word open the panel without noise and
 * close one lab before opening the next.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../LabFixture.h"
#include "color/ColorDifferences.h"
#include "color/LabConversions.h"
#include "color/ToneCurveTables.h"
#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "lut3d/InterpolatedData.h"
#include "lut3d/Lut3DCalibration.h"
#include "lut3d/MStarDeltaLut.h"
#include "lut3d/Lut3DTargetCurve.h"
#include "monitor/BrightnessAndGains.h"
#include "monitor/ColorEngine.h"
#include "monitor/MonitorInterface.h"

// The 3D LUT calibration of the strongly distorted lab panel (scaler 6: wide
// gamut, bluish white, a different tone curve per channel, crosstalk), judged
// by what the lab's instrument measures on a 9 × 9 × 9 grid of test colours.
namespace {

using namespace tintor;

constexpr std::uint8_t k3DLutRegister = 0xEC;
// 17 levels per axis and three words per node make 14739 words, or 29478 bytes. That size is how
// the tests recognise a LUT block in the transfer log.
constexpr std::size_t kLutWords = 17 * 17 * 17 * 3;
constexpr std::int32_t kFast = 1;
constexpr std::int32_t kAccurate = 2;
constexpr double kTargetGamma = 2.2;
constexpr double kTargetTemperature = 6500.0;

// IEC 61966-2-1: XYZ of full red, green and blue for a D65 white of Y = 1.
constexpr double kSrgbToXyz[3][3] = {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};

struct GridErrors {
    double meanDeltaE94 = 0.0;
    double meanDeltaE2000 = 0.0;
    double maxDeltaE2000 = 0.0;
};

class Lut3DCalibrationOnTheLab : public LabFixture {
protected:
    // Without noise the same steps give the same readings, which the tests that compare two runs
    // word for word depend on.
    void openDistortedPanel(bool noisy = true) {
        const auto load = lab::loadLabDescription(lab::labDataFolder() / "distorted-panel-6.json");
        ASSERT_TRUE(load) << load.error;
        lab::LabDescription description = *load.description;
        description.timeScale = 0.0;
        if (!noisy) description.instrument.relativeNoise = description.instrument.absoluteNoise = 0.0;
        openLab(description);
        // This call reports success with a non-zero value, while the calls after it report success
        // with 0.
        ASSERT_NE(Kest_VEDU_GetMonitorScalerModel(), 0);
        ASSERT_EQ(Kest_VEDU_Initialize(), 0);
        // These globals keep the values of an earlier test or run, so they are set for each panel.
        m_bFineMeasure = false;
        g_bCheckMaxBrightness = g_bCheckMinBrightness = g_bSteadyBrightness = false;
        // The colour matrix, gamma and 3D LUT are switched off before the white is measured, so
        // that brightness comes from the uncorrected panel.
        ASSERT_EQ(Kest_VEDU_ColorMatrixDisable(), 0);
        ASSERT_EQ(Kest_VEDU_GammaDisableAll(), 0);
        ASSERT_EQ(Kest_VEDU_3DLUTDisable(), 0);
        // A white the panel can show at D65 with room to spare.
        brightness = 0.75 * measure(255, 255, 255).Y;
    }

    // Sends the code as a host patch and reads it directly, past the engine's callbacks. A failed
    // reading is recorded as a failure and returned as a default Xyz.
    lab::Xyz measure(int red, int green, int blue) {
        application->monitor().setHostPatch({red, green, blue});
        const std::optional<lab::Xyz> reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        return reading.value_or(lab::Xyz{});
    }

    // No manual white point unless whiteX and whiteY are given.
    std::int32_t calibrate(std::int32_t option, double gamma = kTargetGamma, double whiteX = -1.0,
                           double whiteY = -1.0) {
        const stColorSpace srgb{1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        // Uses the brightness member, so a panel must have been opened first. Returns the engine's
        // result: 0 on success, a negative code on failure.
        return Kest_VEDU_3DLUT_Calibration(option, 1, kTargetTemperature, whiteX, whiteY, gamma, brightness, 0.0,
                                           100.0F, stAPIColorPatchType{}, srgb);
    }

    // The target of a code: sRGB primaries, D65 at the brightness, gamma 2.2.
    _sMCColorXYZ targetOf(int red, int green, int blue) const {
        // Code 128 becomes (128 / 255)^2.2 = 0.2195 of full drive.
        const double linear[3] = {std::pow(red / 255.0, kTargetGamma), std::pow(green / 255.0, kTargetGamma),
                                  std::pow(blue / 255.0, kTargetGamma)};
        double xyz[3] = {};
        for (int row = 0; row < 3; ++row) {
            // The middle row of the matrix sums to 1, so a grey of code 128 gets Y = 0.2195 times
            // the brightness, and full white gets the brightness itself.
            for (int c = 0; c < 3; ++c) xyz[row] += brightness * kSrgbToXyz[row][c] * linear[c];
        }
        return {xyz[0], xyz[1], xyz[2], 0.0, 0.0};
    }

    // The instrument's readings of the 9³ test colours against their targets.
    GridErrors gridErrors() {
        // Steps of 32, except that the last level is 255, the highest code, instead of 256.
        const int levels[] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
        // Measured and wanted colours are both converted with the target's white. A panel white of
        // the wrong tint or luminance therefore counts as an error instead of being adapted away.
        const _sMCColorXYZ white = targetOf(255, 255, 255);
        GridErrors errors;
        int count = 0;
        for (int r : levels) {
            for (int g : levels) {
                for (int b : levels) {
                    const lab::Xyz read = measure(r, g, b);
                    ColorTriple measuredLab, targetLab;
                    XYZ2Lab(measuredLab, {read.X, read.Y, read.Z, 0.0, 0.0}, white);
                    XYZ2Lab(targetLab, targetOf(r, g, b), white);
                    errors.meanDeltaE94 += CalculateDeltaE94(measuredLab, targetLab);
                    const double deltaE2000 = CalculateDeltaE2000(measuredLab, targetLab);
                    errors.meanDeltaE2000 += deltaE2000;
                    errors.maxDeltaE2000 = std::max(errors.maxDeltaE2000, deltaE2000);
                    ++count;
                }
            }
        }
        // The means were summed over 9 × 9 × 9 = 729 colours; the maximum is already final.
        errors.meanDeltaE94 /= count;
        errors.meanDeltaE2000 /= count;
        return errors;
    }

    // The words of the last 3D LUT block the monitor received.
    std::vector<std::uint16_t> lastLutWords() const {
        // Each matching block overwrites the one before, so the last one remains. The result is
        // empty when no block was sent, which is why callers check its size before trusting a
        // comparison.
        std::vector<std::uint16_t> words;
        for (const lab::TransferRecord& transfer : application->monitor().transferLog()) {
            if (transfer.bytes.size() == 2 * kLutWords) {
                words.resize(kLutWords);
                std::memcpy(words.data(), transfer.bytes.data(), transfer.bytes.size());
            }
        }
        return words;
    }

    // Counts blocks by the same size rule as lastLutWords, so tests can tell a single write from
    // none or several.
    int lutBlocks() const {
        const auto log = application->monitor().transferLog();
        return int(std::count_if(log.begin(), log.end(),
                                 [](const lab::TransferRecord& t) { return t.bytes.size() == 2 * kLutWords; }));
    }

    // The count includes readings taken while opening the panel and by gridErrors, so tests
    // compare it before and after a step.
    int readings() const { return application->instrument().measurementCount(); }

    static void report(const char* what, const GridErrors& errors, int readingCount) {
        std::printf("[ 3D LUT   ] %-12s mean dE94 %6.3f  dE2000 mean %6.3f max %6.3f  readings %d\n", what,
                    errors.meanDeltaE94, errors.meanDeltaE2000, errors.maxDeltaE2000, readingCount);
    }

    void failReadingsFrom(int n);

    // Lets one test use several labs in a row. Some loops call it before they have opened a panel,
    // so it has to work in that state too.
    void closeLab() {
        TearDown();
        wrapper = nullptr;
        application.reset();
    }

    // Set by openDistortedPanel to three quarters of the panel's white. A test that calibrates to
    // another luminance overwrites it, so that targetOf follows.
    double brightness = 0.0;
    // Static, like labMeasure, because the replacement callback is a lambda without captures. It
    // holds an absolute reading number, not a distance from now.
    static inline int failingAt = 0;
    static inline PFN_MCC_MEASURE labMeasure = nullptr;
};

TEST_F(Lut3DCalibrationOnTheLab, FastModeTakesTheModelReadingsAndWritesTheWholeLut) {
    openDistortedPanel();
    // Opening the panel has already taken a reading, so only the difference belongs to the
    // calibration.
    const int before = readings();
    ASSERT_EQ(calibrate(kFast), 0);
    EXPECT_EQ(readings() - before, 24) << "21 greys and 3 primaries; sRGB measures no primaries";
    EXPECT_EQ(lutBlocks(), 1);
    const std::vector<std::uint16_t> words = lastLutWords();
    ASSERT_EQ(words.size(), kLutWords);
    // The expected checksum is the XOR of all LUT words. It must be the value of the very last
    // register write, so nothing may be written after it.
    std::uint16_t checksum = 0;
    for (const std::uint16_t word : words) checksum ^= word;
    const auto writes = application->monitor().writeLog();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().opcode, k3DLutRegister);
    EXPECT_EQ(writes.back().value, checksum);
    EXPECT_TRUE(application->monitor().transferFaults().empty());
    // A zero word means no change from the node's input, so a LUT of zeros alone would correct
    // nothing.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](std::uint16_t w) { return w != 0; }));
    // A word uses its low ten bits only: nine for the size of the change and 0x200 for its sign.
    EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](std::uint16_t w) { return (w & 0xFC00) != 0; }));
}

TEST_F(Lut3DCalibrationOnTheLab, EachModeBringsTheMeasuredColoursCloserToTheTarget) {
    openDistortedPanel();
    const GridErrors uncalibrated = gridErrors();
    report("uncalibrated", uncalibrated, 0);

    int start = readings();
    ASSERT_EQ(calibrate(kFast), 0);
    const int fastReadings = readings() - start;
    // Enabled with the option it was made for, so that the grid is measured through the new LUT.
    ASSERT_EQ(Kest_VEDU_3DLUTEnable(kFast), 0);
    const GridErrors fast = gridErrors();
    report("fast", fast, fastReadings);

    // The accurate run uses the same lab, so the fast LUT is switched off and the gains are set to
    // 50 before it starts. Otherwise it would begin from the state the fast run left.
    ASSERT_EQ(Kest_VEDU_3DLUTDisable(), 0);
    Kest_VEDU_SetRedGain(50);
    Kest_VEDU_SetGreenGain(50);
    Kest_VEDU_SetBlueGain(50);
    start = readings();
    ASSERT_EQ(calibrate(kAccurate), 0);
    const int accurateReadings = readings() - start;
    ASSERT_EQ(Kest_VEDU_3DLUTEnable(kAccurate), 0);
    const GridErrors accurate = gridErrors();
    report("accurate", accurate, accurateReadings);

    // Only the means of dE94 are compared; the maxima are printed but not asserted.
    EXPECT_LT(fast.meanDeltaE94, uncalibrated.meanDeltaE94);
    EXPECT_LT(accurate.meanDeltaE94, fast.meanDeltaE94) << "the measured correction improves on the model";
    EXPECT_GT(accurateReadings, fastReadings);
}

TEST_F(Lut3DCalibrationOnTheLab, ACalibrationRunWritesTheLutInItsStage) {
    openDistortedPanel();
    AlgorithmInput input = labCalibrationTarget();
    input.i3DLUTSupported = 1;
    input.e3DLUTOption = kFast;
    // The run aims at its own luminance, so the expected colours must too. Set before the first
    // grid, it makes both grids comparable.
    brightness = input.iTargetBrightness;
    const GridErrors uncalibrated = gridErrors();

    runCalibration(input);

    const std::vector<int> statuses = application->statuses();
    // The stage's end mark may stand anywhere in the list, but success has to be the last status.
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), MCC_STAGE_3DLUT_DONE), statuses.end());
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), MCC_CALIBRATION_SUCCEEDED);
    EXPECT_EQ(lutBlocks(), 1);
    const GridErrors calibrated = gridErrors();
    report("run, fast", calibrated, 0);
    // The run must at least halve the mean error: from 8, for example, it has to fall below 4.
    EXPECT_LT(calibrated.meanDeltaE94, uncalibrated.meanDeltaE94 / 2.0);
}

// The brightness range checks in force at each reading the stage's fine
// white-point search takes (after the LUT was written, before the stage's end
// mark); the search itself lets the luminance move between its steps.
struct FineSearchChecks {
    // Static members, because the engine calls recordAndMeasure through a plain function pointer.
    // The test sets the predicate and the original callback before it installs the function.
    static inline std::function<bool()> inFineSearch;
    static inline int (*measure)(void*, CalibratorOutputInformation*) = nullptr;
    static inline std::vector<std::array<bool, 2>> seen;

    // Notes the flags before passing the reading on, so they are the ones in force when the engine
    // asked for it.
    static int recordAndMeasure(void* context, CalibratorOutputInformation* reading) {
        if (inFineSearch()) seen.push_back({g_bCheckMaxBrightness, g_bCheckMinBrightness});
        return measure(context, reading);
    }
};

TEST_F(Lut3DCalibrationOnTheLab, TheStagesFineSearchMeasuresWithTheBrightnessRangeChecked) {
    openDistortedPanel();
    AlgorithmInput input = labCalibrationTarget();
    input.i3DLUTSupported = 1;
    input.e3DLUTOption = kFast;
    S_MCC_CALLBACKS* table = tintor::frame::sharedCallbackTable();
    FineSearchChecks::inFineSearch = [this] {
        // The search is recognised by two facts together: the last status is still the stage's
        // start mark, and a LUT block has already reached the monitor.
        const std::vector<int> statuses = application->statuses();
        return !statuses.empty() && statuses.back() == MCC_STAGE_3DLUT_STARTED && lutBlocks() > 0;
    };
    // The original callback is saved before it is replaced, since the recorder forwards to it.
    FineSearchChecks::measure = table->pfnMeasureDisplayPatch;
    FineSearchChecks::seen.clear();
    table->pfnMeasureDisplayPatch = &FineSearchChecks::recordAndMeasure;

    runCalibration(input);

    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(FineSearchChecks::seen.empty()) << "the fine search measured";
    for (const auto& checks : FineSearchChecks::seen) EXPECT_EQ(checks, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(application->statuses().back(), MCC_CALIBRATION_SUCCEEDED);
    EXPECT_FALSE(g_bCheckMaxBrightness || g_bCheckMinBrightness || g_bSteadyBrightness) << "cleared after it";
}

TEST_F(Lut3DCalibrationOnTheLab, TheDicomCurveIsBuiltForTheCalibrationNotTakenFromBefore) {
    std::vector<std::uint16_t> words[2];
    // Both passes are alike except for the stale contents of the table, 0.0 and then 0.5. Equal
    // LUTs show that the contents had no influence.
    for (int i = 0; i < 2; ++i) {
        closeLab();
        openDistortedPanel(false);
        g_b_DICOM_Bright_Max = brightness;
        g_b_DICOM_Bright_Min = 0.3;
        DICOM_Out_Gamma.fill(i == 0 ? 0.0 : 0.5);  // what an earlier run may have left
        // With a manual white point no white-point routine prepares the table on the way.
        ASSERT_EQ(calibrate(kFast, 3.0, 0.3127, 0.329), 0);
        words[i] = lastLutWords();
    }
    // Two empty vectors would compare equal, so the size is checked first.
    ASSERT_EQ(words[0].size(), kLutWords);
    EXPECT_EQ(words[0], words[1]);
}

TEST_F(Lut3DCalibrationOnTheLab, AnHdrTargetConvertsThroughThePreparedHdrCurve) {
    openDistortedPanel(false);
    // Clears what another test may have prepared, so that the first call really finds no curve.
    HDR_Out_Gamma.fill(0.0);
    const int before = readings();
    // The gamma argument acts as a code here, not as an exponent: 100.0 uses the prepared HDR
    // curve and 3.2 the HLG curve. The call is refused before any reading or LUT transfer.
    EXPECT_EQ(calibrate(kFast, 100.0), -72) << "no HDR curve prepared";
    EXPECT_EQ(readings(), before);
    EXPECT_EQ(lutBlocks(), 0);

    // Prepared for the same brightness that calibrate passes on, after which the identical call
    // succeeds.
    ASSERT_TRUE(prepareHdrTargetCurve(2, brightness, 100.0F));
    ASSERT_EQ(calibrate(kFast, 100.0), 0);
    const std::vector<std::uint16_t> hdr = lastLutWords();

    closeLab();
    openDistortedPanel(false);
    ASSERT_EQ(calibrate(kFast, 3.2), 0) << "the HLG code builds the same curve";
    EXPECT_EQ(lastLutWords(), hdr);
}

// Readings fail from the n-th on (counted from 1 after the lab opened).
void Lut3DCalibrationOnTheLab::failReadingsFrom(int n) {
    // With 1 reading taken so far, n = 21 gives 22, so the next 20 readings succeed and the 21st
    // fails.
    failingAt = readings() + n;
    // Use once per lab: a second call on the same wrapper would save the replacement itself, which
    // would then call itself without end.
    labMeasure = wrapper->pfnMeasureDisplayPatch;
    wrapper->pfnMeasureDisplayPatch = [](void* context, CalibratorOutputInformation* reading) {
        auto& app = *static_cast<lab::LabApplication*>(context);
        // Evaluated anew at every reading; the count plus one is the number of the reading about
        // to be taken. The instrument stays in its last state, so tests switch the failure off
        // themselves.
        app.instrument().setFailing(app.instrument().measurementCount() + 1 >= failingAt);
        return labMeasure(context, reading);
    };
    // Passes the application as the context that the callback casts back.
    ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
}

TEST_F(Lut3DCalibrationOnTheLab, AFailedReadingOfTheModelStageWritesNothing) {
    // Both options start with the same model readings, so both must stop in the same way.
    for (const std::int32_t option : {kFast, kAccurate}) {
        SCOPED_TRACE(option);
        closeLab();
        openDistortedPanel(false);
        ASSERT_NO_FATAL_FAILURE(failReadingsFrom(21));  // the black grey
        // Calls the MStar routine directly. Its -71 for a failed reading differs from the -72 with
        // which other tests see a calibration refused.
        EXPECT_EQ(Kest_VEDU_3DLUT_Calibration_MStar(option, 1, kTargetTemperature, -1.0, -1.0, kTargetGamma,
                                                    brightness, 0.0, 100.0F, stAPIColorPatchType{},
                                                    stColorSpace{1, 0, 0, 0, 0, 0, 0}),
                  -71);
        EXPECT_EQ(lutBlocks(), 0);
        application->instrument().setFailing(false);
    }
}

// The model's LUT as the accurate stage leaves it when it measures nothing:
// every node filled from the 9-level grid.
std::vector<std::uint16_t> interpolatedOnTheNineLevelGrid(const std::vector<std::uint16_t>& words) {
    // Words in transfer order: blue outermost, red innermost; red, green, blue per node.
    Lut3DNodeCodes codes;
    // Turns a word back into an output code. For input 128, 0x20A holds 10, halved to 5, with the
    // sign bit set, giving 123; 0x00A gives 133.
    const auto decoded = [](std::uint16_t word, int input) {
        const int magnitude = (word & 0x1FF) / 2;
        return input + ((word & 0x200) != 0 ? -magnitude : magnitude);
    };
    for (int b = 0; b < lut3d::kLevels; ++b)
        for (int g = 0; g < lut3d::kLevels; ++g)
            for (int r = 0; r < lut3d::kLevels; ++r) {
                // 289 is 17 × 17. Node r = 1, g = 2, b = 3 is number 1 + 34 + 867 = 902, and its
                // red word is at 2706.
                const std::size_t word = 3 * std::size_t(r + 17 * g + 289 * b);
                codes[lut3d::nodeIndex(r, g, b)] = {decoded(words[word], lut3d::levelCode(r)),
                                                    decoded(words[word + 1], lut3d::levelCode(g)),
                                                    decoded(words[word + 2], lut3d::levelCode(b))};
            }
    // A spacing of 32 codes keeps the nine-level grid and recomputes the nodes between. The result
    // can therefore differ from the fast LUT, which is why that LUT is not compared directly.
    EXPECT_TRUE(interpolateNodeCodes(codes, INTERPOLATE_TRILINEAR, 32));
    std::vector<std::uint16_t> result(words.size());
    for (int b = 0; b < lut3d::kLevels; ++b)
        for (int g = 0; g < lut3d::kLevels; ++g)
            for (int r = 0; r < lut3d::kLevels; ++r) {
                const std::size_t word = 3 * std::size_t(r + 17 * g + 289 * b);
                const _SMCColorRGB& out = codes[lut3d::nodeIndex(r, g, b)];
                // Each word is again a difference from the node's own input, in the order in which
                // the words were read above.
                result[word] = convertDeltaRGBMStar(out.iRed - lut3d::levelCode(r));
                result[word + 1] = convertDeltaRGBMStar(out.iGreen - lut3d::levelCode(g));
                result[word + 2] = convertDeltaRGBMStar(out.iBlue - lut3d::levelCode(b));
            }
    return result;
}

// The accurate stage corrects what it can measure; with the instrument gone
// in its fine search, every node keeps the model's code and the LUT filled
// from its grid is written.
TEST_F(Lut3DCalibrationOnTheLab, FailedReadingsOfTheAccurateStageLeaveTheModelsLut) {
    // The fast LUT serves as the model. Without noise, the second lab's 24 model readings repeat
    // these exactly.
    openDistortedPanel(false);
    ASSERT_EQ(calibrate(kFast), 0);
    const std::vector<std::uint16_t> fast = lastLutWords();
    ASSERT_EQ(fast.size(), kLutWords);
    const std::vector<std::uint16_t> model = interpolatedOnTheNineLevelGrid(fast);

    closeLab();
    openDistortedPanel(false);
    // The 24 model readings and 15 more succeed; everything from the 40th on fails. The failure
    // thus falls after the model is complete.
    ASSERT_NO_FATAL_FAILURE(failReadingsFrom(24 + 16));
    // Lost readings in the correction are not an error for the caller: the result is still 0 and
    // one LUT is written.
    EXPECT_EQ(calibrate(kAccurate), 0);
    EXPECT_EQ(lutBlocks(), 1);
    EXPECT_EQ(lastLutWords(), model);
    EXPECT_GT(readings(), 24 + 16) << "the correction still tried its nodes";
    application->instrument().setFailing(false);
}

TEST_F(Lut3DCalibrationOnTheLab, ScalersWithoutTheMStarDriverShowNothing) {
    openDistortedPanel(false);
    // The scaler type is a global of the engine, so it is kept here and put back before the lab is
    // torn down.
    const std::int32_t scaler = m_stMonitorInterface.nScalerType;
    struct Case {
        std::int32_t scaler;
        std::int32_t result;
    };
    // Four of these types return 0 and two return -72, yet none may take a reading or send a LUT.
    for (const Case& c : {Case{9, 0}, Case{13, 0}, Case{18, 0}, Case{19, 0}, Case{4, -72}, Case{22, -72}}) {
        m_stMonitorInterface.nScalerType = c.scaler;
        const int before = readings();
        EXPECT_EQ(calibrate(kFast), c.result) << c.scaler;
        EXPECT_EQ(readings(), before);
    }
    m_stMonitorInterface.nScalerType = scaler;
    EXPECT_EQ(lutBlocks(), 0);
}

}  // namespace
