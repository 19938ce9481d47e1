#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include <QJsonObject>

namespace app::usb {

// The USB control devices of the maker's monitors: the maker's vendor id (a
// build setting) with one of two product ids (the product-data section
// "monitorUsbControl": {"productIds": ["0x....", "0x...."]}).
class MonitorControlIds {
public:
    static constexpr const char* kSection = "monitorUsbControl";

    MonitorControlIds(std::uint16_t vendorId, std::array<std::uint16_t, 2> productIds)
        : m_vendorId(vendorId), m_productIds(productIds) {}

    // The ids from the section, with the maker's vendor id; a text naming the fault otherwise.
    static std::variant<MonitorControlIds, std::string> fromSection(const QJsonObject& section);
    // The same from the product data shipped with the program.
    static std::variant<MonitorControlIds, std::string> fromShippedProductData();

    // The maker's vendor id with either product id, or the pair (0x0451, 0x3410).
    bool isSupportedMonitorControlDevice(std::uint32_t productId, std::uint32_t vendorId) const;

    std::uint16_t vendorId() const { return m_vendorId; }
    const std::array<std::uint16_t, 2>& productIds() const { return m_productIds; }

private:
    std::uint16_t m_vendorId;
    std::array<std::uint16_t, 2> m_productIds;
};

}  // namespace app::usb
