#include <array>

#include "PagesTestKit.h"

namespace app::report::testing {
namespace {

// Entry `index` of the ISO 12646 list by its rule: the 21 greys
// floor(255 k / 20), then every triple over the levels floor(255 j / 4) that
// is not a grey, red changing slowest and blue fastest.
QColor isoEntry(int index) {
    if (index < 21) {
        const int grey = 255 * index / 20;
        return QColor(grey, grey, grey);
    }
    int position = 21;
    for (int red = 0; red < 5; ++red) {
        for (int green = 0; green < 5; ++green) {
            for (int blue = 0; blue < 5; ++blue) {
                if (red == green && green == blue) continue;
                if (position++ == index) return QColor(255 * red / 4, 255 * green / 4, 255 * blue / 4);
            }
        }
    }
    return {};
}

class ReportPagesSwatches : public PagesTest {};

TEST_F(ReportPagesSwatches, IsoSwatchesFollowTheTableRuleAndRowsShadeByPatchParity) {
    const QString pdf = writeReport(pagesFixture(kLut3dIso));
    struct SwatchCase {
        int patch;
        int page;
        int firstPatch;
        int height;
    };
    const SwatchCase swatches[] = {{21, 3, 0, 860}, {60, 4, 48, 860}, {140, 5, 96, 1060}};
    for (const SwatchCase& c : swatches) {
        SCOPED_TRACE(c.patch);
        const QImage page = renderedPage(pdf, c.page);
        ASSERT_EQ(page.size(), QSize(610, c.height));
        const int middle = c.height - 95 - 15 * (c.patch - c.firstPatch) + 8;
        EXPECT_EQ(atYUp(page, 50, middle), isoEntry(c.patch));
        // Each page's first row is an even patch, so white; the next is shaded.
        const int firstRow = c.height - 95 + 8;
        EXPECT_EQ(atYUp(page, 88, firstRow), QColor(Qt::white));
        EXPECT_EQ(atYUp(page, 88, firstRow - 15), QColor(243, 243, 243));
        EXPECT_EQ(atYUp(page, 223, firstRow - 15), QColor(243, 243, 243));
    }
    EXPECT_EQ(isoEntry(47), QColor(63, 0, 127));  // the rule agrees with the published entries
    EXPECT_EQ(isoEntry(117), QColor(255, 0, 0));
}

}  // namespace
}  // namespace app::report::testing
