#include <string>

#include <gtest/gtest.h>

#include "ProgramE2ETest.h"
#include "ProgramHarness.h"
#include "lab/harness/LabApplication.h"
#include "platform/Clock.h"

// LUMIVANE_TIME_SCALE against the default lab's "timeScale" of 0 (no waiting).
namespace {

struct ScaleCase {
    const char* name;
    const char* environment;
    double scale;
};

class ProgramTimeScale : public screen_test::ProgramE2ETest, public testing::WithParamInterface<ScaleCase> {
protected:
    void beforeStart() override { setVariable("LUMIVANE_TIME_SCALE", std::string(GetParam().environment)); }
};

// A number of 0 or more overrides the description; anything else leaves it.
TEST_P(ProgramTimeScale, TheEnvironmentsScaleOverridesTheLabsOwn) {
    ASSERT_NE(harness->lab(), nullptr);
    EXPECT_DOUBLE_EQ(harness->lab()->description().timeScale, GetParam().scale);
    EXPECT_DOUBLE_EQ(platform::Clock::timeScale(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, ProgramTimeScale,
                         testing::Values(ScaleCase{"AQuarter", "0.25", 0.25}, ScaleCase{"NoNumber", "fast", 0.0}),
                         [](const testing::TestParamInfo<ScaleCase>& scale) { return std::string(scale.param.name); });

}  // namespace
