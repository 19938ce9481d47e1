/*
 * Reads and writes properties on the default root window of an X server, over a connection that
 * lives as long as the object. Reading separates a property that is absent from one that cannot be
 * read, and writing returns only after the server has handled the change.
 */
#include "platform/testing/RootWindowProperties.h"

#include <memory>
#include <stdexcept>

#include <X11/Xlib.h>

namespace platform::testing {

RootWindowProperties::RootWindowProperties(const std::string& displayName)
    : m_display(XOpenDisplay(displayName.c_str())) {
    // The destructor does not run after this throw, so XCloseDisplay only ever gets an open
    // connection.
    if (m_display == nullptr) throw std::runtime_error("cannot connect to the X server " + displayName);
}

RootWindowProperties::~RootWindowProperties() {
    XCloseDisplay(m_display);
}

std::optional<RootWindowProperties::Property> RootWindowProperties::get(const std::string& name) {
    // False creates the atom when it is unknown, so an absent property shows later as type None
    // and not as a missing atom.
    const Atom atom = XInternAtom(m_display, name.c_str(), False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // 2^24 units of 32 bits: far beyond any property a test sets.
    const int status = XGetWindowProperty(m_display, DefaultRootWindow(m_display), atom, 0, 1L << 24, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    // Takes the buffer before the checks below, so that a throw or an early return frees it too; a
    // null pointer is not passed to XFree.
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, &XFree);
    if (status != Success) throw std::runtime_error("cannot read the property " + name);
    if (type == None) return std::nullopt;
    Property property;
    char* typeName = XGetAtomName(m_display, type);
    property.type = typeName ? typeName : "";
    if (typeName) XFree(typeName);
    property.format = format;
    // Xlib counts elements, not bytes; only for format 8 are the two the same.
    if (format == 8 && data != nullptr) property.bytes.assign(data, data + count);
    return property;
}

void RootWindowProperties::set(const std::string& name, const std::vector<std::uint8_t>& bytes,
                               const std::string& type) {
    XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, name.c_str(), False),
                    XInternAtom(m_display, type.c_str(), False), 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    // Waits until the server has processed the request, so that a reader on another connection
    // sees the new property.
    XSync(m_display, False);
}

}  // namespace platform::testing
