#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The outputs of an X server as its RandR extension reports them.
namespace platform::screens {

struct XrandrOutput {
    std::string name;        // e.g. "HDMI-1"
    bool connected = false;
    std::uint64_t crtc = 0;  // 0 when no CRTC drives the output
    // Where the CRTC places the output on the X screen; all 0 without a CRTC.
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::uint8_t> edid;  // the "EDID" output property; empty when absent
};

// The largest EDID property taken (256 blocks of 128 bytes, the most E-EDID defines).
inline constexpr std::size_t kLargestEdidBytes = 256 * 128;

// Every output of the default screen of `displayName` (null: $DISPLAY), in the
// server's order. Nothing when no X server answers or it lacks RandR 1.2.
std::optional<std::vector<XrandrOutput>> readXrandrOutputs(const char* displayName = nullptr);

}  // namespace platform::screens
