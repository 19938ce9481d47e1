#include "platform/testing/XvfbServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {
namespace {

constexpr int kStartLimitMilliseconds = 20000;

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// The display number Xvfb writes to the pipe once it accepts connections.
std::string readDisplayNumber(int descriptor) {
    std::string number;
    pollfd waiting{descriptor, POLLIN, 0};
    while (::poll(&waiting, 1, kStartLimitMilliseconds) > 0) {
        char buffer[16];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count <= 0) break;
        number.append(buffer, static_cast<std::size_t>(count));
        if (number.find('\n') != std::string::npos) return number.substr(0, number.find('\n'));
    }
    return {};
}

}  // namespace

bool XvfbServer::isInstalled() {
    return !findOnPath("Xvfb").empty();
}

XvfbServer::XvfbServer() {
    const std::string program = findOnPath("Xvfb");
    if (program.empty()) throw std::runtime_error("Xvfb is not installed");
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    m_process = ::fork();
    if (m_process == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(channel[1], 3);  // dup2 clears close-on-exec on the copy
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        // Requests of at most 4 MiB (the least the server takes), so that a test can
        // send a property larger than one request.
        ::execl(program.c_str(), "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-maxbigreqsize", "1", "-screen",
                "0", "320x240x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(channel[1]);
    const std::string number = m_process > 0 ? readDisplayNumber(channel[0]) : std::string();
    ::close(channel[0]);
    if (number.empty()) {
        stop();
        throw std::runtime_error("Xvfb did not start");
    }
    m_displayName = ":" + number;
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    if (m_process <= 0) return;
    ::kill(m_process, SIGTERM);
    int status = 0;
    ::waitpid(m_process, &status, 0);
    m_process = -1;
}

}  // namespace platform::testing
