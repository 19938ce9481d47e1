#pragma once

#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace app::displays {

// The identity of the display behind a screen, from its EDID: the parsed keys
// ("vendorName", "modelName", "productID", "serialNumber", "EDIDVersion",
// "EDIDRevision") and the display keys ("DisplayVendorID", "DisplayProductID",
// "DisplaySerialNumber", "DisplayProductName").
struct ScreenDeviceInfo {
    std::string vendorName;    // three-letter manufacturer id
    std::string modelName;     // monitor name, or "<vendor>:<pp>:<pp>"
    std::string productID;     // decimal
    std::string serialNumber;  // the parser's unsigned decimal text
    int edidVersion = 0;
    int edidRevision = 0;
    std::uint16_t displayVendorId = 0;      // bytes 8-9, byte 8 high: the packed manufacturer id
    std::uint16_t displayProductId = 0;     // bytes 10-11, byte 10 low
    std::uint32_t displaySerialNumber = 0;  // bytes 12-15 in the standard's order, byte 12 low

    QVariantMap dictionary() const;
};

// The largest EDID taken: 256 blocks of 128 bytes.
inline constexpr std::size_t kLargestEdidBytes = 256 * 128;

enum class EdidRefusal {
    None,
    Missing,         // no bytes
    NotWholeBlocks,  // not a multiple of 128 bytes
    TooLong,
};

struct ScreenDeviceInfoResult {
    std::optional<ScreenDeviceInfo> info;  // present exactly when refusal is None
    EdidRefusal refusal = EdidRefusal::None;
};

// EDID bytes from outside (sysfs, the X server, the lab) to the identity. The
// length is checked before the parser sees the bytes.
ScreenDeviceInfoResult detailedDeviceInfo(std::span<const std::uint8_t> edid);

const char* describeRefusal(EdidRefusal refusal);

}  // namespace app::displays
