/*
 * Checks how a patch request turns into monitor pattern blocks or host drawing callbacks, and how
 * it sets the instrument's measuring time. The patch type's mode selects the route: modes 1 to 4
 * send a byte block to the monitor, and the other modes tried here leave drawing to the host.
 * After a successful draw the engine compares the time the patch needs with the global fPrevTime
 * and sends it only when it differs. Tests that look at the sent times therefore reset fPrevTime
 * first.
 */
#include <chrono>
#include <cstdint>
#include <vector>

#include "ScriptedMonitor.h"
#include "monitor/PatchDisplay.h"

namespace {

using namespace std::chrono_literals;
using namespace tintor;
using Bytes = std::vector<std::uint8_t>;

// The defaults describe a host-drawn patch; position, range and level show up only in the pattern
// blocks of the internal modes.
stAPIColorPatchType patchType(std::int32_t mode, std::int32_t position = 0, std::int32_t range = 0,
                              std::int32_t level = 0) {
    return stAPIColorPatchType{mode, position, range, level};
}

TEST_F(MonitorTest, MeasuringTimeFollowsThePatchLevelAndIsSentOnlyOnChange) {
    // The value survives from earlier tests; 0 matches no expected time, so the first row is bound
    // to send one.
    fPrevTime = 0.0F;
    struct Case {
        int red, green, blue;
        float expectedTime;
    };
    // Neighbouring rows need different times, so each row must send its own. One bright channel
    // does not shorten the time: 149, 0, 0 averages 49.7 and gets 5 s, while 50 in all three
    // channels gets 3 s.
    const Case cases[] = {{0, 0, 0, 5.0F},   {100, 100, 100, 1.0F}, {60, 60, 60, 3.0F},
                          {149, 0, 0, 5.0F}, {255, 255, 255, 1.0F}, {50, 50, 50, 3.0F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.red << "," << c.green << "," << c.blue);
        ASSERT_EQ(Kest_VEDU_DrawPatch(c.red, c.green, c.blue, patchType(0)), 0);
        EXPECT_EQ(fPrevTime, c.expectedTime);
        EXPECT_EQ(monitor.measuringTimes.back(), c.expectedTime);
    }
    // The last row left 3 s in force, and greys 70 and 90 need the same, so nothing more may be
    // sent.
    const auto sent = monitor.measuringTimes.size();
    Kest_VEDU_DrawPatch(70, 70, 70, patchType(0));
    Kest_VEDU_DrawPatch(90, 90, 90, patchType(0));
    EXPECT_EQ(monitor.measuringTimes.size(), sent) << "3 s stays in force for two dark greys";
}

TEST_F(MonitorTest, HostDrawnPatchesGoToTheirCallbacks) {
    ASSERT_EQ(Kest_VEDU_DrawPatch(1, 2, 3, patchType(7)), 0) << "an unknown mode is host-drawn";
    ASSERT_EQ(Kest_VEDU_DrawTestPatch(4, 5, 6, patchType(0)), 0);
    ASSERT_EQ(Kest_VEDU_Vali_DrawPatch(7, 8, 9, patchType(-1)), 0);

    EXPECT_EQ(monitor.hostPatches, (std::vector<std::array<int, 3>>{{1, 2, 3}, {4, 5, 6}}));
    // The flag tells the host whether the patch came from the test-patch call or the ordinary one.
    EXPECT_EQ(monitor.hostPatchTestProfile, (std::vector<bool>{false, true}));
    EXPECT_EQ(monitor.validationPatches, (std::vector<std::array<int, 3>>{{7, 8, 9}}));
    EXPECT_TRUE(monitor.patternBlocks.empty());
    // The drawn colour is remembered for validation patches as well: 7 and 9 come from the last
    // call.
    EXPECT_EQ(g_nDrawRed, 7);
    EXPECT_EQ(g_nDrawBlue, 9);
}

TEST_F(MonitorTest, InternalPatternBlocksCarryTheirFields) {
    struct Case {
        const char* name;
        std::function<std::int32_t()> draw;
        Bytes expected;
    };
    // An 8-bit block has seven bytes: R, G, B, three zeroes and the position. A 10-bit block has
    // twelve: three colour words with the high byte first, a zero, the range, the level word, the
    // kind and the position. The kind is the mode less one, and ranges 1, 2 and 5 are sent as 0, 1
    // and 2. Level 1000 becomes 0x03, 0xE8.
    const Case cases[] = {
        {"8-bit", [] { return Kest_VEDU_DrawPatch(255, 128, 1, patchType(1, 6)); }, Bytes{255, 128, 1, 0, 0, 0, 6}},
        {"8-bit keeps the low byte", [] { return Kest_VEDU_DrawPatch(0x1FF, 0, 0, patchType(1, 0x102)); },
         Bytes{0xFF, 0, 0, 0, 0, 0, 0x02}},
        {"10-bit kind 1, range 1 sent as 0",
         [] { return Kest_VEDU_DrawPatch(1023, 512, 0x0102, patchType(2, 3, 1, 1000)); },
         Bytes{0x03, 0xFF, 0x02, 0x00, 0x01, 0x02, 0, 0, 0x03, 0xE8, 1, 3}},
        {"10-bit kind 2, range 5 sent as 2", [] { return Kest_VEDU_DrawPatch(0, 0, 0, patchType(3, 0, 5, 4000)); },
         Bytes{0, 0, 0, 0, 0, 0, 0, 2, 0x0F, 0xA0, 2, 0}},
        {"10-bit kind 3 carries no level", [] { return Kest_VEDU_DrawPatch(64, 64, 64, patchType(4, 1, 2, 600)); },
         Bytes{0, 64, 0, 64, 0, 64, 0, 1, 0, 0, 3, 1}},
        {"profiling kind 3 carries the level",
         [] { return Kest_VEDU_DrawTestPatch(64, 64, 64, patchType(4, 1, 2, 600)); },
         Bytes{0, 64, 0, 64, 0, 64, 0, 1, 0x02, 0x58, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per row so that the size check catches a pattern sent twice.
        monitor.patternBlocks.clear();
        ASSERT_EQ(c.draw(), 0);
        ASSERT_EQ(monitor.patternBlocks.size(), 1u);
        EXPECT_EQ(monitor.patternBlocks[0], c.expected);
    }
    EXPECT_TRUE(monitor.hostPatches.empty());
}

TEST_F(MonitorTest, InternalPatternIsRetriedFiveTimes) {
    monitor.failingPatterns = 2;
    EXPECT_EQ(Kest_VEDU_DrawPatch(10, 10, 10, patchType(1)), 0);
    // Two refusals cost 300 ms each, and the accepted pattern is followed by 500 ms.
    EXPECT_EQ(monitor.waits, (std::vector<std::chrono::nanoseconds>{300ms, 300ms, 500ms}));

    monitor.waits.clear();
    monitor.measuringTimes.clear();
    // Without this reset an unchanged time would also send nothing, and the last check would prove
    // little.
    fPrevTime = 0.0F;
    monitor.failingPatterns = 5;
    EXPECT_EQ(Kest_VEDU_DrawPatch(200, 200, 200, patchType(2)), -2);
    // Five tries have four pauses between them; unlike register writes, the last failure is not
    // followed by a wait.
    EXPECT_EQ(monitor.waits, (std::vector<std::chrono::nanoseconds>{300ms, 300ms, 300ms, 300ms}));
    EXPECT_TRUE(monitor.measuringTimes.empty()) << "no measuring-time change after a refused pattern";
}

TEST_F(MonitorTest, ValidationPatchAlsoShowsThePlacedPatch) {
    // Position 0 goes to the monitor's pattern alone, while position 4 also calls the host's
    // validation callback. The two pattern blocks counted at the end are one from each call.
    Kest_VEDU_Vali_DrawPatch(9, 8, 7, patchType(1, 0));
    EXPECT_TRUE(monitor.validationPatches.empty());
    Kest_VEDU_Vali_DrawPatch(9, 8, 7, patchType(1, 4));
    EXPECT_EQ(monitor.validationPatches.size(), 1u);
    EXPECT_EQ(monitor.patternBlocks.size(), 2u);
}

TEST_F(MonitorTest, SmallPatchOperations) {
    ASSERT_EQ(Kest_VEDU_DrawPatchADC(1, 2, 3, 4, 5, 6), 0);
    // The ADC patch call reports status 353 through the error callback even though it succeeds.
    EXPECT_EQ(monitor.statuses, std::vector<int>{353});
    EXPECT_EQ(Kest_VEDU_DRAW_ANY_PATCH(1, 2, 3, 4, 5), -2) << "no any-patch callback installed";
    EXPECT_EQ(Kest_VEDU_DrawReferenceMonitorColorPatch(12), 0);
}

}  // namespace
