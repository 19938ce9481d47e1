#pragma once

#include <cstdint>

namespace app::displays {
class IScreenList;
}

namespace app::facade {

// Colour depth and pixel size of a display.
struct DisplayProperties {
    std::int32_t colorDepth = 0;
    std::int32_t resX = 0;
    std::int32_t resY = 0;
};

// The display's current mode as the desktop reports it: its bits per pixel
// (0 when unknown) and its size in device pixels; all 0 for a display the
// desktop does not show.
DisplayProperties findMonitorColorDepth(const displays::IScreenList& screens, std::uint32_t displayId);

}  // namespace app::facade
