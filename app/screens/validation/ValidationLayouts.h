#pragma once

#include <optional>
#include <string>

// The validation run screen's fixed layouts for small and medium screens.
namespace app::validation {

// The nine constraint constants of one fixed layout, in points.
struct ValidationLayout {
    std::string name;  // "1024_768", "1024_738" or "1504_846"
    int bottomCalibrationData = 0;
    int bottomNextData = 0;
    int heightColorPatchAlgoUpdateView = 0;
    int imageViewWidth = 0;
    int imageViewHeight = 0;
    int trailingNextButton = 0;
    int widthNextButton = 0;
    int widthTargetDataView = 0;
    int leadingValidation = 0;
};

// 1024 or 1366 x 768, 1024 x 738, and 1025 to 1504 x 846 have a fixed
// layout; every other size keeps the screen's default (nothing).
std::optional<ValidationLayout> validationLayoutFor(int width, int height);

}  // namespace app::validation
