#pragma once

#include <memory>
#include <string>

namespace platform::testing {

class ChildServer;

// A private virtual X server (Xvfb) on a display number it picks itself, for
// tests of code that talks to an X server. Ended with the object, or with the
// test process.
class XvfbServer {
public:
    // Whether Xvfb can be started at all (it is on the PATH).
    static bool isInstalled();

    // One screen of `screen` ("WIDTHxHEIGHTxDEPTH"); throws std::runtime_error
    // when the server does not come up.
    explicit XvfbServer(const std::string& screen = "320x240x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The value for $DISPLAY, for example ":7".
    const std::string& displayName() const { return m_displayName; }

private:
    std::unique_ptr<ChildServer> m_server;
    std::string m_displayName;
};

}  // namespace platform::testing
