#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace platform::testing {

// The root-window properties of an X server, read and written over a
// connection of their own with plain Xlib calls, apart from the code under
// test. Keeps Xlib's headers (and their macros) out of the test sources.
class RootWindowProperties {
public:
    struct Property {
        std::string type;  // the type atom's name, "CARDINAL" for a profile
        int format = 0;    // 8, 16 or 32
        std::vector<std::uint8_t> bytes;
    };

    // Throws std::runtime_error when the server cannot be reached.
    explicit RootWindowProperties(const std::string& displayName);
    ~RootWindowProperties();
    RootWindowProperties(const RootWindowProperties&) = delete;
    RootWindowProperties& operator=(const RootWindowProperties&) = delete;

    // Nothing when the property does not exist. Only 8-bit contents are kept.
    std::optional<Property> get(const std::string& name);
    // Replaces the property with 8-bit elements of the named type.
    void set(const std::string& name, const std::vector<std::uint8_t>& bytes, const std::string& type = "CARDINAL");

private:
    _XDisplay* m_display;
};

}  // namespace platform::testing
