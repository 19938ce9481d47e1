/*
 * Checks that the hub's queries describe the monitor only between a start and a stop of the
 * engine, and otherwise answer with no name, the id 0xFFFFFFFF and, after the stop, a peak
 * brightness of 0.
 */
#include <gtest/gtest.h>

#include "FacadeTestKit.h"
#include "facade/HubConnection.h"

namespace app::facade::testing {
namespace {

TEST(FacadeQueries, TheHubSeesTheMonitorOnlyWhileTheEngineRuns) {
    FacadeLab lab;
    // The same object is used throughout, so its answers must follow the engine's present state
    // and not what held when it was built.
    const FacadeQueries queries(*lab.engine, {});
    EXPECT_EQ(queries.currentMonitorModelName(), std::nullopt);
    EXPECT_EQ(queries.currentDisplayId(), 0xFFFFFFFFU);
    EXPECT_EQ(queries.initializationStatus(), kStateNotStarted);

    ASSERT_TRUE(lab.start());
    EXPECT_EQ(queries.currentMonitorModelName(), kLabModel);
    EXPECT_NE(queries.currentDisplayId(), 0xFFFFFFFFU);
    EXPECT_EQ(queries.initializationStatus(), kStateInitialised);

    ASSERT_TRUE(lab.stop());
    EXPECT_EQ(queries.currentMonitorModelName(), std::nullopt);
    EXPECT_EQ(queries.currentDisplayId(), 0xFFFFFFFFU);
    EXPECT_EQ(queries.peakBrightness(1), 0U);
}

}  // namespace
}  // namespace app::facade::testing
