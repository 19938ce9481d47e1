#include "platform/testing/XvfbServer.h"

#include <stdexcept>

#include "platform/testing/ChildServer.h"

namespace platform::testing {
namespace {

constexpr int kStartLimitMilliseconds = 20000;

}  // namespace

bool XvfbServer::isInstalled() {
    return !ChildServer::findOnPath("Xvfb").empty();
}

XvfbServer::XvfbServer(const std::string& screen) {
    const std::string program = ChildServer::findOnPath("Xvfb");
    if (program.empty()) throw std::runtime_error("Xvfb is not installed");
    // Requests of at most 4 MiB (the least the server takes), so that a test can
    // send a property larger than one request. The display number comes on descriptor 3.
    m_server = std::make_unique<ChildServer>(
        program,
        std::vector<std::string>{"-displayfd", "3", "-nolisten", "tcp", "-maxbigreqsize", "1", "-screen", "0", screen},
        kStartLimitMilliseconds);
    if (!m_server->isRunning()) throw std::runtime_error("Xvfb did not start");
    m_displayName = ":" + m_server->line();
}

XvfbServer::~XvfbServer() = default;

}  // namespace platform::testing
