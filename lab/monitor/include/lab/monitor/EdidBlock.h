#pragma once

#include <array>
#include <cstdint>

namespace lab {

struct LabDescription;

// A valid 128-byte EDID 1.4 base block for the virtual monitor: manufacturer
// "QXR" (the monitor maker's id), the panel's primaries and white as its chromaticity coordinates, a
// 1920x1080 at 60 Hz preferred timing, range limits, the name "Lumivane Lab"
// and the serial number as text, and the checksum byte.
std::array<std::uint8_t, 128> buildEdid(const LabDescription& description);

}  // namespace lab
