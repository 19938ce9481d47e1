#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace app::models {

// One patch of a reference table: its levels and the reference X, Y, Z (cd/m² scale).
struct ReferencePatch {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    double x;
    double y;
    double z;
};

// Patches 0 to 11 of the built-in sensor's correction, in list order.
using ReferenceTable = std::array<ReferencePatch, 12>;

// The reference values the application holds for six models, used instead of
// the values their monitors store; none for every other model (exact name).
std::optional<ReferenceTable> referenceSensorTable(std::string_view modelName);

}  // namespace app::models
