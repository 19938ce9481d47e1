/*
 * Reads the product ids of the monitors' USB control devices from product data and tests devices
 * against them. The shipped data is loaded and its section handed to fromSection, which checks
 * both ids and adds the vendor id. Both factories return either the ids or an error text, so a
 * caller must check which one it holds.
 */
#include "usb/MonitorControlIds.h"

#include <optional>

#include <QJsonArray>

#include "metrova/KestUsbIds.h"
#include "platform/Logger.h"
#include "productdata/ProductData.h"
#include "usb/InstrumentIdentity.h"

namespace app::usb {
namespace {

// "0x" and one to four hex digits.
std::optional<std::uint16_t> parseUsbId(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    // Four digits at most keep the value within 0xFFFF, so the cast below loses nothing: "0x1A"
    // gives 26. The prefix is case-sensitive, so "0X1A" is refused.
    if (!text.startsWith(QLatin1String("0x")) || text.size() < 3 || text.size() > 6) return std::nullopt;
    bool ok = false;
    const uint parsed = text.mid(2).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return static_cast<std::uint16_t>(parsed);
}

}  // namespace

std::variant<MonitorControlIds, std::string> MonitorControlIds::fromSection(const QJsonObject& section) {
    // A missing key gives an undefined value, which is not an array, so absent and misshapen lists
    // get the same message.
    const QJsonValue ids = section.value(QLatin1String("productIds"));
    if (!ids.isArray() || ids.toArray().size() != 2) {
        return std::string(kSection) + ": \"productIds\" must be a list of two USB product ids";
    }
    std::array<std::uint16_t, 2> productIds{};
    for (int index = 0; index < 2; ++index) {
        const auto id = parseUsbId(ids.toArray().at(index));
        // The message counts from 1, so index 0 is reported as product id 1; the first bad id ends
        // the reading.
        if (!id) return std::string(kSection) + ": product id " + std::to_string(index + 1) + " is not \"0x\" and 1 to 4 hex digits";
        productIds[static_cast<std::size_t>(index)] = *id;
    }
    return MonitorControlIds(metrova::kKestUsbVendorId, productIds);
}

std::variant<MonitorControlIds, std::string> MonitorControlIds::fromShippedProductData() {
    const auto productData = lumivane::productdata::ProductData::loadDefault();
    if (!productData) return productData.error.toStdString();
    return fromSection(productData.data->section(QString::fromLatin1(kSection)));
}

bool MonitorControlIds::isSupportedMonitorControlDevice(std::uint32_t productId, std::uint32_t vendorId) const {
    platform::log::plain("IsPellSupportedKestMonitor: vendor id 0x%04X, product id 0x%04X\n", vendorId, productId);
    // This pair is accepted whatever ids were loaded. It is the one InstrumentWatcher does not
    // announce on arrival, and with this test as its predicate the removal stays unannounced too.
    if (vendorId == kUnannouncedWatchedDevice.vendorId && productId == kUnannouncedWatchedDevice.productId) return true;
    return vendorId == m_vendorId && (productId == m_productIds[0] || productId == m_productIds[1]);
}

}  // namespace app::usb
