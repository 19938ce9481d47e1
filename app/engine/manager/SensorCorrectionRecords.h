#pragma once

#include <array>

#include "tintor/RunRecords.h"

namespace lumivane::manager {

// The built-in sensor's correction: elements 0..8 a 3 x 3 matrix row by row,
// 9..11 the black-level intercepts and 12..14 the dark offset, both in sensor
// units.
struct S_CORRECTION_MATRIX {
    static constexpr int kElementCount = 15;
    std::array<double, kElementCount> values{};
};

// One list measurement: the patch shown, the reference XYZ and the built-in
// sensor's three ADC values per entry.
struct S_MEASURED_VALUE_LIST {
    static constexpr int kEntryCount = 13;
    std::array<T_stMeasuredValueOfSensor, kEntryCount> entries{};
};

}  // namespace lumivane::manager
