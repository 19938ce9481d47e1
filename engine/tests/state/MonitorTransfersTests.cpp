/*
 * Runs the block transfers that are tried up to ten times against the scripted monitor. Block
 * calls are numbered by a running counter, and a number listed in failingBlockCalls makes that
 * call fail, so the tests place failures by index. The first test shows that a success ends the
 * tries, the second that ten failures in a row return the operation's own code: 6 for setting the
 * peak, 7 for the other three.
 */
#include <array>

#include "StateFixture.h"
#include "monitor/MonitorTransfers.h"

namespace {

using namespace tintor;

TEST_F(StateTest, TenTryOperationsStopAtTheFirstSuccess) {
    monitor.pixel = {11, 12, 13, 14, 15, 16};
    std::array<unsigned short, 6> out{};
    // Call 0 alone fails, so the pixel read succeeds on its second try and leaves two requests in
    // the record.
    monitor.failingBlockCalls = {0};
    EXPECT_EQ(GetPixelChecker(3, 4, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), 0);
    EXPECT_EQ(out, (std::array<unsigned short, 6>{11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(monitor.pixelRequests.size(), 2u);

    EXPECT_EQ(SetPeakBrightnessForPictureMode(600, ePictureModeBT2100PQ), 0);
    EXPECT_EQ(monitor.peakBrightnessBlocks.size(), 1u);
    EXPECT_EQ(monitor.peakBrightnessBlocks[0][1], 52) << "the monitor's value of the picture mode";
    unsigned int nits = 0;
    EXPECT_EQ(GetPeakBrightnessForPictureMode(&nits, ePictureModeBT2100PQ), 0);
    EXPECT_EQ(nits, 600u);
    EXPECT_EQ(monitor.peakRequests, (std::vector<int>{52}));

    EXPECT_EQ(Set1DLUTRegister(5, 6, 7, 8, 1), 0);
    EXPECT_EQ(monitor.lutRegisterBlocks.size(), 1u);
}

TEST_F(StateTest, TenTryOperationsGiveUpWithTheirCodes) {
    struct Case {
        const char* operation;
        std::function<std::int32_t()> run;
        std::int32_t expected;
        std::size_t waits;  // the operation's own 100 ms after each try; no pause between tries
    };
    std::array<unsigned short, 6> out{};
    unsigned int nits = 0;
    const Case cases[] = {
        {"set peak", [] { return SetPeakBrightnessForPictureMode(400, ePictureModeSRGB); }, 6, 10},
        {"get peak", [&] { return GetPeakBrightnessForPictureMode(&nits, ePictureModeSRGB); }, 7, 10},
        {"1D register", [] { return Set1DLUTRegister(1, 2, 3, 4, 1); }, 7, 10},
        {"pixel", [&] { return GetPixelChecker(0, 0, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]); }, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        clearRecords();
        // clearRecords() leaves the call counter running, so the failing indices are counted from
        // its present value: if it stands at 10, calls 10 to 19 fail.
        const int first = monitor.blockCalls;
        for (int call = first; call < first + 10; ++call) monitor.failingBlockCalls.insert(call);
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(monitor.blockCalls - first, 10);
        EXPECT_EQ(monitor.waits.size(), c.waits);
    }
}

}  // namespace
