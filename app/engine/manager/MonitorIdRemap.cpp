/*
 * Builds a lookup from small monitor codes to 16-bit monitor ids out of one section of the product
 * data. Loading is all or nothing: the first bad row ends it, and the caller gets an explanatory
 * text and no table. Once loaded, the table is only searched, and a code without a row yields an
 * empty answer.
 */
#include "manager/MonitorIdRemap.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

#include "productdata/ProductData.h"

namespace lumivane::manager {
namespace {

// Both limits keep the later casts lossless: 0x3F fits the 8-bit key and 0xFFFF is the largest
// 16-bit id.
constexpr int kLargestCode = 0x3F;
constexpr int kLargestMonitorId = 0xFFFF;

MonitorIdRemap::Loaded remapFailure(const QString& why) {
    return {std::nullopt, QStringLiteral("product data section \"%1\": %2")
                              .arg(QStringView(MonitorIdRemap::kSection).toString(), why)};
}

// A whole number in [0, largest], or nothing.
std::optional<int> wholeNumber(const QJsonValue& value, int largest) {
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. For a code, 5.0 passes as 5, while 5.5, -1 and 64 are refused.
    if (!std::isfinite(number) || number != std::floor(number) || number < 0 || number > largest) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

}  // namespace

MonitorIdRemap::Loaded MonitorIdRemap::fromProductData(const productdata::ProductData& data) {
    if (!data.hasSection(kSection)) return remapFailure(QStringLiteral("missing"));
    const QJsonValue rowsValue = data.section(kSection).value(QStringLiteral("rows"));
    if (!rowsValue.isArray()) return remapFailure(QStringLiteral("\"rows\" is not an array"));
    std::map<std::uint8_t, std::uint16_t> rows;
    const QJsonArray array = rowsValue.toArray();
    for (qsizetype index = 0; index < array.size(); ++index) {
        const QJsonObject row = array.at(index).toObject();
        const auto code = wholeNumber(row.value(QStringLiteral("code")), kLargestCode);
        const auto monitorId = wholeNumber(row.value(QStringLiteral("monitorId")), kLargestMonitorId);
        // A row that is no object was converted to an empty one above, so its lookups yield
        // nothing and it is refused here too. The reported row index counts from zero.
        if (!array.at(index).isObject() || !code || !monitorId) {
            return remapFailure(QStringLiteral("row %1 needs \"code\" 0..%2 and \"monitorId\" 0..%3")
                               .arg(index)
                               .arg(kLargestCode)
                               .arg(kLargestMonitorId));
        }
        const QJsonValue model = row.value(QStringLiteral("model"));
        // The model name is optional and only has its type checked; it is not stored.
        if (!model.isUndefined() && !model.isString()) {
            return remapFailure(QStringLiteral("row %1: \"model\" is not text").arg(index));
        }
        // emplace keeps the existing entry when the code is already present, so a repeated code is
        // reported instead of one row silently winning.
        if (!rows.emplace(static_cast<std::uint8_t>(*code), static_cast<std::uint16_t>(*monitorId)).second) {
            return remapFailure(QStringLiteral("row %1 repeats code %2").arg(index).arg(*code));
        }
    }
    // An empty "rows" array also arrives here and gives a valid table without entries.
    return {MonitorIdRemap(std::move(rows)), QString()};
}

// Zero is an allowed monitor id, so a missing row is told apart by the empty optional.
std::optional<std::uint16_t> MonitorIdRemap::monitorIdFor(std::uint8_t code) const {
    const auto found = m_rows.find(code);
    if (found == m_rows.end()) return std::nullopt;
    return found->second;
}

}  // namespace lumivane::manager
