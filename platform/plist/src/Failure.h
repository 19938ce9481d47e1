#pragma once

#include <string>

namespace platform::plist {

// Gives the reason to a caller that asked for one; always false.
inline bool fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace platform::plist
