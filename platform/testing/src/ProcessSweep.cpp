/*
 * Finds processes by reading /proc and ends them by signal. The search reads each process's
 * environ file and compares whole entries, and waitForProcesses repeats it until the number fits.
 * A process counts as running by the state letter in its stat file, so a zombie is treated as
 * ended both in the search and while endProcesses waits. Processes may vanish between any two
 * steps; their files then read as empty text, which the callers handle.
 */
#include "platform/testing/ProcessSweep.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <unistd.h>

namespace platform::testing {

std::string readProcessFile(const std::filesystem::path& file) {
    std::string text;
    std::FILE* const stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, count);
    std::fclose(stream);
    return text;
}

namespace {

// A process that has ended (reaped or not) no longer runs.
bool isRunning(pid_t process) {
    // Signal 0 only tests for existence. Other errors, such as EPERM for another user's process,
    // still mean that it exists.
    if (::kill(process, 0) != 0 && errno == ESRCH) return false;
    const std::string stat = readProcessFile("/proc/" + std::to_string(process) + "/stat");
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const auto close = stat.rfind(')');
    // The last parenthesis is taken because a name may contain some itself: in "12 (a) b) S 1" the
    // state is S. Empty text, from a process already gone, ends here as well.
    if (close == std::string::npos || close + 2 >= stat.size()) return false;
    const char state = stat[close + 2];
    return state != 'Z' && state != 'X';
}

// The environment is a run of entries separated by NUL bytes. Comparing whole entries keeps
// "HOME=/tmp/a" from matching "HOME=/tmp/ab".
bool holdsEntry(const std::string& environment, const std::string& entry) {
    std::size_t begin = 0;
    while (begin < environment.size()) {
        std::size_t end = environment.find('\0', begin);
        if (end == std::string::npos) end = environment.size();
        if (environment.compare(begin, end - begin, entry) == 0) return true;
        begin = end + 1;
    }
    return false;
}

}  // namespace

std::vector<pid_t> processesWithEnvironmentEntry(const std::string& entry) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& folder : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = folder.path().filename().string();
        // Only the all-digit folders of /proc are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto process = static_cast<pid_t>(std::atol(name.c_str()));
        if (process == ::getpid() || !isRunning(process)) continue;
        // An environ file that cannot be read gives empty text, so that process is not reported.
        if (holdsEntry(readProcessFile(folder.path() / "environ"), entry)) found.push_back(process);
    }
    return found;
}

// Looks at least once, even with a limit of 0. A count of 0 waits until the processes are gone.
std::vector<pid_t> waitForProcesses(const std::string& entry, std::size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<pid_t> found = processesWithEnvironmentEntry(entry);
    while (found.size() != count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        found = processesWithEnvironmentEntry(entry);
    }
    return found;
}

std::vector<pid_t> leftBehind(const std::vector<pid_t>& processes) {
    std::vector<pid_t> left;
    for (const pid_t process : processes) {
        const std::string stat = readProcessFile("/proc/" + std::to_string(process) + "/stat");
        // "pid (name) S ppid ...": the parent follows the state.
        const auto close = stat.rfind(')');
        // In ") S 42" the parent id starts 4 characters after the parenthesis. A process whose
        // stat is unreadable gets parent 0 and is therefore listed as left behind.
        const pid_t parent = close != std::string::npos ? static_cast<pid_t>(std::atol(stat.c_str() + close + 4)) : 0;
        if (parent != ::getpid()) left.push_back(process);
    }
    return left;
}

std::string describeProcess(pid_t process) {
    std::string command = readProcessFile("/proc/" + std::to_string(process) + "/comm");
    if (!command.empty() && command.back() == '\n') command.pop_back();
    return std::to_string(process) + " " + command;
}

void endProcesses(const std::vector<pid_t>& processes, std::chrono::milliseconds grace) {
    // All are signalled before any is waited for, so they shut down side by side and share one
    // grace period instead of having one each.
    for (const pid_t process : processes) ::kill(process, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (const pid_t process : processes) {
        while (isRunning(process) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (isRunning(process)) ::kill(process, SIGKILL);
    }
}

}  // namespace platform::testing
