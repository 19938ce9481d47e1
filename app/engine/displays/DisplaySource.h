#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app::displays {

// One display the system reports as online, as a display source sees it.
struct OnlineDisplay {
    std::uint32_t displayId = 0;
    std::string connectorName;   // e.g. "HDMI-A-1"; the Qt screen's name
    bool inMirrorSet = false;    // shows the same picture as another display
    std::vector<std::uint8_t> edid;  // as read; empty when the display published none
};

// What a display source found. `ok` is false when the system could not be
// asked at all; the list is then empty.
struct DisplayListing {
    bool ok = true;
    std::vector<OnlineDisplay> displays;  // in the system's order
};

// Where the online displays come from: the system's screens, the lab, or a test.
class IDisplaySource {
public:
    virtual ~IDisplaySource() = default;
    virtual DisplayListing listDisplays() = 0;
};

// A source that answers what a test gave it.
class FakeDisplaySource final : public IDisplaySource {
public:
    FakeDisplaySource() = default;
    explicit FakeDisplaySource(DisplayListing listing) : m_listing(std::move(listing)) {}
    void setListing(DisplayListing listing) { m_listing = std::move(listing); }
    DisplayListing listDisplays() override { return m_listing; }

private:
    DisplayListing m_listing;
};

}  // namespace app::displays
