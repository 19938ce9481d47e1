#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/displayprofile/DisplayProfile.h"

// Which output a display id names, for the display-profile layer: the
// position of the display in the desktop's order and its connector name.
namespace app::displays {
class IDisplaySource;
}

namespace app::profiles {

// The connector names of the online displays, in the desktop's order;
// nothing when the desktop cannot be asked.
using ConnectorOrder = std::function<std::optional<std::vector<std::string>>()>;

// The display whose connector gives `displayId`; nothing when none does.
std::optional<platform::displayprofile::DisplayTarget> targetForDisplayId(std::uint32_t displayId,
                                                                          const std::vector<std::string>& connectors);

// The order of a display source (the program's displays: the desktop's or the
// lab's); `source` must outlive the answer.
ConnectorOrder connectorOrderOf(displays::IDisplaySource& source);

// The X server's connected outputs that show a picture, in the server's order;
// nothing without an X server.
std::optional<std::vector<std::string>> xrandrConnectorOrder();

}  // namespace app::profiles
