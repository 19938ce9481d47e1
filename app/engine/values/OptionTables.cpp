/*
 * Converts between option numbers and labels, raw monitor values or supported features. The
 * functions share no changing state, and each input gives a result, since unmatched values fall
 * back to a default.
 */
#include "engine/values/OptionTables.h"

#include <array>

#include "engine/values/LocalizedText.h"
#include "models/PeakBrightnessLevels.h"

namespace app::values {
namespace {

constexpr std::array<const char*, 8> kContrastRatioLabels = {"Maximum", "1000:1", "500:1", "400:1",
                                                              "300:1",   "200:1",  "100:1", "Manual"};

constexpr std::int32_t kHDROptionPQ = 1;
constexpr std::int32_t kHDROptionHLG = 2;

}  // namespace

std::int32_t gammaOptionEnumForString(const QString& label) {
    // This label is compared in the current user-interface language; the other two are fixed text.
    if (label == localizedText("GAMMA_OPTION_POWER")) return 0;
    if (label == QStringLiteral("sRGB")) return 1;
    if (label == QStringLiteral("BT.1886")) return 2;
    return 0;
}

QString findStringForContrastRatioOption(std::int32_t option) {
    // The range is tested before the cast to size_t, which would turn -1 into a huge index.
    if (option < 0 || option >= static_cast<std::int32_t>(kContrastRatioLabels.size())) {
        return QString::fromUtf8(kContrastRatioLabels[0]);
    }
    return QString::fromUtf8(kContrastRatioLabels[static_cast<std::size_t>(option)]);
}

std::int32_t peakBrightnessOptionForRawValue(std::uint16_t rawValue) {
    const auto level = models::levelForCode(rawValue);
    return level ? level->option : 0;
}

// Options 1 and 2 depend on the feature code: request 1 with feature 3 gives 3, request 2 with
// feature 5 gives 4, and an unlisted feature gives 0. Any other request is returned unchanged.
std::int32_t actualHDROption(std::int32_t requestedOption, std::int32_t supportedHDRFeature) {
    if (requestedOption == kHDROptionPQ) {
        switch (supportedHDRFeature) {
            case 1:
            case 3: return 3;
            case 2:
            case 4: return 1;
            default: return 0;
        }
    }
    if (requestedOption == kHDROptionHLG) {
        switch (supportedHDRFeature) {
            case 1:
            case 2: return 2;
            case 5: return 4;
            default: return 0;
        }
    }
    return requestedOption;
}

}  // namespace app::values
