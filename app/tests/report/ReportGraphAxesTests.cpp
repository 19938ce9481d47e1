/*
 * Pins the functions that turn graph values into pixels. The chart, tone, DICOM and HDR mappings
 * give optional whole pixels, where an empty optional means the value has no place on the axis,
 * while the chart view mappings give fractional points. The samples cover axis ends, clamping,
 * truncation and inputs that are not numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "report/GraphAxes.h"

namespace axes = app::report::axes;

namespace {

// The mapping is kept as a function and called inside the loop, so a failure is reported under the
// name of its case.
struct MappingCase {
    std::string name;
    std::function<std::optional<std::int32_t>()> map;
    std::optional<std::int32_t> pixel;
};

// Sample points the graphs' pictures and the pages rely on.
TEST(ReportGraphAxes, MapsTheStatedSamplePoints) {
    // Results are truncated: red x is 838.75 * 0.64 + 57 = 593.8, which gives 593.
    const MappingCase cases[] = {
        {"chart red primary x", [] { return axes::chartX(0.64); }, 593},
        {"chart red primary y", [] { return axes::chartY(0.33); }, 316},
        {"chart corner x", [] { return axes::chartX(0.8); }, 728},
        {"chart corner y", [] { return axes::chartY(0.9); }, 796},
        {"chart origin", [] { return axes::chartX(0.0); }, 57},
        {"tone level 0", [] { return axes::toneX(0); }, 82},
        {"tone level 255", [] { return axes::toneX(255); }, 1356},
        {"tone value 1023", [] { return axes::toneY(1023); }, 739},
        {"tone value 1024 (level 255)", [] { return axes::toneY(1024); }, 739},
        {"DICOM 1 cd/m2 (300)", [] { return axes::dicomY(300); }, 389},
        {"DICOM 1000 cd/m2 (600)", [] { return axes::dicomY(600); }, 739},
        {"HDR origin x", [] { return axes::hdrX(0); }, 84},
        {"HDR last sample x", [] { return axes::hdrX(99); }, 1274},
        {"HDR origin y", [] { return axes::hdrY(0.0, 400); }, 38},
        {"HDR full scale", [] { return axes::hdrY(400.0, 400); }, 738},
        {"HDR not a number counts as 0", [] { return axes::hdrY(std::nan(""), 500); }, 38},
        {"HDR default full scale", [] { return axes::hdrY(1000.0); }, 738},
        {"HDR zero full scale has no pixel", [] { return axes::hdrY(10.0, 0); }, std::nullopt},
        {"chart x not a number has no pixel", [] { return axes::chartX(std::nan("")); }, std::nullopt},
        {"chart x far outside is clamped", [] { return axes::chartX(1e300); },
         std::numeric_limits<std::int32_t>::max()},
        // Truncated toward zero, not rounded: 838.75 * -0.1 + 57 = -26.875.
        {"chart x left of the origin", [] { return axes::chartX(-0.1); }, -26},
    };
    for (const MappingCase& mapping : cases) {
        SCOPED_TRACE(mapping.name);
        // Optionals are compared whole, so a case expecting no pixel fails if any number comes
        // back, even 0.
        EXPECT_EQ(mapping.map(), mapping.pixel);
    }
}

TEST(ReportGraphAxes, ChartViewPlacesTheD65WhiteAndTheCorners) {
    // The view mapping is not truncated: 156 * 0.3127 + 23 = 71.7812 and 156 * 0.3290 + 15 =
    // 66.324.
    EXPECT_NEAR(axes::chartViewX(0.3127), 71.7812, 1e-9);
    EXPECT_NEAR(axes::chartViewY(0.3290), 66.324, 1e-9);
    EXPECT_DOUBLE_EQ(axes::chartViewX(0.0), 23.0);
    EXPECT_DOUBLE_EQ(axes::chartViewY(0.0), 15.0);
    EXPECT_DOUBLE_EQ(axes::chartViewX(1.0), 179.0);
    EXPECT_DOUBLE_EQ(axes::chartViewY(1.0), 171.0);
}

}  // namespace
