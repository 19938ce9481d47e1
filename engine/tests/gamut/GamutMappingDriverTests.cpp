/*
 * Runs the gamut mapping from its entry function down to the words that reach the matrix register.
 * A test picks a scaler, queues the light readings of a simulated panel and the matrix statuses,
 * then calls the entry, which chooses a driver, shows patches, computes a matrix and sends it. The
 * sent words are compared with fixed values or with a matrix computed separately from the same
 * primaries. The number of patches shown tells how far a run got and whether the target
 * white-point routine measured as well.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "GamutTest.h"
#include "lut3d/GamutMappingDrivers.h"
#include "lut3d/GamutServices.h"

namespace {

using namespace tintor;
using namespace gamut_testing;

using Words = std::vector<std::uint16_t>;

// Sets the id and leaves the other fields at their defaults; the native gamut test relies on that
// for custom primaries that are all zero.
stColorSpace space(std::int32_t id) {
    stColorSpace colorSpace;
    colorSpace.iColorSpace = id;
    return colorSpace;
}

class GamutMappingDriver : public GamutTest {
protected:
    // The run's call: 6500 K, no manual white, gamma 2.2, 120 cd/m², write flag 1.
    std::int32_t mapGamut(std::int32_t id, bool panelTypeFive = false, bool quarnetPanelTypeFour = false,
                          double manualX = -1.0, double manualY = -1.0) {
        return Kest_VEDU_GamutMapping(6500.0, manualX, manualY, 2.2, 120.0, 1.0F, panelTypeFive,
                                      quarnetPanelTypeFour, 1, {}, space(id));
    }
    // Detects the scaler and queues the readings of the panel (and of its
    // primaries once more for the target white-point routine).
    void prepare(std::int32_t scaler, const Primaries& panel) {
        // Queues a complete successful run: a panel of 300 cd/m² over 0.25 cd/m² of black, then
        // status 0 for the first read and 2 for the poll. Tests that want a failure overwrite a
        // reading or the statuses afterwards, so their changes must follow this call.
        detectScaler(scaler);
        queueReadingsAndPrimaries(PanelReadings(panel, 300.0, 0.25));
        answerMatrixStatuses({0, 2});
    }
};

TEST_F(GamutMappingDriver, APanelThatIsTheTargetGetsTheScaledUnitMatrixInItsScalersFormat) {
    const Words q10{973, 0, 0, 0, 973, 0, 0, 0, 973};
    Words realtek(18, 0);
    for (const std::size_t diagonal : {0U, 8U, 16U}) {
        realtek[diagonal] = 65;
        realtek[diagonal + 1] = 243;
    }
    struct Case {
        std::int32_t scaler;
        bool quarnetPanelTypeFour;
        Words words;
    };
    const Case cases[] = {{kScalerMStar, false, q10},  {kScalerMStar21, false, q10},
                          {kScalerSTM, false, q10},    {kScalerRealtek, false, realtek},
                          {kScalerQuarnet, true, {1024, 0, 0, 0, 1024, 0, 0, 0, 1024}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaler);
        // The cases share one monitor, so its logs must be emptied or the matrices and patches of
        // earlier scalers would be counted again.
        monitor.writes.clear();
        monitor.hostPatches.clear();
        prepare(c.scaler, kSrgb);
        ASSERT_EQ(mapGamut(1, false, c.quarnetPanelTypeFour), 0);
        EXPECT_EQ(matricesSent(), std::vector<Words>{c.words});
        EXPECT_EQ(monitor.hostPatches, (std::vector<std::array<int, 3>>{
                                           {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}));
    }
}

// Both Novatek types succeed without measuring or sending, whereas a type that matches no driver
// is a failure. The shared checks at the end cover the three calls together.
TEST_F(GamutMappingDriver, TheEntryPicksNoDriverForNovatekOrUnknownScalers) {
    for (const std::int32_t scaler : {kScalerNovatek, kScalerNovatekUSB}) {
        prepare(scaler, kSrgb);
        EXPECT_EQ(mapGamut(1), 0);
    }
    m_stMonitorInterface.nScalerType = 7;
    EXPECT_EQ(mapGamut(1), kGamutMappingFailed);
    EXPECT_EQ(patchesShown(), 0u);
    EXPECT_TRUE(monitor.writes.empty());
}

TEST_F(GamutMappingDriver, AMatrixTheMonitorDidNotTakeFailsTheEntry) {
    struct Case {
        const char* what;
        std::deque<std::uint16_t> statuses;
        std::int32_t expected;
    };
    const Case cases[] = {{"rejected", {1}, kGamutMatrixRejected}, {"never applied", {0}, kGamutMappingFailed}};
    for (const std::int32_t scaler : {kScalerMStar, kScalerRealtek, kScalerSTM}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << scaler << " " << c.what);
            prepare(scaler, kWidePanel);
            // Replaces the statuses queued by prepare, so the matrix goes out normally and it is
            // the monitor's answer that decides the result.
            answerMatrixStatuses(c.statuses);
            EXPECT_EQ(mapGamut(1), c.expected);
        }
    }
}

TEST_F(GamutMappingDriver, AFailedReadingOrASilentMonitorEndsBeforeAnyMatrix) {
    prepare(kScalerMStar, kWidePanel);
    // Index 2 is the green reading, after white and red, so three patches have been shown when the
    // run stops.
    monitor.readings[2] = kFailedReading;
    EXPECT_EQ(mapGamut(1), kGamutReadingFailed);
    EXPECT_EQ(patchesShown(), 3u);

    monitor.hostPatches.clear();
    prepare(kScalerSTM, kWidePanel);
    failReadsOf(0x10);  // the brightness read that checks the monitor answers
    EXPECT_EQ(mapGamut(1), kGamutMappingFailed);
    EXPECT_EQ(patchesShown(), 1u);
    EXPECT_TRUE(matricesSent().empty());
}

TEST_F(GamutMappingDriver, ReadingsWithoutAMatrixSendNothing) {
    for (const std::int32_t scaler : {kScalerMStar, kScalerRealtek, kScalerSTM}) {
        SCOPED_TRACE(scaler);
        monitor.writes.clear();
        prepare(scaler, kWidePanel);
        // With equal red and green the panel's RGB-to-XYZ matrix has two identical columns and no
        // inverse, so there is nothing valid to send.
        monitor.readings[2] = monitor.readings[1];  // green reads as red
        EXPECT_EQ(mapGamut(1), kGamutMappingFailed);
        EXPECT_TRUE(matricesSent().empty()) << "no black or zero matrix";
    }
}

// Q10 words read back: 13-bit two's complement when signed.
double q10(std::uint16_t word, bool isSigned) { return (isSigned && word >= 4096 ? word - 8192 : word) / 1024.0; }

// The one matrix sent reads back as `expected`, negatives as 0 unless signed.
void expectSentQ10(const std::vector<Words>& sent, const Eigen::Matrix3d& expected, bool isSigned,
                   double tolerance = 0.5 / 1024.0) {
    // Must stop the helper when nothing was sent, because the loop indexes the first matrix.
    ASSERT_EQ(sent.size(), 1u);
    for (int i = 0; i < 9; ++i) {
        // The words are in row-major order: word 5 is row 1, column 2.
        const double coefficient = expected(i / 3, i % 3);
        EXPECT_NEAR(q10(sent[0][i], isSigned), isSigned ? coefficient : std::max(coefficient, 0.0), tolerance)
            << "element " << i;
    }
}

// Scales by the largest row sum, not row by row, so the ratios between channels survive. Rows
// summing to 1.0, 0.98 and 0.9 are all multiplied by 0.95; if the largest sum is below 0.95 the
// matrix stays as it is.
Eigen::Matrix3d scaledToRowSum(Eigen::Matrix3d m) {
    const double largest = m.rowwise().sum().maxCoeff();
    return largest >= 0.95 ? Eigen::Matrix3d(m * (0.95 / largest)) : m;
}

TEST_F(GamutMappingDriver, MStarSendsNegativeCoefficientsByTheMonitorsMatrixType) {
    // A P3 target on an sRGB panel needs negative coefficients.
    const Eigen::Matrix3d expected = scaledToRowSum(mappingMatrix(kSrgb, kDisplayP3));
    // Guards the test itself: without a clearly negative coefficient both formats would send the
    // same words. The red row holds about -0.214 for green, which goes out as 8192 - 219 = 7973
    // when signed and as 0 when not.
    ASSERT_LT(expected.minCoeff(), -0.05);
    for (const bool isSigned : {false, true}) {
        SCOPED_TRACE(isSigned);
        monitor.writes.clear();
        prepare(kScalerMStar, kSrgb);
        monitor.registers[0xE9] = isSigned ? 0x1000 : 0;
        ASSERT_EQ(mapGamut(5), 0);
        expectSentQ10(matricesSent(), expected, isSigned);
    }
}

TEST_F(GamutMappingDriver, StMapsDciP3ToItsOwnWhite) {
    prepare(kScalerSTM, kWidePanel);
    ASSERT_EQ(mapGamut(5), 0);
    // The ST driver takes the same id 5 as the MStar test above but aims at white (0.333, 0.334)
    // instead of D65, so just the white of the target is replaced.
    Primaries target = kDisplayP3;
    target.whiteX = 0.333;
    target.whiteY = 0.334;
    expectSentQ10(matricesSent(), scaledToRowSum(mappingMatrix(kWidePanel, target)), false);
}

// No 0.95 scaling is applied here: the words are a full 1024, or eighteen zero deltas for Realtek.
// Eight patches are the usual five plus the three primaries measured by the white-point routine,
// which is why prepare queues the primaries twice.
TEST_F(GamutMappingDriver, TheNativeGamutSendsTheUnitMatrix) {
    const Words unit{1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
    struct Case {
        std::int32_t scaler;
        stColorSpace colorSpace;
        Words words;
        std::size_t patches;  // the white-point routine measures the native primaries
    };
    const Case cases[] = {{kScalerSTM, space(4), unit, 8},
                          {kScalerMStar, space(3), unit, 8},  // custom primaries left all zero
                          {kScalerRealtek, space(4), Words(18, 0), 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaler);
        monitor.writes.clear();
        monitor.hostPatches.clear();
        prepare(c.scaler, kWidePanel);
        ASSERT_EQ(Kest_VEDU_GamutMapping(6500.0, -1.0, -1.0, 2.2, 120.0, 1.0F, false, false, 1, {}, c.colorSpace), 0);
        EXPECT_EQ(matricesSent(), std::vector<Words>{c.words});
        EXPECT_EQ(patchesShown(), c.patches);
    }
}

TEST_F(GamutMappingDriver, MStarWithPanelTypeFiveMapsTheNativeGamutToTheTargetWhite) {
    prepare(kScalerMStar, kWidePanel);
    // With the panel flag set, id 4 yields a real matrix: the primaries stay those of the panel
    // while the white moves from (0.305, 0.318) to D65.
    ASSERT_EQ(mapGamut(4, true), 0);
    Primaries target = kWidePanel;  // the native primaries, at D65
    target.whiteX = 0.3127;
    target.whiteY = 0.329;
    // The measured target primaries keep the black under each primary.
    expectSentQ10(matricesSent(), scaledToRowSum(mappingMatrix(kWidePanel, target)), false, 0.01);
}

TEST_F(GamutMappingDriver, AManualWhiteOnMStarReplacesTheTargetWhiteRoutine) {
    prepare(kScalerMStar, kWidePanel);
    ASSERT_EQ(mapGamut(0, false, false, 0.3457, 0.3585), 0);  // id 0 would make the routine measure
    // Five patches mean the white-point routine did not measure. The manual white is stored
    // unchanged in the globals, hence the exact comparison of doubles, and is combined with the
    // sRGB primaries.
    EXPECT_EQ(patchesShown(), 5u);
    EXPECT_EQ(g_targetWhite_X, 0.3457);
    EXPECT_EQ(g_targetWhite_Y, 0.3585);
    Primaries d50 = kSrgb;
    d50.whiteX = 0.3457;
    d50.whiteY = 0.3585;
    expectSentQ10(matricesSent(), scaledToRowSum(mappingMatrix(kWidePanel, d50)), false);
}

TEST_F(GamutMappingDriver, WithoutTheWriteFlagTheMatrixIsOnlyComputed) {
    prepare(kScalerSTM, kWidePanel);
    // Calls the ST driver directly; its write flag is the first argument, not the ninth as in the
    // entry function.
    EXPECT_EQ(Kest_VEDU_GamutMapping_ST_Kest(0, {}, space(1), 6500.0, 2.2, 120.0, 1.0F), 0);
    EXPECT_TRUE(monitor.writes.empty());
}

}  // namespace
