#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "helpers/SiblingPrograms.h"
#include "platform/testing/ProcessSweep.h"

// Every test in a home folder of its own ends what it started: a program a
// helper launched detached (so that it outlives its starter) is found by the
// test's home in its environment and ended with the test.
namespace {

using namespace std::chrono_literals;

class OneTest : public helpers_test::HomeFolderTest {
public:
    using HomeFolderTest::home;
    using HomeFolderTest::SetUp;
    using HomeFolderTest::TearDown;
    void TestBody() override {}
};

std::size_t runningWithHome(const OneTest& test) {
    return platform::testing::processesWithEnvironmentEntry("HOME=" + test.home().string()).size();
}

bool waitForCount(const OneTest& test, std::size_t count) {
    for (int i = 0; i < 500; ++i) {
        if (runningWithHome(test) == count) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(HomeFolderSweep, ADetachedLaunchEndsWithTheTest) {
    OneTest test;
    test.SetUp();
    ASSERT_TRUE(helpers::launchDetached("/bin/sleep", {"60"}));
    ASSERT_TRUE(helpers::launchDetached("/bin/sh", {"-c", "trap '' TERM; exec sleep 60"}));
    ASSERT_TRUE(waitForCount(test, 2));
    test.TearDown();
    EXPECT_TRUE(waitForCount(test, 0)) << "the test's processes outlived it";
}

}  // namespace
