/*
 * Checks how often the calibrator reset tries to select the instrument again and when it leaves it
 * alone. The fake instruments refuse a chosen number of selections, and moving the bench's clock
 * fires the retries. The request that comes as a notification takes another path and is checked
 * separately.
 */
#include "EventsTestKit.h"
#include "platform/NotificationCenter.h"

namespace events_test {
namespace {

// Selections are the failures plus the one that succeeds, up to six: 2 failures make 3, while 100
// stop at 6.
struct ResetCase {
    const char* name;
    int failures;
    int selections;
};

class KestCalibratorResetTest : public ::testing::TestWithParam<ResetCase> {
protected:
    EventsBench bench;
};

TEST_P(KestCalibratorResetTest, retriesOnTimersUpToSixAttempts) {
    bench.instruments.failuresLeft = GetParam().failures;
    bench.coordinator.kestCalibrator().resetKestCalibrator();
    EXPECT_EQ(bench.instruments.unInits, 1);
    EXPECT_EQ(bench.instruments.selections, 0);  // nothing waits on the main thread
    bench.advance(150ms);
    EXPECT_EQ(bench.instruments.selections, 0);
    // Brings the clock to 250 ms, so the first attempt falls between 150 and 250 ms after the
    // reset.
    bench.advance(100ms);
    EXPECT_EQ(bench.instruments.selections, 1);
    // Long enough for every retry, and it also shows that a success ends them.
    bench.advance(10s);
    EXPECT_EQ(bench.instruments.selections, GetParam().selections);
}

INSTANTIATE_TEST_SUITE_P(Attempts, KestCalibratorResetTest,
                         ::testing::Values(ResetCase{"FirstSucceeds", 0, 1}, ResetCase{"ThirdSucceeds", 2, 3},
                                           ResetCase{"AllFail", 100, 6}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KestCalibratorReset, anotherInstrumentTypeIsLeftAlone) {
    EventsBench bench;
    bench.instruments.selectedType = 9;
    bench.coordinator.kestCalibrator().resetKestCalibrator();
    bench.advance(10s);
    EXPECT_EQ(bench.instruments.unInits, 0);
    EXPECT_EQ(bench.instruments.selections, 0);
}

TEST(KestCalibratorReset, theMainWindowsRequestSelectsOnlyWhenNoInstrumentIsActive) {
    EventsBench bench;
    bench.instruments.active = true;
    platform::NotificationCenter::defaultCenter().post("NotificationInitKestCalibrator");
    EXPECT_EQ(bench.instruments.selections, 0);
    bench.instruments.active = false;
    platform::NotificationCenter::defaultCenter().post("NotificationInitKestCalibrator");
    // The selection happens within the post, with no time advanced.
    EXPECT_EQ(bench.instruments.selections, 1);
}

}  // namespace
}  // namespace events_test
