#pragma once

#include <optional>

#include "screens/run/RunIndicatorTables.h"

// The validation run screen's fixed layouts for small and medium screens.
namespace app::validation {

// 1024 or 1366 x 768 ("1024_768"), 1024 x 738 ("1024_738"), and 1025 to
// 1504 x 846 ("1504_846") have a fixed layout, with the calibration run
// screen's constants; every other size, 1280 x 720 among them, keeps the
// frame's default layout (nothing).
std::optional<run::RunLayout> validationLayoutFor(int width, int height);

}  // namespace app::validation
