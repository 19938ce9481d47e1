#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivane::productdata {
class ProductData;
}

namespace app::displays {

// The rename rule: a maker's model whose EDID product name is not usable,
// known by its EDID product id and packed manufacturer code. Rows are tried in
// order; the first match gives the product name.
struct ProductIdModelName {
    std::uint16_t productId = 0;
    std::uint16_t manufacturerCode = 0;
    std::string modelName;
};

inline constexpr const char* kProductIdModelNamesSection = "productIdModelNames";

struct ProductIdModelNamesLoad {
    std::optional<std::vector<ProductIdModelName>> rows;
    QString error;  // names the section, the row and the field
};

ProductIdModelNamesLoad readProductIdModelNames(const lumivane::productdata::ProductData& data);

}  // namespace app::displays
