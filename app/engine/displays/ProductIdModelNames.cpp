/*
 * Reads the rename rule from the product data into typed rows, keeping their order because the
 * first match counts. A single faulty row discards the whole list.
 */
#include "displays/ProductIdModelNames.h"

#include "displays/ProductDataRows.h"
#include "productdata/ProductData.h"

namespace app::displays {

ProductIdModelNamesLoad readProductIdModelNames(const lumivane::productdata::ProductData& data) {
    // Limits both ids to 16 bits, so the casts below cannot cut a value: 65536 is refused instead
    // of turning into 0.
    constexpr int kLargest16Bit = 0xFFFF;
    ProductIdModelNamesLoad load;
    const QString name = QLatin1String(kProductIdModelNamesSection);
    load.rows = rows::readRows<ProductIdModelName>(
        data.section(name), name, load.error,
        [](const QJsonObject& row, const QString& where, QString& error) -> std::optional<ProductIdModelName> {
            // The three fields are read before the test, so with several faults the message of the
            // last one remains.
            const auto productId = rows::integerField(row, "productId", 0, kLargest16Bit, where, error);
            const auto manufacturer = rows::integerField(row, "manufacturerCode", 0, kLargest16Bit, where, error);
            const auto model = rows::textField(row, "model", where, error);
            if (!productId || !manufacturer || !model) return std::nullopt;
            return ProductIdModelName{static_cast<std::uint16_t>(*productId), static_cast<std::uint16_t>(*manufacturer),
                                      model->toStdString()};
        });
    return load;
}

}  // namespace app::displays
