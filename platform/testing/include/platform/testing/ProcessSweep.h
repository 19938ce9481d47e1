#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

// Finding and ending the processes a test started, however far they were
// passed on (detached programs that a program it ran started in turn): every
// process inherits the test's environment, so an entry unique to the test
// finds them all.
namespace platform::testing {

// What a file of /proc holds, or as much as could be read before an error:
// a process that ends while its file is read fails the read (ESRCH), which
// ends the text instead of throwing as the standard streams do.
std::string readProcessFile(const std::filesystem::path& file);

// The running processes other than this one whose environment (as they were
// started) holds `entry`, e.g. "HOME=/tmp/test-home". Processes that have
// ended but not been reaped yet are left out.
std::vector<pid_t> processesWithEnvironmentEntry(const std::string& entry);

// Looks every 10 ms, for at most `limit`, until exactly `count` processes hold
// `entry`; gives those last found.
std::vector<pid_t> waitForProcesses(const std::string& entry, std::size_t count,
                                    std::chrono::milliseconds limit = std::chrono::seconds(5));

// The processes of `processes` that are not children of this process: those
// that got away from the object that started them (children are ended by
// their owners, e.g. a QProcess or a server object).
std::vector<pid_t> leftBehind(const std::vector<pid_t>& processes);

// A short description of a process for failure texts: "1234 Sweepcraft".
std::string describeProcess(pid_t process);

// Ends each process: SIGTERM, then SIGKILL for any still running after `grace`.
void endProcesses(const std::vector<pid_t>& processes, std::chrono::milliseconds grace);

}  // namespace platform::testing
