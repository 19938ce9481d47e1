/*
 * Reads, sets and deletes the ICC profile properties on the root window over an Xlib connection of
 * its own. The connection lasts from open to the destructor; read and write each hold an ErrorTrap
 * while they talk to the server and sync it to learn of refused requests, because Xlib buffers
 * requests and errors come back later. The traps share static state under one mutex, so only one
 * exists at a time in the process.
 */
#include "X11ProfileProperty.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::displayprofile {
namespace {

// Xlib reports protocol errors to one process-wide handler whose default ends
// the process. While a request of ours is in flight a handler that only notes
// the error stands in, for our connection only.
class ErrorTrap {
public:
    // The lock is taken before the shared state is touched and held for the object's life. The
    // mutex is not recursive, so a second trap must not be made on the same thread while one
    // lives.
    explicit ErrorTrap(::Display* display) : m_lock(mutex()) {
        trapped() = display;
        errorCode() = Success;
        m_previous = XSetErrorHandler(&note);
        previous() = m_previous;
    }
    ~ErrorTrap() {
        // m_lock is released only after this body, so the next trap sees the restored handler.
        XSetErrorHandler(m_previous);
        trapped() = nullptr;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the server to answer every request so far; the first error, or Success.
    int sync() {
        // False keeps queued events in place instead of discarding them.
        XSync(trapped(), False);
        return errorCode();
    }

private:
    using Handler = int (*)(::Display*, XErrorEvent*);

    // An Xlib error handler gets no context argument, so the state it needs is static.
    static std::mutex& mutex() {
        static std::mutex instance;
        return instance;
    }
    static ::Display*& trapped() {
        static ::Display* display = nullptr;
        return display;
    }
    static int& errorCode() {
        static int code = Success;
        return code;
    }
    static Handler& previous() {
        static Handler handler = nullptr;
        return handler;
    }
    static int note(::Display* display, XErrorEvent* event) {
        // Errors of other connections go on to the handler that was set before.
        if (display != trapped()) return previous() ? previous()(display, event) : 0;
        if (errorCode() == Success) errorCode() = event->error_code;
        return 0;
    }

    std::unique_lock<std::mutex> m_lock;
    Handler m_previous = nullptr;
};

std::string errorText(::Display* display, int code) {
    char text[128] = {};
    XGetErrorText(display, code, text, sizeof text);
    return text;
}

}  // namespace

std::string profilePropertyName(std::uint32_t displayIndex) {
    return displayIndex == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + std::to_string(displayIndex);
}

std::unique_ptr<X11ProfileProperty> X11ProfileProperty::open(std::string* why) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        if (why) *why = "no X display ($DISPLAY is not set)";
        return nullptr;
    }
    ::Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        if (why) *why = std::string("cannot open the X display ") + name;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<X11ProfileProperty>(new X11ProfileProperty(display));
}

X11ProfileProperty::~X11ProfileProperty() {
    XCloseDisplay(m_display);
}

std::optional<ProfileProperty> X11ProfileProperty::read(std::uint32_t displayIndex, std::string* why) {
    const std::string name = profilePropertyName(displayIndex);
    ErrorTrap trap(m_display);
    // True asks only for an existing atom, so a read creates none on the server.
    const Atom atom = XInternAtom(m_display, name.c_str(), True);
    if (atom == None) return ProfileProperty{};  // an atom no one named carries no property

    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // Offsets and lengths count 32-bit units; one more unit than the limit tells an oversized property.
    const int status = XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0,
                                          static_cast<long>(kLargestProfileBytes / 4 + 1), False, AnyPropertyType,
                                          &type, &format, &count, &bytesAfter, &data);
    // Frees Xlib's buffer on each return below.
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, &XFree);
    if (const int error = trap.sync(); status != Success || error != Success) {
        if (why) *why = "cannot read " + name + ": " + errorText(m_display, error != Success ? error : status);
        return std::nullopt;
    }
    // The atom exists but the root window has no such property.
    if (type == None) return ProfileProperty{};
    if (type != XA_CARDINAL || format != 8) {
        if (why) *why = name + " is no 8-bit CARDINAL property; it is left as it is";
        return std::nullopt;
    }
    // The request covers 16,777,217 units, or 67,108,868 bytes. A property of 67,108,865 bytes
    // thus arrives whole and only count shows that it is too large; one beyond the request leaves
    // bytesAfter above zero.
    if (bytesAfter != 0 || count > kLargestProfileBytes) {
        if (why) *why = name + " is larger than any profile the program handles";
        return std::nullopt;
    }
    return ProfileProperty{true, std::vector<std::uint8_t>(data, data + count)};
}

bool X11ProfileProperty::write(std::uint32_t displayIndex, const ProfileProperty& state, std::string* why) {
    const std::string name = profilePropertyName(displayIndex);
    if (state.present && (state.bytes.empty() || state.bytes.size() > kLargestProfileBytes)) {
        if (why) *why = "refused to set " + name + " to " + std::to_string(state.bytes.size()) + " bytes";
        return false;
    }
    ErrorTrap trap(m_display);
    // Setting creates the atom if needed; deleting only looks it up, and an unknown atom means
    // there is nothing to delete.
    const Atom atom = XInternAtom(m_display, name.c_str(), state.present ? False : True);
    if (state.present) {
        if (!replace(atom, state.bytes)) {
            if (why) *why = "cannot set " + name;
            return false;
        }
    } else if (atom != None) {
        XDeleteProperty(m_display, DefaultRootWindow(m_display), atom);
    }
    if (const int error = trap.sync(); error != Success) {
        if (why) *why = "the X server refused " + name + ": " + errorText(m_display, error);
        return false;
    }
    return true;
}

// Sends the bytes in pieces that fit the server's request size: the first
// replaces the property, the others append to it.
bool X11ProfileProperty::replace(unsigned long atom, std::span<const std::uint8_t> bytes) {
    // Zero means the server lacks the BIG-REQUESTS extension, so the ordinary limit applies.
    long maximumUnits = XExtendedMaxRequestSize(m_display);
    if (maximumUnits == 0) maximumUnits = XMaxRequestSize(m_display);
    // A unit is four bytes, so 64 units would make piece 0 and the loop below endless.
    if (maximumUnits <= 64) return false;
    // The ChangeProperty request's own fields take 24 bytes; keep a margin.
    const std::size_t piece = static_cast<std::size_t>(maximumUnits) * 4 - 256;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t length = std::min(piece, bytes.size() - offset);
        // With 65,535 units piece is 261,884, and 600,000 bytes go out as 261,884, 261,884 and
        // 76,232: one replace, then two appends.
        XChangeProperty(m_display, DefaultRootWindow(m_display), atom, XA_CARDINAL, 8,
                        offset == 0 ? PropModeReplace : PropModeAppend, bytes.data() + offset,
                        static_cast<int>(length));
        offset += length;
    }
    return true;
}

}  // namespace platform::displayprofile
