#pragma once

#include <array>

class QLineEdit;
class QObject;

namespace app::setup {
class EntryValidator;
}

namespace app::lut3d_hdr {

class Lut3dTabState;

// The 3D LUT tab's typed fields.
struct Lut3dTextFields {
    QLineEdit* brightness = nullptr;
    QLineEdit* contrastWhite = nullptr;
    QLineEdit* whitePointX = nullptr;
    QLineEdit* whitePointY = nullptr;
    // Red x, red y, green x, green y, blue x, blue y.
    std::array<QLineEdit*, 6> primaries{};
};

// Filters what the user types into the 3D LUT tab's fields while that tab is
// the current screen: brightness (three digits, or "m", "ma", "max" in any
// case), the contrast white value (five digits) and the chromaticity fields
// ("0." and four digits, each field with its own last accepted digits).
// Accepted brightness moves the slider, an accepted primary redraws the
// triangle (with the white point of 6500 K, or of the colour-temperature
// slider where the layout has one), an accepted white point moves the colour
// temperature. The filter is owned by `parent`.
setup::EntryValidator* attachLut3dTextFilters(Lut3dTabState& state, const Lut3dTextFields& fields, QObject* parent);

}  // namespace app::lut3d_hdr
