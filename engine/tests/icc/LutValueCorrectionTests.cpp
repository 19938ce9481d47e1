/*
 * Checks how one lookup-table value is brought into the 16-bit range. A value above 65535 is
 * replaced by the mean of 65535 and the preceding grid point along the given axis; any other value
 * is compared with the reference and gives way to it when they differ too much. Fractions are
 * dropped, not rounded.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "icc/LutValueCorrection.h"

namespace {

using tintor::correctLUTValue;

// A 9×9×9 grid whose first value at (i, j, k) is 100i + 10j + k.
std::vector<std::uint16_t> numberedGrid() {
    // The other two values of each point stay 7, so a read from the wrong channel would change the
    // result.
    std::vector<std::uint16_t> grid(9 * 9 * 9 * 3, 7);
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            for (int k = 0; k < 9; ++k) grid[static_cast<std::size_t>(((i * 9 + j) * 9 + k) * 3)] =
                static_cast<std::uint16_t>(100 * i + 10 * j + k);
        }
    }
    return grid;
}

TEST(LutValueCorrection, ValuesAboveTheRangeMeetTheNeighbourHalfWay) {
    const auto grid = numberedGrid();
    struct Case {
        const char* what;
        int axis, i, j, k;
        std::uint16_t expected;
    };
    // From (5, 4, 3) one step back along i is (4, 4, 3), numbered 443, which gives (443 + 65535) /
    // 2 = 32989. Where there is no usable neighbour, 0 takes its place and the result is 32767.
    const Case cases[] = {
        {"back along i", 0, 5, 4, 3, (443 + 65535) / 2},
        {"back along j", 1, 5, 4, 3, (533 + 65535) / 2},
        {"back along k", 2, 5, 4, 3, (542 + 65535) / 2},
        {"another axis: neighbour 0", 3, 5, 4, 3, 65535 / 2},
        {"no point before the first: neighbour 0", 0, 0, 4, 3, 65535 / 2},
        {"a point outside the grid: neighbour 0", 2, 5, 4, 9, 65535 / 2},
        {"a negative index: neighbour 0", 1, -1, 4, 3, 65535 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(correctLUTValue(grid.data(), c.axis, c.i, c.j, c.k, 70000.0F, 1000.0), c.expected);
    }
    EXPECT_EQ(correctLUTValue(nullptr, 0, 5, 4, 3, 70000.0F, 1000.0), 65535 / 2) << "no grid: neighbour 0";
}

TEST(LutValueCorrection, ValuesFarFromTheReferenceTakeIt) {
    const auto grid = numberedGrid();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        float value;
        double reference;
        std::uint16_t expected;
    };
    // The limit is a tenth of the value. For 1000 against 909 the difference of 91 is within 100,
    // though it exceeds a tenth of the reference, 90.9. For a value of 0 the limit is 0, so a
    // different reference wins.
    const Case cases[] = {
        {"within 10 %", 1000.9F, 1100.0, 1000},
        {"just over 10 %", 1000.0F, 1100.5, 1100},
        {"10 % of the value, not of the reference", 1000.0F, 909.0, 1000},
        {"65535 itself is in range", 65535.0F, 65535.0, 65535},
        {"a value of 0 and another reference", 0.0F, 12.7, 12},
        {"a value of 0 and a reference of 0", 0.0F, 0.0, 0},
        {"a negative value is clamped", -5.0F, -5.0, 0},
        {"a reference beyond the range is clamped", 1.0F, 1e9, 65535},
        {"a value that is no number takes the reference", std::numeric_limits<float>::quiet_NaN(), 321.9, 321},
        {"a reference that is no number keeps the value", 500.0F, nan, 500},
        {"neither is a number", std::numeric_limits<float>::quiet_NaN(), nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(correctLUTValue(grid.data(), 0, 4, 4, 4, c.value, c.reference), c.expected);
    }
}

}  // namespace
