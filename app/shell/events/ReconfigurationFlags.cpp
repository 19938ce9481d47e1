/*
 * Compares two desktop snapshots and turns the differences into flag words. Removals come first,
 * in the order of the old list, then the added or changed screens in the order of the new one. An
 * entry holds flags without a screen name, so a caller learns what happened but not to which
 * screen.
 */
#include "shell/events/ReconfigurationFlags.h"

#include <algorithm>

namespace app::events {
namespace {

const displays::ScreenSnapshot* findByName(const std::vector<displays::ScreenSnapshot>& screens,
                                           const std::string& name) {
    // The pointer leads into the caller's vector, so it lasts only while that vector is unchanged.
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const auto& s) { return s.name == name; });
    return found == screens.end() ? nullptr : &*found;
}

// Another screen covers exactly the same area.
bool isMirrored(const std::vector<displays::ScreenSnapshot>& screens, const displays::ScreenSnapshot& screen) {
    return std::any_of(screens.begin(), screens.end(), [&](const auto& other) {
        return other.name != screen.name && other.geometry == screen.geometry;
    });
}

}  // namespace

std::vector<std::uint32_t> reconfigurationsBetween(const std::vector<displays::ScreenSnapshot>& before,
                                                   const std::vector<displays::ScreenSnapshot>& after) {
    std::vector<std::uint32_t> changes;
    for (const auto& old : before) {
        if (findByName(after, old.name) == nullptr) changes.push_back(kRemoved);
    }
    for (const auto& screen : after) {
        const displays::ScreenSnapshot* old = findByName(before, screen.name);
        std::uint32_t flags = 0;
        if (old == nullptr) {
            flags |= kAdded;
            if (isMirrored(after, screen)) flags |= kMirrored;
        } else {
            if (old->geometry.topLeft() != screen.geometry.topLeft()) flags |= kMoved;
            if (old->geometry.size() != screen.geometry.size()) flags |= kSetMode;
            // Each snapshot is judged against its own list. If B moves from (1920,0) onto an
            // equally sized A at (0,0), B yields kMoved | kMirrored = 0x402 and the unmoved A
            // yields 0x400.
            const bool wasMirrored = isMirrored(before, *old);
            const bool mirrored = isMirrored(after, screen);
            if (mirrored && !wasMirrored) flags |= kMirrored;
            if (!mirrored && wasMirrored) flags |= kUnmirrored;
        }
        if (flags != 0) changes.push_back(flags);
    }
    return changes;
}

}  // namespace app::events
