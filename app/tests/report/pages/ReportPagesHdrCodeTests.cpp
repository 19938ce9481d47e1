/*
 * Checks the two functions that turn recorded HDR input codes into swatch greys, without writing a
 * report: hdrCodeDepth finds the full-scale code of a series, and hdrCodeGreyLevel scales one code
 * against it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "report/HdrPatchCodes.h"

namespace app::report {
namespace {

// The engine's check codes of one pattern range: floor(top · i / 32 + 0.5),
// and for 8-bit steps min(8 i, 255).
std::array<std::int32_t, 33> checkCodes(std::int32_t top) {
    std::array<std::int32_t, 33> codes{};
    // Adding 16 before the integer division by 32 rounds halves up: for top 1023, i = 16 gives
    // 16384 / 32 = 512. The 8-bit steps need the cap because 8 · 32 is 256.
    for (std::int32_t i = 0; i < 33; ++i) codes[i] = top == 255 ? std::min(8 * i, 255) : (top * i + 16) / 32;
    return codes;
}

TEST(ReportPagesHdrCodes, DepthIsToldByTheSeriesLargestCode) {
    EXPECT_EQ(hdrCodeDepth(checkCodes(255)), 255);
    EXPECT_EQ(hdrCodeDepth(checkCodes(1023)), 1023);
    EXPECT_EQ(hdrCodeDepth(checkCodes(65535)), 65535);
    EXPECT_EQ(hdrCodeDepth(std::array<std::int32_t, 33>{}), 255);  // a series never measured
    EXPECT_EQ(hdrCodeDepth({}), 255);
}

TEST(ReportPagesHdrCodes, GreyLevelIsTheCodesShareOfItsDepthClampedToTheScale) {
    struct Case {
        std::int32_t code;
        std::int32_t depth;
        std::int32_t level;
    };
    // Scaled levels round to nearest: 512 · 255 / 1023 is 127.6, so 128. The last row holds codes
    // outside their depth, which clamp to 0 or 255, and depth 0, which must give 0.
    const Case cases[] = {
        {0, 255, 0},        {5, 255, 5},          {128, 255, 128},   {255, 255, 255},
        {512, 1023, 128},   {1023, 1023, 255},    {32768, 65535, 128}, {65535, 65535, 255},
        {1023, 255, 255},   {-4, 1023, 0},        {70000, 65535, 255}, {100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hdrCodeGreyLevel(c.code, c.depth), c.level) << c.code << " of " << c.depth;
    }
}

}  // namespace
}  // namespace app::report
