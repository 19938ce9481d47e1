#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QJsonObject>
#include <QString>

namespace lumivane::productdata {
class ProductData;
}

namespace app::values {

// The model lists of the per-model brightness rules, from the product-data
// section "brightnessTargets". Names compare exactly, case-sensitive.
struct BrightnessModelLists {
    enum CorrectionRule { A, B, C, D, E, F, G, H, kCorrectionRuleCount };
    enum PresetSet { P, Q, R, S, kPresetSetCount };

    std::array<std::vector<std::string>, kCorrectionRuleCount> correctionRules;
    std::array<std::vector<std::string>, kPresetSetCount> pictureModePresets;
    std::vector<std::string> peakBrightnessRaisedBy150;

    struct Read;
    // Checks the section: every list present, names non-empty texts, no name in
    // two lists of one table. A fault gives an error naming the list.
    static Read fromSection(const QJsonObject& section);
    static Read fromProductData(const lumivane::productdata::ProductData& productData);
};

struct BrightnessModelLists::Read {
    std::optional<BrightnessModelLists> lists;
    QString error;
};

}  // namespace app::values
