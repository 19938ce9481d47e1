/*
 * Runs a server as a child process and ties its life to the object. The constructor forks, the
 * child puts the pipe's write end on descriptor 3 and runs the program, and the parent waits for a
 * full line on the read end. Without one, stop() ends and reaps the child, which leaves the object
 * not running.
 */
#include "platform/testing/ChildServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {
namespace {

// Collects reads until a line end shows up, so "4" followed by "2\n" gives "42". A timeout or a
// closed pipe gives an empty string, even after part of a line.
std::string readLine(int descriptor, int limitMilliseconds) {
    std::string text;
    pollfd waiting{descriptor, POLLIN, 0};
    while (::poll(&waiting, 1, limitMilliseconds) > 0) {
        char buffer[256];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.find('\n') != std::string::npos) return text.substr(0, text.find('\n'));
    }
    return {};
}

}  // namespace

std::string ChildServer::findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty $PATH entry stands for the current folder.
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

ChildServer::ChildServer(const std::string& program, const std::vector<std::string>& arguments, int limitMilliseconds) {
    // Everything the child uses is made before the fork: it only calls what is safe there.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return;
    const pid_t parent = ::getpid();
    m_process = ::fork();
    if (m_process == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would come, so a changed parent
        // id ends the child here.
        if (::getppid() != parent) ::_exit(1);
        ::dup2(channel[1], 3);  // dup2 clears close-on-exec on the copy
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    // The write end is closed first: otherwise a child that exits early would cause no
    // end-of-file, and the wait would run to its limit.
    if (m_process > 0) m_line = readLine(channel[0], limitMilliseconds);
    ::close(channel[0]);
    if (m_line.empty()) stop();
}

ChildServer::~ChildServer() { stop(); }

void ChildServer::stop() {
    if (m_process <= 0) return;
    ::kill(m_process, SIGTERM);
    int status = 0;
    ::waitpid(m_process, &status, 0);
    // Makes a later stop(), such as the destructor's, do nothing.
    m_process = -1;
}

}  // namespace platform::testing
