#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QFont>

namespace app::widgets {

// A face name the product asks for and the installed face that stands in for it.
struct FontFace {
    std::string_view name;
    std::string_view family;
    std::string_view styleName;  // empty: the family's regular face
};

// The stand-in for a face name; empty for a name the program does not use.
std::optional<FontFace> fontFaceNamed(std::string_view name);

// The face name of a font type: 0 regular, 1 light, 2 bold, any other value the family.
std::string_view fontNameForType(std::int64_t fontType);

// The product measures fonts in points of one device-independent pixel each.
// Sizes round to whole pixels, at least 1; a size that is not a number gives 1.
int pixelSizeForPoints(double points);

// The stand-in for `name` at `points`. A name without a stand-in, or one whose
// face is not installed, gives the system font at that size; this is logged once per name.
QFont fontNamed(std::string_view name, double points);

// The platform's general user-interface font at `points`.
QFont systemFontOfSize(double points);

}  // namespace app::widgets
