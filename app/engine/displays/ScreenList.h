#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QScreen;

namespace app::displays {

// A screen of the desktop, as the display sources need it.
struct ScreenSnapshot {
    std::string name;  // the connector or output name, e.g. "HDMI-1"
    QRect geometry;
    QSize pixelSize = {};      // the geometry in device pixels
    std::int32_t depth = 0;    // bits per pixel of the current mode
};

// The desktop's screens, primary first.
class IScreenList {
public:
    virtual ~IScreenList() = default;
    // Nothing when there is no screen system to ask (no GUI application).
    virtual std::optional<std::vector<ScreenSnapshot>> screens() const = 0;
};

// Qt's screens. Call on the thread of the QGuiApplication.
class QtScreenList final : public IScreenList {
public:
    std::optional<std::vector<ScreenSnapshot>> screens() const override;
};

// The Qt screen whose name gives `displayId`; null when none does or there is
// no GUI application.
QScreen* screenWithDisplayId(std::uint32_t displayId);

}  // namespace app::displays
