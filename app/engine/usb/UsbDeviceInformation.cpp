/*
 * Converts a device record to a notification dictionary and back. Reading is stricter about the
 * ids than about the texts: without two integer ids there is no record, while a missing name or
 * port just leaves its array empty.
 */
#include "usb/UsbDeviceInformation.h"

#include "usb/BoundedText.h"

namespace app::usb {

platform::Value toValue(const UsbDeviceInformation& information) {
    return platform::Value::Dictionary{
        {"vendorID", information.vendorID},
        {"productID", information.productID},
        {"deviceName", boundedText(information.deviceName)},
        {"comPort", boundedText(information.comPort)},
    };
}

std::optional<UsbDeviceInformation> deviceInformationFrom(const platform::Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    const auto& fields = value.toDictionary();
    const auto vendor = fields.find("vendorID");
    const auto product = fields.find("productID");
    // The end() tests come first because the iterators may be dereferenced only when both keys
    // exist.
    if (vendor == fields.end() || product == fields.end() || !vendor->second.isInteger() ||
        !product->second.isInteger()) {
        return std::nullopt;
    }
    UsbDeviceInformation information;
    information.vendorID = vendor->second.toInteger();
    information.productID = product->second.toInteger();
    // Optional: an absent key keeps the zero-filled array, which reads as the empty text.
    if (const auto name = fields.find("deviceName"); name != fields.end()) {
        copyBoundedText(information.deviceName, name->second.toString());
    }
    if (const auto port = fields.find("comPort"); port != fields.end()) {
        copyBoundedText(information.comPort, port->second.toString());
    }
    return information;
}

}  // namespace app::usb
