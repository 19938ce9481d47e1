/*
 * Runs the gamma correction stage against a simulated panel and judges it by its return code, the
 * patches it draws, its status reads and the LUT blocks it writes. Each reading is computed from
 * the patch drawn last, so the stage must draw before it measures. Patches pile up in the monitor,
 * which is why tests that run the stage repeatedly clear them before counting. One test skips the
 * stage and fills the channel tables directly from made-up readings.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "LutWritingMonitor.h"
#include "frame/RunGlobals.h"
#include "tone/GammaCalibration.h"
#include "tone/GammaGrayLadder.h"
#include "color/ToneCurveTables.h"

namespace {

using namespace tintor;

// The scripted monitor with a grey-ladder panel behind its instrument.
class GammaStage : public LutWritingTest {
protected:
    // Turns the last drawn patch into linear light per channel, then into XYZ through the BT.709
    // matrix. White reads Y = 1.5 * 100 + 0.3 = 150.3.
    int measure(CalibratorOutputInformation* record) override {
        if (failMeasurements) return 1;
        const auto& patch = monitor.hostPatches.back();
        const double r = std::pow(patch[0] / 255.0, 2.4);
        const double g = std::pow(patch[1] / 255.0, 2.4);
        const double b = std::pow(patch[2] / 255.0, blueGamma);
        // The black light has the same X:Y:Z ratio as white (0.9505 : 1 : 1.089), so with equal
        // channel powers every grey is neutral.
        const double black = 0.3;
        record->X = 1.5 * (41.24 * r + 35.76 * g + 18.05 * b) + black * 0.9505;
        record->Y = 1.5 * (21.26 * r + 71.52 * g + 7.22 * b) + black;
        record->Z = 1.5 * (1.93 * r + 11.92 * g + 95.05 * b) + black * 1.089;
        return 0;
    }

    std::int32_t runStage(std::int32_t scaler, double gamma = 2.2) {
        if (isKnownScalerType(scaler)) {
            detectScaler(scaler);
        } else {
            m_stMonitorInterface.nScalerType = scaler;
        }
        return Kest_VEDU_GammaCorrection(gamma, 6500.0, stAPIColorPatchType{}, stColorSpace{});
    }

    // Expected draw order: white, falling greys, black. Multiplying before the integer division
    // matters: for 60 entries, i = 58 gives 14790 / 59 = 250 and i = 1 gives 4.
    static std::vector<int> ladderCodes(int count) {
        std::vector<int> codes{255};
        for (int i = count - 2; i >= 1; --i) codes.push_back(255 * i / (count - 1));
        codes.push_back(0);
        return codes;
    }

    std::vector<int> drawnGreens() const {
        std::vector<int> greens;
        for (const auto& patch : monitor.hostPatches) greens.push_back(patch[1]);
        return greens;
    }

    bool failMeasurements = false;
    double blueGamma = 2.4;
};

TEST_F(GammaStage, MeasuresTheLadderOfItsScalerAndWritesTheLuts) {
    struct Case {
        std::int32_t scaler;
        int entries;
    };
    for (const Case c : {Case{5, 60}, Case{9, 20}, Case{13, 60}, Case{18, 60}, Case{19, 60}}) {
        SCOPED_TRACE(c.scaler);
        monitor.hostPatches.clear();
        startAnotherStage();
        EXPECT_EQ(runStage(c.scaler), 0);
        EXPECT_EQ(drawnGreens(), ladderCodes(c.entries)) << "white, the greys from the top, then black";
        for (const auto& patch : monitor.hostPatches) {
            EXPECT_EQ(patch[0], patch[1]);
            EXPECT_EQ(patch[2], patch[1]) << "a neutral panel needs no grey tracking";
        }
        EXPECT_EQ(verificationReads, 1) << "the monitor applied the LUTs at the first status read";
    }
}

TEST_F(GammaStage, StatusPollReadsOnThroughTheErrorAnswerAndGivesUpAfter101Reads) {
    struct Case {
        unsigned short status;
        int reads;
    };
    for (const Case c : {Case{1, 101}, Case{0, 101}}) {
        SCOPED_TRACE(c.status);
        startAnotherStage();
        verificationStatus = c.status;
        EXPECT_EQ(runStage(5), -12);
        EXPECT_EQ(verificationReads, c.reads);
    }
}

TEST_F(GammaStage, FailuresOfMeasurementAndScaler) {
    failMeasurements = true;
    EXPECT_EQ(runStage(5), -11);
    EXPECT_EQ(monitor.hostPatches.size(), 1u) << "stops at the first failed reading";

    // Without this reset and the cleared patches, the count of 60 below would include the draw of
    // the failed run.
    failMeasurements = false;
    monitor.hostPatches.clear();
    EXPECT_EQ(runStage(7), -14) << "a scaler type without a LUT writer";
    EXPECT_EQ(monitor.hostPatches.size(), 60u) << "measures everything first";
    EXPECT_TRUE(lutBlocks.empty());
}

TEST_F(GammaStage, DicomTargetMeasuresTheDarkGreysAndWritesTheFullLut) {
    // These limits match the simulated panel's own white and black luminance.
    g_b_DICOM_Bright_Max = 150.3;
    g_b_DICOM_Bright_Min = 0.3;
    ASSERT_EQ(runStage(5, 3.0), 0);
    // White is drawn first, so dark grey 0 sits at index 1 and grey 44 at index 45, hence at least
    // 46 draws.
    const auto greens = drawnGreens();
    ASSERT_GE(greens.size(), 46u);
    for (int code = 0; code <= 44; ++code) EXPECT_EQ(greens[1 + code], code);
    EXPECT_DOUBLE_EQ(DICOM_Out_Gamma[0], 0.0);
    EXPECT_NEAR(DICOM_Out_Gamma[255], 1.0 - 0.3 / 150.3, 1e-4);  // ends at 1 - L0/L255

    // The uncompressed MStar frame carries the 1024-entry expansion, t[i] at 4i.
    ASSERT_EQ(lutBlocks.size(), 3u);
    // Table entry 40 sits at block[160] and must exceed 642, its value on a straight line to 4095;
    // the first entry must stay below 128.
    for (const auto& block : lutBlocks) {
        ASSERT_GE(block.size(), 1024u);
        // Panel codes far below the first DICOM step all anchor at input 0.
        EXPECT_LT(block[0], 4095 * 8 / 255);
        EXPECT_EQ(block[1020], 4095);
        for (std::size_t k = 1; k < 1024; ++k) ASSERT_GE(block[k], block[k - 1]) << k;
        // The panel's 2.4 power is much darker than the DICOM target near black.
        EXPECT_GT(block[4 * 40], 4 * 4095 * 40 / 255 / 4);
    }
}

// DICOM: the dark greys 0 to 44 enter the channel tables above black, on the
// ladder's scale; the ladder's own luminances replace them at its codes.
TEST(GammaChannelTables, DicomDarkGreysSitOnTheLaddersScale) {
    constexpr double kBlack = 0.3;
    std::array<double, 45> darkReadings{};
    for (std::size_t c = 0; c < darkReadings.size(); ++c) darkReadings[c] = kBlack + 0.01 * static_cast<double>(c);
    darkReadings[2] = kBlack - 0.05;  // below black: no reading
    gamma::GrayLadder ladder = gamma::makeGrayLadder(60);
    // Same slope as the dark readings once black is subtracted, so both sources agree where their
    // codes meet. Code 2 is no ladder code (0, 4, 8, 12, ...), so its rejected reading stays 0.
    for (gamma::LadderEntry& entry : ladder) entry.relativeY = 0.01 * entry.green;

    gamma::ChannelTables tables{};
    // The dark readings go in first; in the other order they would overwrite the ladder's
    // luminances at shared codes.
    gamma::fillDarkReadings(darkReadings, tables, kBlack);
    gamma::fillChannelTables(ladder, tables);

    for (std::size_t c = 0; c <= 44; ++c) {
        SCOPED_TRACE(c);
        const double expected = c == 2 ? 0.0 : 0.01 * static_cast<double>(c);
        for (const ToneCurve& table : tables) EXPECT_NEAR(table[c], expected, 1e-12);
    }
}

TEST_F(GammaStage, GreyTrackingMovesRedAndBlueOnlyWhereTheScalerTracks) {
    blueGamma = 2.0;  // dark greys come out far too blue
    for (const std::int32_t scaler : {18, 5}) {
        SCOPED_TRACE(scaler);
        monitor.hostPatches.clear();
        isVerifying = false;
        ASSERT_EQ(runStage(scaler), 0);
        int moved = 0;
        std::vector<int> darkestDraws(4, 0);
        for (const auto& patch : monitor.hostPatches) {
            // The ladder greens up to 12 are 0, 4, 8 and 12, so dividing by 4 gives slots 0 to 3;
            // the next green is 17.
            if (patch[1] <= 12) ++darkestDraws[static_cast<std::size_t>(patch[1] / 4)];
            if (patch[0] != patch[1] || patch[2] != patch[1]) ++moved;
        }
        EXPECT_EQ(darkestDraws, (std::vector<int>{1, 1, 1, 1})) << "black and entries 1 to 3: one draw each";
        if (scaler == 5) {
            EXPECT_EQ(moved, 0);
            continue;
        }
        EXPECT_GT(moved, 0);
        // White, black and entries 1 to 3 leave 55 of the 60 entries to track, which caps the
        // draws at 225.
        EXPECT_LE(monitor.hostPatches.size(), 60u + 3u * 55u) << "at most three tries per entry";
        // Green never changes: every draw is a ladder green.
        const auto ladder = ladderCodes(60);
        for (const int green : drawnGreens()) {
            EXPECT_NE(std::find(ladder.begin(), ladder.end(), green), ladder.end()) << green;
        }
    }
}

}  // namespace
