#include "screens/validation/ValidationLayouts.h"

namespace app::validation {
namespace {

const ValidationLayout kSmall{"1024_768", 4, 16, 440, 225, 225, 20, 96, 490, 32};
const ValidationLayout kSmallShort{"1024_738", 34, 34, 440, 225, 225, 20, 96, 490, 32};
const ValidationLayout kMedium{"1504_846", 4, 16, 400, 300, 300, 20, 60, 600, 16};

}  // namespace

std::optional<ValidationLayout> validationLayoutFor(int width, int height) {
    if ((width == 1024 || width == 1366) && height == 768) return kSmall;
    if (width == 1024 && height == 738) return kSmallShort;
    if (width >= 1025 && width <= 1504 && height == 846) return kMedium;
    return std::nullopt;
}

}  // namespace app::validation
