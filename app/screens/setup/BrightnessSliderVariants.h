#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app::setup {

// The brightness slider's variants, in the order of the set-up view's stack.
enum class BrightnessSliderVariant {
    Default,
    Range100To210,
    Range40To220,
    Range130To280,
    Range120To620,
    Range130To310,
    Range150To1000,
    Range280To620,
    Range140To420,
    Range280To520,
    DICOMDefault,
    DICOMRange120To270,
    DICOMRange100To500,
    DICOMRange120To300,
    DICOMRange200To850,
    DICOMRange250To500,
};
inline constexpr int kBrightnessSliderVariantCount = 16;

// How a value under a variant's low bound is reported.
enum class BrightnessLowEnd {
    None,
    Doubled,      // 2 v - 180
    Fixed180,
    Fixed250,
    Exactly100,   // DICOM: exactly the bound reports 120
};

// One variant: its outlets, range and tick marks, and its reporting rule.
struct BrightnessSliderShape {
    BrightnessSliderVariant variant;
    const char* containerName;  // object name of the container
    const char* sliderName;     // object name of its slider
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t tickMarks;
    std::optional<std::int32_t> maxAbove;  // normal mode: above it the report is "Max"
    BrightnessLowEnd lowEnd;
    std::int32_t lowBound;
};
const std::array<BrightnessSliderShape, kBrightnessSliderVariantCount>& brightnessSliderShapes();
const BrightnessSliderShape& shapeOf(BrightnessSliderVariant variant);

// The brightness a slider position stands for: 1000 with the text "Max" for
// the monitor's maximum, otherwise the number and its decimal text.
struct ReportedBrightness {
    std::int32_t value = 0;
    std::string text;
    bool operator==(const ReportedBrightness&) const = default;
};
inline constexpr std::int32_t kMaximumBrightness = 1000;
ReportedBrightness reportedBrightness(BrightnessSliderVariant variant, bool isDICOM, std::int32_t position);

// The variant and first value the model table gives a model in a mode. A model
// in no row gets, in DICOM mode, the DICOM default slider at 180; in normal mode
// the 100 to 210 slider when its EDID name is one of the listed names, else the
// default slider, both at 180.
struct BrightnessSliderChoice {
    BrightnessSliderVariant variant = BrightnessSliderVariant::Default;
    std::int32_t initialValue = 0;
    bool operator==(const BrightnessSliderChoice&) const = default;
};
BrightnessSliderChoice chooseBrightnessSlider(std::string_view modelName, bool isDICOM, bool isFrom100EdidName);
bool isFrom100BrightnessEdidName(std::string_view edidModelName);

}  // namespace app::setup
