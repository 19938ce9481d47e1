#include "facade/DisplayProperties.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "displays/DisplayId.h"
#include "displays/ScreenList.h"

namespace {

class Screens final : public app::displays::IScreenList {
public:
    explicit Screens(std::optional<std::vector<app::displays::ScreenSnapshot>> screens) : m_screens(std::move(screens)) {}
    std::optional<std::vector<app::displays::ScreenSnapshot>> screens() const override { return m_screens; }

private:
    std::optional<std::vector<app::displays::ScreenSnapshot>> m_screens;
};

// The display's own screen gives its bits per pixel and its size in device
// pixels (a scaled desktop reports a smaller geometry); any other display, or
// no screen system at all, gives zeros.
TEST(DisplayProperties, TheDisplaysOwnScreenGivesItsDepthAndPixelSize) {
    using app::displays::displayIdForConnector;
    const Screens screens({{{"DP-1", QRect(0, 0, 1920, 1080), QSize(1920, 1080), 24},
                            {"HDMI-A-1", QRect(1920, 0, 1280, 720), QSize(2560, 1440), 30}}});
    const auto hdmi = app::facade::findMonitorColorDepth(screens, displayIdForConnector("HDMI-A-1"));
    EXPECT_EQ(hdmi.colorDepth, 30);
    EXPECT_EQ(hdmi.resX, 2560);
    EXPECT_EQ(hdmi.resY, 1440);
    const auto dp = app::facade::findMonitorColorDepth(screens, displayIdForConnector("DP-1"));
    EXPECT_EQ(dp.resX, 1920);

    for (const auto& none : {app::facade::findMonitorColorDepth(screens, displayIdForConnector("DVI-I-1")),
                             app::facade::findMonitorColorDepth(Screens(std::nullopt), displayIdForConnector("DP-1"))}) {
        EXPECT_EQ(none.colorDepth, 0);
        EXPECT_EQ(none.resX, 0);
        EXPECT_EQ(none.resY, 0);
    }
}

}  // namespace
