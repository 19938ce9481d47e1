#include <vector>

#include <gtest/gtest.h>

#include "handler/CCIE1931Handler.h"

namespace {

// CIE 015 (CIE 1931 2 degree observer) colour-matching functions at full
// published precision, independent of the library's four-decimal table.
struct PublishedRow {
    int wavelengthNanometres;
    double x;
    double y;
    double z;
};

constexpr PublishedRow kPublishedRows[] = {
    {420, 0.13438, 0.004, 0.6456},       {470, 0.19536, 0.09098, 1.28764}, {520, 0.06327, 0.71, 0.07824999},
    {555, 0.5120501, 1.0, 0.005749999}, {600, 1.0622, 0.631, 0.0008},     {675, 0.0636, 0.0232, 0.0},
};

std::vector<OutLineCIECoords> outlineForSize(int diagramSize) {
    tristim::CCIE1931Handler handler;
    handler.InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceSRGB, diagramSize);
    std::vector<OutLineCIECoords> outline{{-1, -1}};
    EXPECT_EQ(handler.CalculateOutLineCoordinates(outline), TRISTIM_SUCCESS);
    return outline;
}

TEST(SpectralLocusOutline, FollowsPublishedChromaticitiesFrom420To675Nanometres) {
    constexpr int kSize = 1000;
    const std::vector<OutLineCIECoords> outline = outlineForSize(kSize);
    ASSERT_EQ(outline.size(), 52U);  // 420 nm to 675 nm in 5 nm steps, nothing else
    for (const PublishedRow& row : kPublishedRows) {
        SCOPED_TRACE(row.wavelengthNanometres);
        const double sum = row.x + row.y + row.z;
        const double exactX = row.x / sum * kSize;
        const double exactY = (1.0 - row.y / sum) * kSize;
        const OutLineCIECoords& point = outline[static_cast<std::size_t>((row.wavelengthNanometres - 420) / 5)];
        // Truncated pixels lie up to one pixel below the exact value; the
        // four-decimal table may move the exact value by a fraction of a pixel.
        EXPECT_GT(static_cast<double>(point.nPixelX), exactX - 1.2);
        EXPECT_LT(static_cast<double>(point.nPixelX), exactX + 0.2);
        EXPECT_GT(static_cast<double>(point.nPixelY), exactY - 1.2);
        EXPECT_LT(static_cast<double>(point.nPixelY), exactY + 0.2);
    }
}

TEST(SpectralLocusOutline, WorkedEndsAtSize1000AreOpen) {
    const std::vector<OutLineCIECoords> outline = outlineForSize(1000);
    ASSERT_EQ(outline.size(), 52U);
    EXPECT_EQ(outline.front().nPixelX, 171);
    EXPECT_EQ(outline.front().nPixelY, 994);
    EXPECT_EQ(outline.back().nPixelX, 732);
    EXPECT_EQ(outline.back().nPixelY, 732);
}

TEST(SpectralLocusOutline, SizeZeroGivesZeroPixels) {
    for (const OutLineCIECoords& point : outlineForSize(0)) {
        EXPECT_EQ(point.nPixelX, 0);
        EXPECT_EQ(point.nPixelY, 0);
    }
}

}  // namespace
