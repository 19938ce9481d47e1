#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app::displays {

// The two lists of supported EDID product names. Membership is exact and
// case-sensitive; the first list gives DDC/CI initialisation type 1, the second 2.
struct SupportedMonitorNames {
    std::vector<std::string> names;
    std::vector<std::string> namesType2;

    // The catalogue's lists.
    static SupportedMonitorNames fromCatalogue();

    bool contains(std::string_view name) const { return initializationType(name) != 0; }
    // 1, 2, or 0 when neither list holds the name.
    int initializationType(std::string_view name) const;
};

}  // namespace app::displays
