#include "../monitor/ScriptedMonitor.h"
#include "tone/WhitePointSearch.h"

namespace {

using namespace tintor;

TEST(WhitePointStep, MakeStepRoundsHalvesAwayFromZeroAndClips) {
    struct Case {
        double error, perUnit;
        std::int32_t expected;
    };
    const Case cases[] = {{2.5, 1.0, 3},   {-2.5, 1.0, -3}, {7.9, 1.0, 5},  {-40.0, 2.0, -5},
                          {0.0, 1.0, 0},   {0.49, 1.0, 0},  {1.0, 0.0, 0},  {1.0, -0.5, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.error << " / " << c.perUnit);
        EXPECT_EQ(WP_MakeStep(c.error, c.perUnit), c.expected);
    }
    EXPECT_EQ(WP_ClipStep(6), 5);
    EXPECT_EQ(WP_ClipStep(-6), -5);
    EXPECT_EQ(WP_ClipStep(4), 4);
}

}  // namespace
