#pragma once

#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace program_test {

// A client of an X server, as a user's pointer on it: finds a program's shown
// window and clicks in it.
class XDisplayClient {
public:
    explicit XDisplayClient(const std::string& display);
    ~XDisplayClient();
    XDisplayClient(const XDisplayClient&) = delete;
    XDisplayClient& operator=(const XDisplayClient&) = delete;

    bool isConnected() const;

    // The shown top-level window whose WM_CLASS names `windowClass`; 0 when none.
    std::uint32_t shownWindowOfClass(const std::string& windowClass) const;

    // Moves the pointer onto `window` at (x, y) of the window and clicks the
    // left button there; false when the server did not take it.
    bool click(std::uint32_t window, int x, int y);

    // The window that has the keyboard focus of the server `connection` talks to; 0 when none.
    static std::uint32_t inputFocus(xcb_connection_t* connection);

private:
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_root = 0;
};

}  // namespace program_test
