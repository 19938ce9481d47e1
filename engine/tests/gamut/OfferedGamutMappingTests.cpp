/*
 * Checks the gamut mapping that measures a panel's red, green, blue and white, computes one matrix
 * towards the chosen colour space and sends it as Q10 words. Each test queues four readings, calls
 * the mapping with a colour-space id and decodes what reached the matrix register. Writes pile up
 * in the scripted monitor, so a test that maps repeatedly either clears them or counts them over
 * all its calls.
 */
#include <vector>

#include "GamutTest.h"
#include "lut3d/GamutMappingKest.h"

namespace {

using namespace tintor;
using namespace gamut_testing;

class OfferedGamutMapping : public GamutTest {
protected:
    void SetUp() override {
        GamutTest::SetUp();
        detectScaler(kScalerMStar);
        answerMatrixStatuses({0, 2});
    }
    // Full red, green, blue and white of a panel without black.
    void queuePanel(const Primaries& panel) {
        const auto readings = PanelReadings(panel, 200.0, 0.0).inDriverOrder();
        // The driver order starts with white, but this routine shows white last, so the readings
        // are rearranged and black is dropped.
        monitor.readings = {readings[1], readings[2], readings[3], readings[0]};
    }
    std::int32_t map(std::int32_t id, std::int32_t writeFlag = 1) {
        stColorSpace colorSpace;
        colorSpace.iColorSpace = id;
        return Kest_VEDU_GamutMapping_Kest(writeFlag, {}, colorSpace);
    }
};

// Q10 words with 14-bit negatives read back.
double q10With14BitNegatives(std::uint16_t word) { return (word >= 8192 ? word - 16384 : word) / 1024.0; }

TEST_F(OfferedGamutMapping, MapsWithoutRowSumScalingAndSendsFourteenBitNegatives) {
    struct Case {
        Primaries panel;
        std::int32_t id;
        Primaries target;
    };
    Primaries p3White = kDisplayP3;
    p3White.whiteX = 0.333;
    p3White.whiteY = 0.334;
    // The second case has a target wider than the panel, which needs negative entries. A word such
    // as 16128 then reads back as (16128 - 16384) / 1024 = -0.25.
    const Case cases[] = {{kWidePanel, 1, kSrgb}, {kSrgb, 5, p3White}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        monitor.writes.clear();
        monitor.hostPatches.clear();
        queuePanel(c.panel);
        ASSERT_EQ(map(c.id), 0);
        const Eigen::Matrix3d expected = mappingMatrix(c.panel, c.target);
        const auto matrices = matricesSent();
        ASSERT_EQ(matrices.size(), 1u);
        for (int i = 0; i < 9; ++i) {
            // The nine words go row by row, so word 5 is row 1, column 2. One Q10 step of
            // difference is allowed for rounding.
            EXPECT_NEAR(q10With14BitNegatives(matrices[0][i]), expected(i / 3, i % 3), 1.0 / 1024.0) << i;
        }
    }
    EXPECT_EQ(monitor.hostPatches,
              (std::vector<std::array<int, 3>>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}));
}

TEST_F(OfferedGamutMapping, TheNativeGamutSendsTheUnitMatrix) {
    queuePanel(kWidePanel);
    ASSERT_EQ(map(4), 0);
    EXPECT_EQ(matricesSent(), (std::vector<std::vector<std::uint16_t>>{{1024, 0, 0, 0, 1024, 0, 0, 0, 1024}}));
}

TEST_F(OfferedGamutMapping, FailuresAreReported) {
    queuePanel(kWidePanel);
    monitor.readings[1] = kFailedReading;
    EXPECT_EQ(map(1), kGamutReadingFailed);

    queuePanel(kWidePanel);
    // Green now equals red, so the primaries span no triangle and the panel matrix has no inverse.
    monitor.readings[1] = monitor.readings[0];
    EXPECT_EQ(map(1), kGamutMappingFailed) << "collinear primaries";

    queuePanel(kWidePanel);
    answerMatrixStatuses({1});
    EXPECT_EQ(map(1), kGamutMatrixRejected);
    // Writes are not cleared in this test, so a single matrix also shows that the two failures
    // above sent none and that a rejected one is not sent again.
    EXPECT_EQ(matricesSent().size(), 1u);
}

}  // namespace
