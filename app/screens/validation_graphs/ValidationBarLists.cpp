/*
 * Builds the bar lists for the validation graphs and picks the top of their value axis. Each bar
 * is a colour and a value pushed together, so the two lists stay the same length and share an
 * index. SDR results hold grey and colour patches in one array, from which index ranges are cut;
 * HDR results come from a table of their own with codes to convert first.
 */
#include "screens/validation_graphs/ValidationBarLists.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "report/HdrPatchCodes.h"
#include "report/ValidationPatchTables.h"
#include "screens/validation_graphs/ValidationGrayscale.h"
#include "widgets/GraphMappings.h"

namespace app::validation {
namespace {

constexpr std::size_t kFirstColourPatch = tintor::kValidationGreyCount;
constexpr float kCodeTop = 255.0F;

// An 8-bit drive code as a colour component, in single precision.
float component(std::int32_t code) {
    return static_cast<float>(code) / kCodeTop;
}

QColor driveColour(const RGBValue& patch) {
    return QColor::fromRgbF(component(patch.iRed), component(patch.iGreen), component(patch.iBlue));
}

// Takes the patches from first up to, but not including, end. The range is not checked against the
// array, so callers must keep end within it.
BarList patchBars(const ValidationResultInfo& result, std::size_t first, std::size_t end) {
    BarList bars;
    for (std::size_t i = first; i < end; ++i) {
        const RGBValue& patch = result.stValidationColorPatchesInfo[i];
        bars.colorKeys.push_back(driveColour(patch));
        bars.colorValues.push_back(patch.fdEValue);
    }
    return bars;
}

}  // namespace

std::size_t colourBarCount(std::int32_t validationType) {
    const std::size_t patches = validationType == report::kIsoValidationType
                                    ? tintor::kIsoValidationPatchCount
                                    : tintor::kBasicValidationPatchCount;
    // The grey patches come first in either set and are taken off, leaving the colour patches
    // alone.
    return patches - kFirstColourPatch;
}

BarList greyBalanceBars(const ValidationResultInfo& result) {
    return patchBars(result, 0, kValidationGreySteps);
}

BarList colourDifferenceBars(const ValidationResultInfo& result, std::int32_t validationType) {
    return patchBars(result, kFirstColourPatch, kFirstColourPatch + colourBarCount(validationType));
}

BarList hdrGreyBalanceBars(const sHDRValidation& table) {
    // The depth is derived once from the whole code table, so all bars are scaled alike; a depth
    // judged per code could differ between bars.
    const std::int32_t depth = report::hdrCodeDepth(table.nInputCodeValue);
    BarList bars;
    for (std::size_t i = 0; i < std::size(table.nInputCodeValue); ++i) {
        const float grey = component(report::hdrCodeGreyLevel(table.nInputCodeValue[i], depth));
        bars.colorKeys.push_back(QColor::fromRgbF(grey, grey, grey));
        bars.colorValues.push_back(static_cast<float>(table.dDeltaITP[i]));
    }
    return bars;
}

double barGraphTop(const BarList& bars) {
    constexpr double kTop = app::widgets::kBarGraphTop;
    constexpr double kStep = 5.0;
    double highest = 0.0;
    for (const double value : bars.colorValues) {
        // An infinite value would otherwise make the axis top infinite. An empty list leaves the
        // highest at 0.
        if (std::isfinite(value)) highest = std::max(highest, value);
    }
    // Above the standard top the axis grows to the next multiple of 5: 32.1 gives ceil(6.42) * 5 =
    // 35, if that is above kTop. A value already on a multiple is kept.
    return highest <= kTop ? kTop : std::ceil(highest / kStep) * kStep;
}

}  // namespace app::validation
