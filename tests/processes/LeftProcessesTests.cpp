#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/testing/ProcessSweep.h"

namespace {

using namespace std::chrono_literals;
using platform::testing::waitForProcesses;

// An entry of this test's own, so that nothing else of the run is touched.
std::string ownEntry(const char* what) {
    return std::string("LUMIVANE_PROCESS_CHECK_") + what + "=" + std::to_string(::getpid());
}

// A process left behind as a test's detached launch is: its starter has ended,
// so it runs on under no test.
void leaveProcessBehind(const std::string& entry) {
    ASSERT_EQ(std::system((entry + " sleep 60 >/dev/null 2>&1 &").c_str()), 0);
}

struct CheckRun {
    int status;
    std::string output;
};

CheckRun runCheck(const std::string& entry) {
    const std::string command = "bash '" LUMIVANE_LEFT_PROCESSES "' '" + entry + "' 2>&1";
    FILE* check = ::popen(command.c_str(), "r");
    if (check == nullptr) return {-1, {}};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, check) != nullptr) output += buffer;
    const int status = ::pclose(check);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(LeftProcesses, TheLastCheckEndsWhatTheTestsLeftAndFails) {
    const std::string entry = ownEntry("LEFT");
    leaveProcessBehind(entry);
    leaveProcessBehind(entry);
    ASSERT_EQ(waitForProcesses(entry, 2).size(), 2U);

    const CheckRun found = runCheck(entry);
    EXPECT_EQ(found.status, 1) << found.output;
    EXPECT_NE(found.output.find("sleep 60"), std::string::npos) << found.output;
    EXPECT_NE(found.output.find("2 process(es)"), std::string::npos) << found.output;
    EXPECT_TRUE(waitForProcesses(entry, 0).empty()) << "the check ends what it found";

    const CheckRun clean = runCheck(entry);
    EXPECT_EQ(clean.status, 0) << clean.output;
}

// A process of a test that still runs (under this test, under ctest) is not left behind.
TEST(LeftProcesses, ARunningTestsProcessIsNotLeftBehind) {
    const std::string entry = ownEntry("RUNNING");
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", (entry + " exec sleep 60").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitForProcesses(entry, 1).size(), 1U);
    const char* ctest = std::getenv("LUMIVANE_TEST_RUN");
    if (ctest == nullptr) {
        platform::testing::endProcesses({child}, 1s);
        ::waitpid(child, nullptr, 0);
        GTEST_SKIP() << "not run by ctest: the check would take this test's own child for a left one";
    }
    const CheckRun check = runCheck(entry);
    EXPECT_EQ(check.status, 0) << check.output;
    platform::testing::endProcesses({child}, 1s);
    ::waitpid(child, nullptr, 0);
}

// The sweep ends what it is given: gently first, by force after the grace.
TEST(ProcessSweep, EndsTheProcessesFoundByTheirEnvironment) {
    const std::string entry = ownEntry("SWEEP");
    ASSERT_EQ(std::system((entry + " sh -c 'trap \"\" TERM; exec sleep 60' >/dev/null 2>&1 &").c_str()), 0);
    leaveProcessBehind(entry);
    const std::vector<pid_t> found = waitForProcesses(entry, 2);
    ASSERT_EQ(found.size(), 2U);
    for (const pid_t process : found) EXPECT_FALSE(platform::testing::describeProcess(process).empty());
    platform::testing::endProcesses(found, 300ms);
    EXPECT_TRUE(waitForProcesses(entry, 0).empty()) << "one that ignores SIGTERM is killed";
}

// A read that fails (a process ending while its file is read fails with
// ESRCH; a folder fails with EISDIR) ends the text; it must not throw out of a
// sweep, as the standard streams do.
TEST(ProcessSweep, AFileThatCannotBeReadGivesWhatWasRead) {
    const std::string folder = "/proc/" + std::to_string(::getpid());
    const struct {
        std::string file;
        std::string expected;
    } cases[] = {
        {folder, ""},
        {folder + "/no-such-file", ""},
        {folder + "/stat", std::to_string(::getpid()) + " ("},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.file);
        std::string text;
        EXPECT_NO_THROW(text = platform::testing::readProcessFile(each.file));
        EXPECT_EQ(text.substr(0, each.expected.size()), each.expected);
        if (each.expected.empty()) {
            EXPECT_TRUE(text.empty());
        }
    }
}

}  // namespace
