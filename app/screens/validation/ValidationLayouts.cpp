#include "screens/validation/ValidationLayouts.h"

namespace app::validation {

std::optional<run::RunLayout> validationLayoutFor(int width, int height) {
    // The calibration run screen also lays 1280 x 720 out as 1024 x 768; the validation does not.
    if (width == 1280 && height == 720) return std::nullopt;
    const run::RunLayout layout = run::runLayoutFor(width, height);
    if (layout == run::RunLayout{}) return std::nullopt;
    return layout;
}

}  // namespace app::validation
