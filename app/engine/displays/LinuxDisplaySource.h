#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "displays/DisplaySource.h"
#include "displays/ScreenList.h"
#include "platform/screens/XrandrOutputs.h"

namespace app::displays {

// The X server's outputs, when the desktop runs on X11; nothing otherwise.
using XrandrReader = std::function<std::optional<std::vector<platform::screens::XrandrOutput>>()>;

// Reads XRandR when Qt runs on X11 (platform "xcb"), nothing otherwise.
XrandrReader xrandrWhenOnX11();

// The displays of a Linux desktop: one per screen, in the screens' order. The
// EDID comes from the connected DRM connector of the same name, or from the
// output's XRandR "EDID" property when sysfs has none. A display is mirrored
// when its output shares a CRTC or its geometry with another output, or its
// screen has the geometry of another screen.
class LinuxDisplaySource final : public IDisplaySource {
public:
    LinuxDisplaySource(const IScreenList& screens, std::filesystem::path drmRoot, XrandrReader xrandr);

    DisplayListing listDisplays() override;

private:
    const IScreenList& m_screens;
    std::filesystem::path m_drmRoot;
    XrandrReader m_xrandr;
};

}  // namespace app::displays
