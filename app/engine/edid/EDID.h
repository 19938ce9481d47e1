#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace app::edid {

inline constexpr std::size_t kEdidBlockSize = 128;
inline constexpr std::size_t kDescriptorBlockSize = 18;

// The identity read from the base block. Each field is the value of one
// dictionary key: "EDIDVersion", "EDIDRevision", "vendorName", "productID",
// "serialNumber", "modelName".
struct EdidDictionary {
    int edidVersion = 0;
    int edidRevision = 0;
    std::string vendorName;
    std::string productID;     // decimal
    std::string serialNumber;  // decimal, byte 12 most significant
    std::string modelName;
};

enum class EdidParseStatus {
    Parsed,
    TooShort,  // less than one block
};

struct EdidParseResult {
    EdidParseStatus status = EdidParseStatus::TooShort;
    std::optional<EdidDictionary> dictionary;  // present exactly when Parsed
};

// Parser of the 128-byte base block of a VESA E-EDID (structure version 1).
// A bad header or checksum is logged and parsing goes on. Only the first 128
// bytes are read: extension blocks, whole or cut short, are not looked at.
class EDID {
public:
    static constexpr const char* kEdidVersionKey = "EDIDVersion";
    static constexpr const char* kEdidRevisionKey = "EDIDRevision";
    static constexpr const char* kVendorNameKey = "vendorName";
    static constexpr const char* kProductIdKey = "productID";
    static constexpr const char* kSerialNumberKey = "serialNumber";
    static constexpr const char* kModelNameKey = "modelName";

    static EdidParseResult parsedDictionaryForEDID(std::span<const std::uint8_t> data);

    // Descriptor tag 0 to 255 of a display descriptor; -1 when its third byte
    // is not 0; -2 when the block is not a display descriptor.
    static int blockType(std::span<const std::uint8_t, kDescriptorBlockSize> block);

    // Up to 13 bytes from offset 5, ending before a line feed or NUL; nothing
    // when they are not valid UTF-8.
    static std::optional<std::string> parsedMonitorName(std::span<const std::uint8_t, kDescriptorBlockSize> block);

    // Bytes 10-11, byte 10 low.
    static unsigned parsedProductID(std::span<const std::uint8_t, 2> bytes);

    // Bytes 12-15 with byte 12 as the most significant byte. This is the
    // reverse of the standard's order; stored serial texts depend on it.
    static std::uint32_t parsedSerialNumber(std::span<const std::uint8_t, 4> bytes);

    // Bytes 8-9: three 5-bit letters, byte 8 high.
    static std::string parsedVendorSignature(std::span<const std::uint8_t, 2> bytes);
};

}  // namespace app::edid
