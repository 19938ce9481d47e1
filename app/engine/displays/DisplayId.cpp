/*
 * Hashes a connector name to a display id and moves the two reserved hash values to their
 * neighbours.
 */
#include "displays/DisplayId.h"

namespace app::displays {

std::uint32_t displayIdForConnector(std::string_view connectorName) {
    // 32-bit FNV-1a.
    std::uint32_t hash = 2166136261U;
    // An empty name skips the loop and gets the starting value, 2166136261, as its id.
    for (const char c : connectorName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619U;
    }
    if (hash == 0) return 1;
    if (hash == kNoDisplayId) return kNoDisplayId - 1;
    return hash;
}

}  // namespace app::displays
