/*
 * Checks which layout a window size selects, which constants the frame then takes, and that the
 * measuring state renders and saves at four sizes. The table test calls the lookup directly; the
 * other two go through the screen's updateUIForWidth.
 */
#include <array>
#include <string>

#include <QLabel>

#include <gtest/gtest.h>

#include "ScreenShots.h"
#include "ValidationRunTestKit.h"
#include "screens/validation/ValidationLayouts.h"

namespace {

using app::validation::validationLayoutFor;

TEST_F(Screens, ValidationHandoverLayoutTable) {
    struct Case {
        int width;
        int height;
        const char* layout;  // empty: the default layout
    };
    // At height 846 the widths 1025 to 1504 share one layout with both ends included, so 1024 and
    // 1505 fall back to the default.
    const Case cases[] = {
        {1024, 768, "1024_768"}, {1366, 768, "1024_768"}, {1280, 720, ""},         {1024, 738, "1024_738"},
        {1025, 846, "1504_846"}, {1280, 846, "1504_846"}, {1504, 846, "1504_846"}, {1505, 846, ""},
        {1024, 846, ""},         {1920, 1080, ""},
    };
    for (const Case& c : cases) {
        const auto layout = validationLayoutFor(c.width, c.height);
        // A size without a layout is turned into an empty name, which matches the empty string in
        // the table.
        EXPECT_EQ(layout ? layout->name : std::string(), c.layout) << c.width << " x " << c.height;
    }
}

// The frame takes the nine constants of the size's layout, and the defaults
// again for a size without one; its picture follows the image-view width.
TEST_F(Screens, ValidationHandoverLayoutIsAppliedByTheFrame) {
    struct Case {
        int width;
        int height;
        std::array<int, 9> constants;  // in the order read back below
    };
    const Case cases[] = {
        {1024, 768, {4, 16, 440, 225, 225, 20, 96, 490, 32}},
        {1024, 738, {34, 34, 440, 225, 225, 20, 96, 490, 32}},
        {1504, 846, {4, 16, 400, 300, 300, 20, 60, 600, 16}},
        {1280, 720, {56, 56, 480, 400, 400, 40, 96, 600, 62}},
        {1024, 768, {4, 16, 440, 225, 225, 20, 96, 490, 32}},
        {1920, 1080, {56, 56, 480, 400, 400, 40, 96, 600, 62}},
    };
    // One screen goes through all the sizes, so each case starts from the constants the previous
    // one left. 1024 x 768 comes again after 1280 x 720 to show that a layout replaces the
    // defaults too.
    auto& screen = openScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        screen.updateUIForWidth(c.width, c.height);
        const app::run::RunLayout& l = screen.frame().appliedLayout();
        const std::array<int, 9> applied = {l.bottomCalibrationData, l.bottomNextData,  l.heightColorPatchAlgoUpdateView,
                                            l.imageViewWidth,        l.imageViewHeight, l.trailingNextButton,
                                            l.widthNextButton,       l.widthTargetDataView, l.leadingStepLists};
        EXPECT_EQ(applied, c.constants);
        // Index 3 is the image-view width. At 225 the picture must match it exactly; for the
        // larger values, 300 and 400, only growth beyond 225 is required.
        if (c.constants[3] == 225) {
            EXPECT_EQ(screen.frame().picture->width(), 225);
        } else {
            EXPECT_GT(screen.frame().picture->width(), 225);
        }
    }
}

TEST_F(Screens, ValidationHandoverMeasuringStateAtFourSizes) {
    auto& screen = openScreen();
    pressNext();
    report(status(356));
    for (int i = 0; i < 10; ++i) report(patch("AlgoValidationPatch", {0.8, 0.8, 0.8, 1.0}));
    const QSize sizes[] = {{1920, 1080}, {1024, 768}, {1024, 738}, {1504, 846}};
    for (const QSize size : sizes) {
        screen.updateUIForWidth(size.width(), size.height());
        const QImage render = screen_test::renderScreen(*screen.view(), size);
        const std::string state = "measuring-" + std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-layouts", state));
        // Of the four sizes only 1920 x 1080 has no layout of its own.
        EXPECT_EQ(screen.layout().has_value(), size.width() != 1920);
    }
}

}  // namespace
