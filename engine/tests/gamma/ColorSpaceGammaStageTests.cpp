/*
 * Runs the whole colour-space gamma stage against a simulated monitor and checks the LUT blocks it
 * transfers. The stage shows a patch, measure() turns the latest patch into XYZ through the panel
 * model, and the tests put the transferred entries back through the same power law to see what
 * light they would give. Since that law is known exactly, expected exponents and white points can
 * be computed. The native curves and DICOM limits are globals, so they have to be set or emptied
 * before a stage that depends on them.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "HlgDisplayShare.h"
#include "LutWritingMonitor.h"
#include "color/NativeGammaLuts.h"
#include "color/TargetToneCurves.h"
#include "frame/RunGlobals.h"
#include "tone/GammaCalibration.h"

// The colour-space gamma stage on a scripted monitor whose instrument reads a
// panel model: BT.709 primaries, a power law of 2.4 per channel, no black.
namespace {

using namespace tintor;

constexpr double kPanelGamma = 2.4;

// XYZ of full red, green and blue; together 150 cd/m² of D65 unless scaled.
constexpr std::array<std::array<double, 3>, 3> kPrimaries = {{{61.86, 31.89, 2.895},
                                                              {53.64, 107.28, 17.88},
                                                              {27.075, 10.83, 142.575}}};

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
    double luminance = 0.0;
};

class ColorSpaceStage : public LutWritingTest {
protected:
    // The native curves outlive a test, so they are emptied here for the tests that expect them to
    // stay empty.
    void SetUp() override {
        LutWritingTest::SetUp();
        resetNativeGammaLuts();
    }

    // The panel's light for drive levels 0..1 per channel.
    std::array<double, 3> light(double red, double green, double blue) const {
        const double drive[3] = {std::pow(red, kPanelGamma), std::pow(green, kPanelGamma),
                                 std::pow(blue, kPanelGamma)};
        // The channels simply add up: full drive on all three gives Y = 31.89 + 107.28 + 10.83 =
        // 150, and zero drive gives exactly 0.
        std::array<double, 3> xyz{};
        for (int channel = 0; channel < 3; ++channel) {
            for (int component = 0; component < 3; ++component) {
                xyz[component] += channelScale[channel] * kPrimaries[channel][component] * drive[channel];
            }
        }
        return xyz;
    }

    // Plays the instrument. From reading number failingReading on, every call fails, so a retry of
    // the failed patch fails as well. A flat panel answers full white whatever the patch.
    int measure(CalibratorOutputInformation* record) override {
        if (++readings >= failingReading) return 1;
        const auto& patch = monitor.hostPatches.back();
        const auto xyz = flatPanel ? light(1.0, 1.0, 1.0)
                                   : light(patch[0] / 255.0, patch[1] / 255.0, patch[2] / 255.0);
        record->X = xyz[0];
        record->Y = xyz[1];
        record->Z = xyz[2];
        return 0;
    }

    void setExtendedId(std::uint16_t extendedId) {
        // The value is 0x8500. A test gets back to a monitor without an extended id by erasing
        // register 0xEF.
        monitor.registers[0xEF] = static_cast<std::uint16_t>(0x8000 | (5 << 8));
        monitor.registers[0xA1] = extendedId;
    }

    struct Run {
        double gamma = 2.2;
        bool keepPanelColorSpace = true;
        bool measureNativeLut = false;
        double whiteLuminance = 150.0;
        float systemGamma = 0.0F;
    };
    std::int32_t runStage(std::int32_t scaler, Run run) {
        // An unknown scaler type is written straight into the monitor record, which lets a test
        // see how the stage itself refuses it.
        if (isKnownScalerType(scaler)) {
            detectScaler(scaler);
        } else {
            m_stMonitorInterface.nScalerType = scaler;
        }
        stColorSpace bt709;
        bt709.iColorSpace = 1;
        return Kest_VEDU_GammaCorrectionWithColorSpaceConversion(
            run.measureNativeLut, run.keepPanelColorSpace, run.gamma, 6500.0, -1.0, -1.0, run.whiteLuminance, 0.0,
            run.systemGamma, stAPIColorPatchType{}, bt709);
    }
    std::int32_t runStage(std::int32_t scaler) { return runStage(scaler, Run{}); }

    // Entry k of a channel's 256-entry table from its transferred block.
    std::vector<double> table(int channel) const {
        // A 1024-entry block holds four entries per grey, so grey k sits at 4k and grey 255 at
        // 1020. at() throws for a missing channel or a block that is too short, such as the
        // 128-entry compressed one.
        const auto& block = lutBlocks.at(static_cast<std::size_t>(channel));
        const std::size_t stride = block.size() == 1024 ? 4 : 1;
        std::vector<double> entries;
        for (std::size_t k = 0; k < 256; ++k) entries.push_back(block.at(stride * k));
        return entries;
    }

    // The exponent a LUT entry gives the panel at grey k.
    static double exponentAt(const std::vector<double>& lut, double top, int k) {
        // The panel turns LUT value v into (v/top)^2.4. Setting that equal to (k/255)^g gives g =
        // 2.4 ln(v/top) / ln(k/255). k must lie between 0 and 255, both excluded: 0 has no
        // logarithm and 255 would divide by 0.
        return kPanelGamma * std::log(lut[k] / top) / std::log(k / 255.0);
    }

    // Entries whose value is code l of 255 spread over the LUT range (rounded
    // or truncated).
    static bool isOnEightBitGrid(const std::vector<double>& lut, double top) {
        // Finds the nearest code l, spreads it again and compares. With top 16383, code 128
        // spreads to 8223.6, so 8223 and 8224 pass; 8250 is also nearest to code 128 and fails.
        return std::all_of(lut.begin(), lut.end(), [top](double value) {
            const double spread = top * std::round(value * 255.0 / top) / 255.0;
            return std::trunc(spread + 0.5) == value || std::trunc(spread) == value;
        });
    }

    static bool nativeCurvesAreEmpty() {
        for (const auto* lut : {&measuredPanelNativeGammaLUTRed, &measuredPanelNativeGammaLUTGreen,
                                &measuredPanelNativeGammaLUTBlue}) {
            for (const auto& point : *lut) {
                if (point.dCode != 0.0 || point.dResponse != 0.0) return false;
            }
        }
        return true;
    }

    // What the panel shows for grey k through the transferred tables.
    Chromaticity greyThroughLuts(int k, double top) const {
        // k must be one whose entries are not all 0, or the sum below would be 0.
        const auto xyz = light(table(0)[k] / top, table(1)[k] / top, table(2)[k] / top);
        const double sum = xyz[0] + xyz[1] + xyz[2];
        return {xyz[0] / sum, xyz[1] / sum, xyz[1]};
    }

    int readings = 0;
    int failingReading = 1 << 30;
    bool flatPanel = false;
    std::array<double, 3> channelScale{1.0, 1.0, 1.0};
};

TEST_F(ColorSpaceStage, WritesTheLutsInItsScalersFormat) {
    g_b_DICOM_Bright_Max = 150.0;
    g_b_DICOM_Bright_Min = 0.2;
    struct Case {
        std::int32_t scaler;
        double gamma;
        std::vector<std::size_t> blockSizes;
        std::optional<std::uint16_t> whiteEntry;
    };
    // The DICOM target ends at 1 - L0/L255, so its white entry drives the
    // panel's power law to that share of full white.
    ToneCurve dicom{};
    ASSERT_EQ(calculateDICOMgammaCurve(dicom, 150.0, 0.2), 0);
    // The panel needs a drive d with d^2.4 = 1 - 0.2/150 = 0.99867, so d is about 0.99944 and the
    // entry about 4093, just under the top of 4095.
    const auto dicomWhite = static_cast<std::uint16_t>(std::lround(4095.0 * std::pow(dicom[255], 1.0 / kPanelGamma)));
    ASSERT_LT(dicomWhite, 4095);
    const Case cases[] = {
        {5, 2.2, {128, 128, 128}, std::nullopt},       // compressed MStar
        {5, 3.0, {1024, 1024, 1024}, dicomWhite},       // uncompressed for DICOM
        {6, 2.2, {256, 256, 256}, 16383},               // Quarnet uncompressed
        {9, 2.2, {1091, 1091, 1091, 130}, 65535},       // default PCM post LUT first, then the pre LUT
        {19, 2.2, {32, 32, 32}, std::nullopt},          // Novatek USB samples
        {20, 2.2, {1024, 1024, 1024}, 4095},
        {21, 2.2, {1024, 1024, 1024}, 16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaler " << c.scaler << ", gamma " << c.gamma);
        startAnotherStage();
        Run run;
        run.gamma = c.gamma;
        EXPECT_EQ(runStage(c.scaler, run), 0);
        std::vector<std::size_t> sizes;
        for (const auto& block : lutBlocks) sizes.push_back(block.size());
        EXPECT_EQ(sizes, c.blockSizes);
        if (c.whiteEntry) {
            // The Realtek pre frame ends with a zero word after its last sample.
            const auto& last = lutBlocks.back();
            EXPECT_EQ(last[last.size() - (c.scaler == 9 ? 2 : 1)], *c.whiteEntry);
        }
        EXPECT_EQ(monitor.hostPatches.back(), (std::array<int, 3>{0, 0, 0})) << "ends on black";
    }

    // Cleared so that the counts belong to this stage alone. The 25 patches are 21 greys, three
    // primaries and the closing black, so scaler 7 is turned down only after the measuring, and
    // the screen still ends on black.
    lutBlocks.clear();
    monitor.hostPatches.clear();
    EXPECT_EQ(runStage(7), -14);
    EXPECT_TRUE(lutBlocks.empty());
    EXPECT_EQ(monitor.hostPatches.size(), 25u) << "the ramp, three primaries, then black";
}

// Native curves left from elsewhere never reach a stage that does not fill them.
TEST_F(ColorSpaceStage, ExponentAndNativeResponseFollowScalerAndMonitor) {
    struct Case {
        std::int32_t scaler;
        std::optional<std::uint16_t> extendedId;
        double exponent;
        bool derivesNative;
    };
    const Case cases[] = {{20, std::nullopt, 2.23, false},
                          {21, std::nullopt, 2.2, true},
                          {6, 46, 2.15, false},
                          {6, 53, 2.17, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaler " << c.scaler << ", extended id " << c.extendedId.value_or(0));
        startAnotherStage();
        monitor.registers.erase(0xEF);
        if (c.extendedId) setExtendedId(*c.extendedId);
        // 0.5 is a marker. A stage that derives the native response overwrites it, at grey 128
        // with a value near (128/255)^2.4 = 0.19; one that does not must leave it in place and
        // keep it out of its LUTs.
        for (auto* lut : {&measuredPanelNativeGammaLUTRed, &measuredPanelNativeGammaLUTGreen,
                          &measuredPanelNativeGammaLUTBlue}) {
            lut->fill({0.5, 0.5});
        }

        ASSERT_EQ(runStage(c.scaler), 0);

        const double top = c.scaler == 20 ? 4095.0 : 16383.0;
        const auto red = table(0);
        EXPECT_EQ(isOnEightBitGrid(red, top), c.derivesNative);
        // Rounding to 8-bit codes costs accuracy, so the derived cases get the wider tolerance: at
        // grey 192, half a code alone moves the exponent by about 0.02.
        for (const int k : {64, 128, 192}) EXPECT_NEAR(exponentAt(red, top, k), c.exponent, c.derivesNative ? 0.05 : 0.01) << k;
        EXPECT_EQ(table(1), red) << "a neutral panel keeps its greys";
        EXPECT_EQ(measuredPanelNativeGammaLUTGreen[128].dResponse == 0.5, !c.derivesNative);
    }
}

// With the native response measured (white, then greys 0 to 55), each entry is
// an 8-bit code spread over the LUT's range.
TEST_F(ColorSpaceStage, MeasuredNativeResponseGivesEightBitCodes) {
    Run run;
    run.measureNativeLut = true;
    ASSERT_EQ(runStage(kScalerMStar21, run), 0);
    // 24 is 21 greys and 3 primaries, and 57 is white plus the 56 greys from 0 to 55.
    EXPECT_EQ(monitor.hostPatches.size(), 24u + 57u + 1u) << "ramp and primaries, native greys, closing black";
    const auto red = table(0);
    EXPECT_TRUE(isOnEightBitGrid(red, 16383.0));
    for (const int k : {64, 128, 192}) EXPECT_NEAR(exponentAt(red, 16383.0, k), 2.2, 0.05) << k;
    EXPECT_DOUBLE_EQ(measuredPanelNativeGammaLUTGreen[40].dResponse, std::pow(40.0 / 255.0, kPanelGamma));
}

TEST_F(ColorSpaceStage, CurveTargetsNeverDeriveTheNativeResponse) {
    g_b_DICOM_Bright_Max = 150.0;
    g_b_DICOM_Bright_Min = 0.2;
    for (const double gamma : {3.0, 3.2, 3.3, 3.4}) {
        SCOPED_TRACE(gamma);
        startAnotherStage();
        Run run;
        run.gamma = gamma;
        run.whiteLuminance = 1000.0;
        // 100 is not used as an exponent: it makes the stage take the system gamma from the white
        // luminance.
        run.systemGamma = 100.0F;
        ASSERT_EQ(runStage(kScalerMStar21, run), 0);
        EXPECT_TRUE(nativeCurvesAreEmpty());
        if (gamma == 3.2) {
            // System gamma 1.2 for a 1000 cd/m² white.
            for (const int k : {32, 100, 160, 220}) {
                EXPECT_NEAR(std::pow(table(0)[k] / 16383.0, kPanelGamma), hlgDisplayShare(4.0 * k / 1023.0, 1.2),
                            2e-4) << k;
            }
        }
    }
}

TEST_F(ColorSpaceStage, ATargetCurveWithoutItsLuminanceEndsTheStageBeforeAnyPatch) {
    Run run;
    run.gamma = 3.4;
    run.whiteLuminance = 0.0;
    EXPECT_EQ(runStage(kScalerMStar21, run), -14);
    EXPECT_TRUE(monitor.hostPatches.empty());
}

TEST_F(ColorSpaceStage, FailedOrUnusableReadingsEndTheStageWithoutWriting) {
    struct Case {
        const char* name;
        int failingReading;
        bool measureNative;
        bool flat;
    };
    // Readings 1 to 21 are the greys, 22 to 24 the primaries, 25 the native white and 26 the first
    // native grey, where the third case fails. The flat panel reads the same for each grey, so the
    // ramp has no slope to take a gamma from.
    for (const Case c : {Case{"first grey", 1, false, false}, Case{"red primary", 22, false, false},
                         Case{"native response", 26, true, false}, Case{"ramp without a gamma", 1 << 30, false, true}}) {
        SCOPED_TRACE(c.name);
        lutBlocks.clear();
        readings = 0;
        failingReading = c.failingReading;
        flatPanel = c.flat;
        Run run;
        run.measureNativeLut = c.measureNative;
        EXPECT_EQ(runStage(kScalerMStar21, run), -71);
        EXPECT_TRUE(lutBlocks.empty());
    }
}

TEST_F(ColorSpaceStage, TransferStatusPoll) {
    struct Case {
        const char* name;
        unsigned short status;
        bool failRead;
        std::int32_t result;
        int reads;
    };
    // Status 2 ends the poll at once. With 0 or 1 the poll goes on until 101 reads have been made
    // and then gives -12, while a read that keeps failing gives -2.
    for (const Case c : {Case{"applied", 2, false, 0, 1}, Case{"error answer", 1, false, -12, 101},
                         Case{"never applied", 0, false, -12, 101}, Case{"failed read", 2, true, -2, 1}}) {
        SCOPED_TRACE(c.name);
        startAnotherStage();
        verificationStatus = c.status;
        failVerificationReads = c.failRead;
        EXPECT_EQ(runStage(kScalerMStar20), c.result);
        EXPECT_EQ(verificationReads, c.failRead ? 3 : c.reads) << "a failed read is tried three times";
    }
}

// A bluish panel brought to a D65 target on scaler 20 (power law 2.23, codes
// not rounded to 8 bits): every grey shows the target white at the target
// curve's share of the target luminance.
TEST_F(ColorSpaceStage, TargetColorSpaceBringsGreysToTheTargetWhite) {
    // The target of 120 is 0.8 of the neutral white's 150. Red at 0.85 and blue at 1.25 of neutral
    // then need 0.8/0.85 = 0.94 and 0.8/1.25 = 0.64 of their full light, and green needs 0.8. All
    // are below 1, so the target white is within reach.
    channelScale = {0.85, 1.0, 1.25};
    Run run;
    run.keepPanelColorSpace = false;
    run.whiteLuminance = 120.0;
    ASSERT_EQ(runStage(kScalerMStar20, run), 0);
    for (const int k : {32, 64, 128, 192, 255}) {
        SCOPED_TRACE(k);
        const Chromaticity grey = greyThroughLuts(k, 4095.0);
        EXPECT_NEAR(grey.x, 0.3127, 0.001);
        EXPECT_NEAR(grey.y, 0.3290, 0.001);
        EXPECT_NEAR(grey.luminance / 120.0, std::pow(k / 255.0, 2.23), 0.002);
    }
}

}  // namespace
