#include <gtest/gtest.h>

#include "LabMeasurements.h"
#include "lab/description/LabDescription.h"
#include "lab/harness/LabApplication.h"
#include "lab/instruments/VirtualInstrument.h"

namespace {

// The kit's after-run measurement on an untouched default lab: the panel's
// own white at full brightness, its primaries, and a grey ramp that rises
// from the black level to the white.
TEST(ScreenTestKit, MeasuresWhitePrimariesAndGreysOnTheLab) {
    const auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    lab::LabApplication application(*load.description);
    const auto measured = screen_test::measureAfterRun(screen_test::labMeasuringPorts(application));
    ASSERT_TRUE(measured);
    const auto& panel = load.description->panel;
    EXPECT_NEAR(measured->white.x(), panel.white.x, 0.01);
    EXPECT_NEAR(measured->white.y(), panel.white.y, 0.01);
    EXPECT_GT(measured->white.Y, 50.0);
    EXPECT_NEAR(measured->red.x(), panel.red.x, 0.02);
    EXPECT_NEAR(measured->green.y(), panel.green.y, 0.02);
    EXPECT_NEAR(measured->blue.x(), panel.blue.x, 0.02);
    EXPECT_NEAR(measured->greys.back().Y, measured->white.Y, measured->white.Y * 0.01);
    for (std::size_t i = 1; i < measured->greys.size(); ++i) EXPECT_GT(measured->greys[i].Y, measured->greys[i - 1].Y) << i;
}

// A failing instrument gives no measurements rather than partial ones.
TEST(ScreenTestKit, MeasurementFailsWithTheInstrument) {
    const auto load = lab::loadLabDescription(lab::labDataFolder() / "default.json");
    ASSERT_TRUE(load) << load.error;
    lab::LabApplication application(*load.description);
    application.instrument().setFailing(true);
    EXPECT_FALSE(screen_test::measureAfterRun(screen_test::labMeasuringPorts(application)));
}

}  // namespace
