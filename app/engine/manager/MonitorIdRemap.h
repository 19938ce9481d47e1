#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace lumivane::productdata {
class ProductData;
}

namespace lumivane::manager {

// The monitor-id remap of the product data (section "monitorIdRemap"): the
// 6-bit code of the monitor-id register (bits 8..13) to the monitor id.
// Rows: {"code": 0..63, "monitorId": 0..65535, "model": optional text}.
class MonitorIdRemap {
public:
    static constexpr char16_t kSection[] = u"monitorIdRemap";

    struct Loaded;
    static Loaded fromProductData(const productdata::ProductData& data);

    MonitorIdRemap() = default;
    explicit MonitorIdRemap(std::map<std::uint8_t, std::uint16_t> rows) : m_rows(std::move(rows)) {}

    std::optional<std::uint16_t> monitorIdFor(std::uint8_t code) const;
    std::size_t size() const { return m_rows.size(); }

private:
    std::map<std::uint8_t, std::uint16_t> m_rows;
};

struct MonitorIdRemap::Loaded {
    std::optional<MonitorIdRemap> remap;
    QString error;
};

}  // namespace lumivane::manager
