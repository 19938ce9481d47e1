/*
 * Decides which brightness slider a monitor model gets, where it starts and what a slider position
 * reports. Two constant tables carry the data: chooseBrightnessSlider takes a variant and first
 * value by model row and mode, and reportedBrightness reads a variant's shape to turn a position
 * into a value and its text. The maximum and low-end rules of the shapes are applied in normal
 * mode only.
 */
#include "screens/setup/BrightnessSliderVariants.h"

#include <algorithm>

#include "models/BrightnessSliderRows.h"

namespace app::setup {
namespace {

using enum BrightnessSliderVariant;
using Low = BrightnessLowEnd;

// shapeOf uses the enum value as the index, so the entries must keep the enum's order. The range
// divided by tickMarks - 1 gives an even step: 80 to 210 with 14 marks is 130 / 13 = 10.
const std::array<BrightnessSliderShape, kBrightnessSliderVariantCount> kShapes{{
    {Default, "m_defaultBrightnessSlider", "m_defaultBSlider", 80, 210, 14, 200, Low::None, 0},
    {Range100To210, "Range100To210", "Range100To210Slider", 100, 210, 12, 200, Low::None, 0},
    {Range40To220, "Range40To220", "Range40To220Slider", 40, 220, 10, 200, Low::None, 0},
    {Range130To280, "Range130To280", "Range130To280Slider", 130, 280, 16, 270, Low::Doubled, 180},
    {Range120To620, "Range120To620", "Range120To620Slider", 120, 620, 26, 600, Low::None, 0},
    {Range130To310, "Range130To310", "Range130To310Slider", 130, 310, 19, 300, Low::Doubled, 180},
    {Range150To1000, "Range150To1000", "Range150To1000Slider", 150, 1000, 18, 950, Low::Fixed180, 180},
    {Range280To620, "Range280To620", "Range280To620Slider", 280, 620, 18, 600, Low::Fixed250, 300},
    {Range140To420, "Range140To420", "Range140To420Slider", 140, 420, 15, 400, Low::None, 0},
    {Range280To520, "Range280To520", "Range280To520Slider", 280, 520, 13, 500, Low::Fixed250, 300},
    {DICOMDefault, "m_DICOMDefaultSlider", "m_DICOMDefaultS", 150, 200, 6, std::nullopt, Low::None, 0},
    {DICOMRange120To270, "DICOMRange120To270", "DICOMRange120To270Slider", 120, 270, 16, std::nullopt, Low::None, 0},
    {DICOMRange100To500, "DICOMRange100To500", "DICOMRange100To500Slider", 100, 500, 9, std::nullopt,
     Low::Exactly100, 100},
    {DICOMRange120To300, "DICOMRange120To300", "DICOMRange120To300Slider", 120, 300, 19, std::nullopt, Low::None, 0},
    {DICOMRange200To850, "DICOMRange200To850", "DICOMRange200To850Slider", 200, 850, 14, std::nullopt, Low::None, 0},
    {DICOMRange250To500, "DICOMRange250To500", "DICOMRange250To500Slider", 250, 500, 6, std::nullopt, Low::None, 0},
}};

// Row 1 to 10 of the model table: normal variant and value, DICOM variant and value.
struct ModelTableRow {
    BrightnessSliderChoice normal;
    BrightnessSliderChoice dicom;
};
// Index 0 holds row 1, so the order must match the row numbers that brightnessSliderRowOf returns.
const std::array<ModelTableRow, 10> kModelTable{{
    {{Range40To220, 100}, {DICOMDefault, 180}},
    {{Range130To280, 180}, {DICOMRange120To270, 180}},
    {{Range120To620, 500}, {DICOMRange100To500, 500}},
    {{Default, 180}, {DICOMDefault, 180}},
    {{Range130To310, 180}, {DICOMRange120To300, 180}},
    {{Range150To1000, 600}, {DICOMRange200To850, 600}},
    {{Range280To620, 500}, {DICOMRange250To500, 500}},
    {{Range140To420, 180}, {Range140To420, 180}},
    {{Default, 100}, {DICOMDefault, 100}},
    {{Range280To520, 400}, {DICOMRange250To500, 500}},
}};

// Lies within the range of each of the three sliders an unlisted model can get.
constexpr std::int32_t kUnlistedInitialValue = 180;

ReportedBrightness number(std::int32_t value) { return {value, std::to_string(value)}; }

}  // namespace

const std::array<BrightnessSliderShape, kBrightnessSliderVariantCount>& brightnessSliderShapes() { return kShapes; }

const BrightnessSliderShape& shapeOf(BrightnessSliderVariant variant) { return kShapes[static_cast<std::size_t>(variant)]; }

ReportedBrightness reportedBrightness(BrightnessSliderVariant variant, bool isDICOM, std::int32_t position) {
    // Range140To420 can serve both modes: position 420 reports 420 here, but Max in normal mode.
    if (isDICOM) {
        const bool isRaised = variant == DICOMRange100To500 && position == shapeOf(variant).lowBound;
        return number(isRaised ? 120 : position);
    }
    // A slider that is not a normal variant of its own follows the default slider's rule.
    const BrightnessSliderShape& shape = shapeOf(variant);
    // The dereference below relies on the default shape having a maxAbove. A DICOM variant in
    // normal mode therefore reports Max above 200.
    const BrightnessSliderShape& rule = shape.maxAbove ? shape : shapeOf(Default);
    if (position > *rule.maxAbove) return {kMaximumBrightness, "Max"};
    if (position < rule.lowBound) {
        // On the 130 to 280 slider, 170 reports 160 and 130 reports 80, and the rule meets the
        // plain number at 180. On the 280 to 620 slider everything under 300 reports 250.
        switch (rule.lowEnd) {
        case Low::Doubled: return number(2 * position - 180);
        case Low::Fixed180: return number(180);
        case Low::Fixed250: return number(250);
        case Low::None:
        case Low::Exactly100: break;
        }
    }
    return number(position);
}

bool isFrom100BrightnessEdidName(std::string_view edidModelName) {
    const auto& names = models::gBrightnessFrom100EdidNames;
    // The whole name must match, case included.
    return std::find(names.begin(), names.end(), edidModelName) != names.end();
}

BrightnessSliderChoice chooseBrightnessSlider(std::string_view modelName, bool isDICOM, bool isFrom100EdidName) {
    const std::int32_t row = models::brightnessSliderRowOf(modelName);
    // A row outside the table means an unlisted model. For a listed one the EDID flag has no
    // effect.
    if (row >= 1 && row <= static_cast<std::int32_t>(kModelTable.size())) {
        const ModelTableRow& entry = kModelTable[static_cast<std::size_t>(row - 1)];
        return isDICOM ? entry.dicom : entry.normal;
    }
    if (isDICOM) return {DICOMDefault, kUnlistedInitialValue};
    return {isFrom100EdidName ? Range100To210 : Default, kUnlistedInitialValue};
}

}  // namespace app::setup
