/*
 * Turns raw EDID bytes into a display's identity. The length is checked first; then the parser
 * supplies the text fields and the version, while the numeric ids are taken straight from the base
 * block. The outcome is either an identity or a refusal reason, and an accepted identity can be
 * exported as a key-value map.
 */
#include "displays/ScreenDeviceInfo.h"

#include "edid/EDID.h"

namespace app::displays {

namespace {

constexpr const char* kDisplayVendorIdKey = "DisplayVendorID";
constexpr const char* kDisplayProductIdKey = "DisplayProductID";
constexpr const char* kDisplaySerialNumberKey = "DisplaySerialNumber";
constexpr const char* kDisplayProductNameKey = "DisplayProductName";

// Zero must be tested first, since it is also a multiple of the block size. For example, 200 bytes
// are not whole blocks, while 33024 bytes are 258 whole blocks and therefore too long.
EdidRefusal lengthRefusal(std::size_t size) {
    if (size == 0) return EdidRefusal::Missing;
    if (size % edid::kEdidBlockSize != 0) return EdidRefusal::NotWholeBlocks;
    if (size > kLargestEdidBytes) return EdidRefusal::TooLong;
    return EdidRefusal::None;
}

}  // namespace

QVariantMap ScreenDeviceInfo::dictionary() const {
    using edid::EDID;
    QVariantMap map;
    map.insert(EDID::kEdidVersionKey, edidVersion);
    map.insert(EDID::kEdidRevisionKey, edidRevision);
    map.insert(EDID::kVendorNameKey, QString::fromStdString(vendorName));
    map.insert(EDID::kModelNameKey, QString::fromStdString(modelName));
    map.insert(EDID::kProductIdKey, QString::fromStdString(productID));
    map.insert(EDID::kSerialNumberKey, QString::fromStdString(serialNumber));
    // The casts give the three numeric display values the same variant type, although two of them
    // are 16-bit fields.
    map.insert(kDisplayVendorIdKey, static_cast<uint>(displayVendorId));
    map.insert(kDisplayProductIdKey, static_cast<uint>(displayProductId));
    map.insert(kDisplaySerialNumberKey, static_cast<uint>(displaySerialNumber));
    // The model name is stored a second time, under the display key.
    map.insert(kDisplayProductNameKey, QString::fromStdString(modelName));
    return map;
}

ScreenDeviceInfoResult detailedDeviceInfo(std::span<const std::uint8_t> edid) {
    ScreenDeviceInfoResult result;
    result.refusal = lengthRefusal(edid.size());
    if (result.refusal != EdidRefusal::None) return result;

    // Whole blocks, so at least the base block: the parser reads its identity.
    const edid::EdidParseResult parsed = edid::EDID::parsedDictionaryForEDID(edid);
    // Bytes that the parser gives no dictionary for are reported as Missing too, so `info` stays
    // empty whenever a refusal is set.
    if (!parsed.dictionary) {
        result.refusal = EdidRefusal::Missing;
        return result;
    }
    const edid::EdidDictionary& dictionary = *parsed.dictionary;
    ScreenDeviceInfo info;
    info.vendorName = dictionary.vendorName;
    info.modelName = dictionary.modelName;
    info.productID = dictionary.productID;
    info.serialNumber = dictionary.serialNumber;
    info.edidVersion = dictionary.edidVersion;
    info.edidRevision = dictionary.edidRevision;
    // The two ids use opposite byte orders: bytes 0x12 0x34 give 0x1234 as the vendor id but
    // 0x3412 as the product id. The length check guarantees that these offsets exist.
    info.displayVendorId = static_cast<std::uint16_t>(edid[8] << 8 | edid[9]);
    info.displayProductId = static_cast<std::uint16_t>(edid[10] | edid[11] << 8);
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would reach the sign bit.
    info.displaySerialNumber = static_cast<std::uint32_t>(edid[12]) | static_cast<std::uint32_t>(edid[13]) << 8 |
                               static_cast<std::uint32_t>(edid[14]) << 16 | static_cast<std::uint32_t>(edid[15]) << 24;
    result.info = std::move(info);
    return result;
}

const char* describeRefusal(EdidRefusal refusal) {
    switch (refusal) {
        case EdidRefusal::None: return "accepted";
        case EdidRefusal::Missing: return "no EDID";
        case EdidRefusal::NotWholeBlocks: return "EDID length is not a multiple of 128 bytes";
        case EdidRefusal::TooLong: return "EDID longer than 256 blocks";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator is not handled.
    return "unknown";
}

}  // namespace app::displays
