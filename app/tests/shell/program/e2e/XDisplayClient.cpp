/*
 * Talks to an X server over its own xcb connection: finds a shown window by its class, sends it a
 * left click and reads which window has the focus. The constructor connects and picks the root
 * window, on which the search and the click both depend. Failures come back as 0 or false. Replies
 * are held in owning pointers, as xcb leaves freeing them to the caller.
 */
#include "XDisplayClient.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

namespace program_test {
namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// WM_CLASS holds two texts, the instance and the class, each ended by a NUL.
bool classNames(xcb_connection_t* connection, xcb_window_t window, const std::string& wanted) {
    // The length 256 counts four-byte units, so up to 1024 bytes are read.
    const auto reply = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr));
    if (!reply) return false;
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    // For "pell", NUL, "Pell", NUL the length is 10: names begin at 0 and 5, and 10 ends the loop.
    // strnlen keeps the last name within the property if its NUL is absent.
    for (int begin = 0; begin < length;) {
        const std::string name(text + begin, strnlen(text + begin, static_cast<std::size_t>(length - begin)));
        if (name == wanted) return true;
        begin += static_cast<int>(name.size()) + 1;
    }
    return false;
}

}  // namespace

XDisplayClient::XDisplayClient(const std::string& display) {
    int screenNumber = 0;
    m_connection = xcb_connect(display.c_str(), &screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    // The display text may name a screen: ":5.1" gives 1, so one step is taken from the first
    // screen.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem > 0) m_root = screens.data->root;
}

XDisplayClient::~XDisplayClient() {
    if (m_connection != nullptr) xcb_disconnect(m_connection);
}

// Asked anew before a search or click, since a connection can fail after it was made.
bool XDisplayClient::isConnected() const {
    return m_connection != nullptr && xcb_connection_has_error(m_connection) == 0 && m_root != 0;
}

// Looks at direct children of the root only, from the bottom of the stack up, and returns the
// first match.
std::uint32_t XDisplayClient::shownWindowOfClass(const std::string& windowClass) const {
    if (!isConnected()) return 0;
    const auto tree = own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        // A window may vanish between the two requests; it then has no attributes and is passed
        // over.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (classNames(m_connection, children[i], windowClass)) return children[i];
    }
    return 0;
}

bool XDisplayClient::click(std::uint32_t window, int x, int y) {
    if (!isConnected()) return false;
    // The pointer moves in as a user's does: the window sees it enter and move.
    xcb_warp_pointer(m_connection, XCB_NONE, window, 0, 0, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    // The events carry root coordinates too: for a window at (100, 50), a click at (10, 20) is
    // (110, 70) on the root.
    const auto translated = own(xcb_translate_coordinates_reply(
        m_connection,
        xcb_translate_coordinates(m_connection, window, m_root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
        nullptr));
    if (!translated) return false;
    for (const auto type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = static_cast<std::uint8_t>(type);
        event.detail = 1;  // the left button
        event.time = XCB_CURRENT_TIME;
        event.root = m_root;
        event.event = window;
        event.child = XCB_NONE;
        event.root_x = translated->dst_x;
        event.root_y = translated->dst_y;
        event.event_x = static_cast<std::int16_t>(x);
        event.event_y = static_cast<std::int16_t>(y);
        // The state tells which buttons were down just before the event: none at the press, the
        // left one at the release.
        event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        event.same_screen = 1;
        const std::uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE;
        xcb_send_event(m_connection, 0, window, mask, reinterpret_cast<const char*>(&event));
    }
    // A round trip: the server has taken everything sent before its answer.
    return own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)) != nullptr;
}

// Uses the caller's connection, not a member's. 0 can mean no connection, no reply or no focused
// window.
std::uint32_t XDisplayClient::inputFocus(xcb_connection_t* connection) {
    if (connection == nullptr) return 0;
    const auto focus = own(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus ? focus->focus : 0;
}

}  // namespace program_test
