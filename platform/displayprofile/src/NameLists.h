/*
 * Tells whether a list holds a name, by exact, case-sensitive comparison in list order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace platform::displayprofile {

inline bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace platform::displayprofile
