/*
 * Puts a display's profile into a property of the X server and takes it back. Publishing keeps the
 * property's earlier state in the record and saves that record before the first write, so that
 * restoring can put the same state back, absence included. Both directions end in the same write
 * and read-back, and a failure comes back as a false outcome with its reason.
 */
#include <algorithm>

#include "Publishers.h"
#include "X11ProfileProperty.h"

namespace platform::displayprofile {
namespace {

bool holds(const ProfileProperty& actual, const ProfileProperty& expected) {
    // Bytes are compared only when the property is meant to exist; two absent properties match
    // whatever their bytes are.
    return actual.present == expected.present && (!expected.present || actual.bytes == expected.bytes);
}

// Sets the property and reads it back: only a property that holds the bytes counts.
PublisherOutcome writeAndCheck(X11ProfileProperty& server, std::uint32_t display, const ProfileProperty& state) {
    const std::string name = profilePropertyName(display);
    std::string why;
    if (!server.write(display, state, &why)) return {false, why};
    const auto now = server.read(display, &why);
    if (!now) return {false, why};
    if (!holds(*now, state)) return {false, name + " does not hold what was set"};
    return {true, state.present ? name + " holds the " + std::to_string(state.bytes.size()) + "-byte profile"
                                : name + " removed"};
}

}  // namespace

PublisherOutcome publishOnX11(const DisplayTarget& display, std::span<const std::uint8_t> profile,
                              DisplayAssignment& record, const SaveRecord& save) {
    std::string why;
    const auto server = X11ProfileProperty::open(&why);
    if (!server) return {false, why};
    // Only the first publication records the state: a later one would read the profile set here
    // and lose the original.
    if (!record.x11Previous) {
        const auto current = server->read(display.index, &why);
        if (!current) return {false, why};
        record.x11Previous = *current;
        if (!save(&why)) {
            // The property is still untouched at this point, and the emptied field makes the next
            // attempt read it again.
            record.x11Previous.reset();
            return {false, "cannot record the display's profile: " + why};
        }
    }
    return writeAndCheck(*server, display.index, {true, std::vector<std::uint8_t>(profile.begin(), profile.end())});
}

PublisherOutcome restoreOnX11(const DisplayAssignment& record) {
    std::string why;
    const auto server = X11ProfileProperty::open(&why);
    if (!server) return {false, why};
    // The record must hold a previous state, as publishOnX11 leaves it; an absent one removes the
    // property.
    return writeAndCheck(*server, record.display, *record.x11Previous);
}

}  // namespace platform::displayprofile
