#pragma once

#include <cstdint>
#include <vector>

#include "displays/ScreenList.h"

namespace app::events {

// The change flags of one display reconfiguration, as the debounce reads them.
enum ReconfigurationFlag : std::uint32_t {
    kBeginConfiguration = 0x1,
    kMoved = 0x2,
    kSetMain = 0x4,
    kSetMode = 0x8,
    kAdded = 0x10,
    kRemoved = 0x20,
    kEnabled = 0x100,
    kDisabled = 0x200,
    kMirrored = 0x400,
    kUnmirrored = 0x800,
    kDesktopShapeChanged = 0x1000,
};

// Only these start a display-change handling; the others only mark a recent change.
inline constexpr std::uint32_t kHandledReconfigurationFlags = kMoved | kSetMode | kAdded | kRemoved | kMirrored | kUnmirrored;

inline bool startsDisplayChangeHandling(std::uint32_t flags) { return (flags & kHandledReconfigurationFlags) != 0; }

// The flags of each screen that changed between two snapshots of the desktop
// (screens matched by name): added, removed, moved, a new size, and whether
// it came to share or stopped sharing its place with another screen (mirroring).
// Screens without a change give no entry.
std::vector<std::uint32_t> reconfigurationsBetween(const std::vector<displays::ScreenSnapshot>& before,
                                                   const std::vector<displays::ScreenSnapshot>& after);

}  // namespace app::events
