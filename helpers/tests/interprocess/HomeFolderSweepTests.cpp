#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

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

bool waitForCount(const std::filesystem::path& home, std::size_t count) {
    return platform::testing::waitForProcesses("HOME=" + home.string(), count).size() == count;
}

// A detached launch ends with the test; a child that an object of the test
// still owns is left to its owner.
TEST(HomeFolderSweep, ADetachedLaunchEndsWithTheTest) {
    std::filesystem::path home;
    pid_t owned = 0;
    {
        OneTest test;
        test.SetUp();
        home = test.home();
        ASSERT_TRUE(helpers::launchDetached("/bin/sleep", {"60"}));
        ASSERT_TRUE(helpers::launchDetached("/bin/sh", {"-c", "trap '' TERM; exec sleep 60"}));
        owned = ::fork();
        if (owned == 0) {
            ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_TRUE(waitForCount(home, 3));
        test.TearDown();
    }
    EXPECT_TRUE(waitForCount(home, 1)) << "the test's detached processes outlived it";
    EXPECT_EQ(::kill(owned, 0), 0) << "the child its owner ends is left to it";
    platform::testing::endProcesses({owned}, 1s);
    ::waitpid(owned, nullptr, 0);
}

}  // namespace
