#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _XDisplay;

// The ICC profile properties of the X server's root window ("ICC Profiles in X"):
// _ICC_PROFILE holds the first monitor's profile, _ICC_PROFILE_<n> monitor n's,
// each a literal ICC profile of 8-bit CARDINAL elements on the root window of
// the default screen.
namespace platform::displayprofile {

// Larger profiles are refused rather than read or sent whole.
inline constexpr std::size_t kLargestProfileBytes = std::size_t{64} << 20;

std::string profilePropertyName(std::uint32_t displayIndex);

struct ProfileProperty {
    bool present = false;
    std::vector<std::uint8_t> bytes;
};

class X11ProfileProperty {
public:
    // The server that $DISPLAY names; nothing, with the reason, when $DISPLAY
    // is unset or the server cannot be reached.
    static std::unique_ptr<X11ProfileProperty> open(std::string* why);
    ~X11ProfileProperty();
    X11ProfileProperty(const X11ProfileProperty&) = delete;
    X11ProfileProperty& operator=(const X11ProfileProperty&) = delete;

    // The display's property as it is now; nothing, with the reason, when it
    // cannot be read or is no 8-bit CARDINAL property.
    std::optional<ProfileProperty> read(std::uint32_t displayIndex, std::string* why);
    // Sets the property to `bytes`, or deletes it when `state` is absent; true
    // when the server accepted every request.
    bool write(std::uint32_t displayIndex, const ProfileProperty& state, std::string* why);

private:
    explicit X11ProfileProperty(_XDisplay* display) : m_display(display) {}
    bool replace(unsigned long atom, std::span<const std::uint8_t> bytes);

    _XDisplay* m_display;
};

}  // namespace platform::displayprofile
