/*
 * Exercises the loop that sends a colour matrix, measures white and, if its temperature misses the
 * target, asks for a corrected white and starts another round. A test queues six readings per
 * round, five for the matrix and one white, runs the loop and compares the return code, the
 * matrices sent, the patches shown and the closing engine writes. The last white asked for stays
 * in g_targetWhite_X and g_targetWhite_Y, which the tests read after the run. The scaler and the
 * matrix statuses have to be set before the loop starts.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GamutTest.h"
#include "lut3d/GamutMappingNovatek.h"
#include "lut3d/GamutServices.h"

namespace {

using namespace tintor;
using namespace gamut_testing;

// CIE daylight locus (CIE 15).
std::pair<double, double> daylight(double t) {
    // The first cubic holds up to and including 7000 K, the second above it. At 6500 K the first
    // gives x = 0.3128, and the parabola below gives y = 0.3292.
    const double x = t <= 7000.0 ? -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                                 : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    return {x, -3.0 * x * x + 2.870 * x - 0.275};
}

// Approximates the correlated colour temperature from x and y through n, the inverse slope of the
// line to (0.3320, 0.1858). For (0.3127, 0.329) n is about -0.135 and the result about 6505 K.
double mcCamy(double x, double y) {
    const double n = (x - 0.3320) / (y - 0.1858);
    return -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33;
}

// A white reading of 100 cd/m² whose McCamy temperature is `cct`, on the daylight locus.
std::array<double, 3> whiteOf(double cct) {
    // The McCamy value of a locus point differs slightly from the temperature the point was built
    // from, so the inverse is found by bisection. This needs the McCamy value to rise with the
    // temperature between the two bounds.
    double low = 3000.0;
    double high = 30000.0;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        const auto [x, y] = daylight(middle);
        (mcCamy(x, y) < cct ? low : high) = middle;
    }
    const auto [x, y] = daylight(0.5 * (low + high));
    // Chromaticity to XYZ with Y fixed at 100: X = Y * x / y and Z = Y * (1 - x - y) / y.
    return {100.0 * x / y, 100.0, 100.0 * (1.0 - x - y) / y};
}

class NovatekWhiteLoop : public GamutTest {
protected:
    void SetUp() override {
        GamutTest::SetUp();
        detectScaler(kScalerNovatekUSB);
        // The last status repeats, so the 0 is answered once and later rounds read 2 straight
        // away.
        answerMatrixStatuses({0, 2});
    }
    // Per matrix: the driver's five readings of an sRGB panel, then the white
    // the loop measures, of the given temperatures.
    void queueRounds(const std::vector<double>& whites) {
        monitor.readings.clear();
        const auto panel = PanelReadings(kSrgb, 120.0, 0.2).inDriverOrder();
        for (const double cct : whites) {
            // The order matters: the loop takes the five matrix readings of a round before its
            // white.
            monitor.readings.insert(monitor.readings.end(), panel.begin(), panel.end());
            monitor.readings.push_back(whiteOf(cct));
        }
    }
    std::int32_t runLoop(double target) {
        GamutWorkBuffers work;
        stColorSpace srgb;
        srgb.iColorSpace = 1;
        return Kest_VEDU_GamutMapping_With_Whitepoint_Calibration(target, 2.2, 120.0, 1.0F, work, srgb, 1, {});
    }
    // The colour-engine writes (0xE8), in order.
    std::vector<std::uint16_t> engineWrites() const {
        std::vector<std::uint16_t> values;
        for (const auto& [opcode, value] : monitor.writes) {
            if (opcode == 0xE8) values.push_back(value);
        }
        return values;
    }
    bool endsFinished(const std::vector<std::uint16_t>& finish) const {
        const auto writes = engineWrites();
        // Compares from the back, so writes before the finishing sequence do not matter. The size
        // check comes first because the comparison would otherwise run past the start of a shorter
        // list.
        return writes.size() >= finish.size() && std::equal(finish.rbegin(), finish.rend(), writes.rbegin());
    }
    void expectTargetWhite(double cct) const {
        const auto [x, y] = daylight(cct);
        EXPECT_NEAR(g_targetWhite_X, x, 1e-9);
        EXPECT_NEAR(g_targetWhite_Y, y, 1e-9);
    }
};

TEST_F(NovatekWhiteLoop, AWhiteWithinFiftyKelvinAfterTheFirstMatrixEndsAtOnce) {
    queueRounds({6530.0});
    EXPECT_EQ(runLoop(6500.0), 0);
    EXPECT_EQ(matricesSent().size(), 1u);
    EXPECT_EQ(patchesShown(), 6u) << "five for the matrix, one white";
    // The tolerance is tight enough to tell 0.3127 from the locus x at 6500 K, about 0.31278,
    // which a request for another white would have stored.
    EXPECT_NEAR(g_targetWhite_X, 0.3127, 1e-12) << "no second target white";
    EXPECT_TRUE(endsFinished({4, 0, 2, 6}));
}

TEST_F(NovatekWhiteLoop, EachRequestAddsEveryErrorSoFar) {
    // 6400 K: the next white is asked for at 6600 K; 6440 K then: 6500 + 100 + 60 = 6660 K.
    queueRounds({6400.0, 6440.0, 6480.0});
    // The third white, 6480 K, is 20 K off and ends the loop. Adding just the latest error would
    // have asked for 6560 K instead of 6660 K.
    EXPECT_EQ(runLoop(6500.0), 0);
    EXPECT_EQ(matricesSent().size(), 3u);
    expectTargetWhite(6660.0);
}

TEST_F(NovatekWhiteLoop, NineMatricesThatMissEndTheLoopWithoutAFailure) {
    // One round more than the loop may use, so a tenth matrix would find its readings and show up
    // in the counts below.
    queueRounds(std::vector<double>(10, 6000.0));
    EXPECT_EQ(runLoop(6500.0), 0) << "the ninth matrix stays, whatever its white";
    EXPECT_EQ(matricesSent().size(), 9u);
    EXPECT_EQ(patchesShown(), 9u * 6u) << "no tenth matrix";
    EXPECT_TRUE(endsFinished({4, 0, 2, 6}));
}

TEST_F(NovatekWhiteLoop, RequestsStayInsideTheRangeOfTheDaylightLocus) {
    // 24000 K measured as 20000 K would ask for 28000 K after the first matrix.
    queueRounds(std::vector<double>(9, 20000.0));
    EXPECT_EQ(runLoop(24000.0), 0);
    EXPECT_EQ(matricesSent().size(), 9u) << "every round got its target white";
    // The request is held at 25000 K, the upper end of the locus. A request for 28000 K would have
    // no target white and would end the loop early.
    expectTargetWhite(25000.0);
}

TEST_F(NovatekWhiteLoop, FailuresInsideTheLoopLeaveTheEngineFinished) {
    struct Case {
        const char* what;
        std::int32_t scaler;
        std::deque<std::uint16_t> statuses;
        bool whiteFails;
        std::int32_t expected;
        std::vector<std::uint16_t> finish;
    };
    // The finishing writes depend on the scaler: the USB variant has a 2 before the final 6, the
    // other does not.
    const Case cases[] = {
        {"Novatek without USB", kScalerNovatek, {0, 2}, false, kGamutMappingFailed, {4, 0, 6}},
        {"a rejected matrix", kScalerNovatekUSB, {1}, false, kGamutMappingFailed, {4, 0, 2, 6}},
        {"a failed white reading", kScalerNovatekUSB, {0, 2}, true, kGamutReadingFailed, {4, 0, 2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        detectScaler(c.scaler);
        monitor.writes.clear();
        monitor.hostPatches.clear();
        answerMatrixStatuses(c.statuses);
        queueRounds({6500.0});
        // queueRounds puts the white last, so this spoils the loop's own measurement and leaves
        // the matrix readings intact.
        if (c.whiteFails) monitor.readings.back() = kFailedReading;
        EXPECT_EQ(runLoop(6500.0), c.expected);
        EXPECT_TRUE(endsFinished(c.finish));
    }
    // The patches are cleared for each case, so this counts the last one: five for the matrix and
    // the white that failed.
    EXPECT_EQ(patchesShown(), 6u);
}

TEST_F(NovatekWhiteLoop, ATargetOutsideTheDaylightLocusFailsBeforeAnyMatrix) {
    queueRounds({3000.0});
    EXPECT_EQ(runLoop(3000.0), kGamutMappingFailed);
    EXPECT_TRUE(matricesSent().empty());
    EXPECT_TRUE(endsFinished({4, 0, 2, 6}));
}

TEST_F(NovatekWhiteLoop, TheDriverSendsQ8Words) {
    queueRounds({6500.0});
    // The driver is called without the loop here, so the test sets the target white itself.
    g_targetWhite_X = 0.3127;
    g_targetWhite_Y = 0.329;
    ASSERT_EQ(Kest_VEDU_GamutMapping_Novatek_Kest(1, {}, stColorSpace{1}), 0);
    // Panel and target share their primaries, so no channel mixes into another and the
    // off-diagonal words are 0. In steps of 1/256 the diagonal 243 is about 0.95.
    EXPECT_EQ(matricesSent(), (std::vector<std::vector<std::uint16_t>>{{243, 0, 0, 0, 243, 0, 0, 0, 243}}));
}

}  // namespace
