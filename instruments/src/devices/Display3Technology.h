#pragma once

#include <filesystem>
#include <string>

// The display technologies the i1Display3 classes choose their calibration by.
namespace metrova::devices::display3 {

// The name of a backlight technology index (0 "CCFL" to 11 "Projector"); any
// other index is taken as "CCFL".
const char* technologyName(int index);

// The text of a generic display type's technology id, from the kit's
// technology file: lines "<id>,<text>", the first with the id wins. Without
// such a line before the end or before the first line of another form, a
// generic name with the id; a file that cannot be read gives another spelling
// of it. Texts longer than kMaximumText characters are cut.
std::string technologyText(const std::filesystem::path& technologyFile, int technologyId);

inline constexpr std::size_t kMaximumText = 255;

}  // namespace metrova::devices::display3
