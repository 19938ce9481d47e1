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
    const Case cases[] = {
        {1024, 768, "1024_768"}, {1366, 768, "1024_768"}, {1280, 720, ""},         {1024, 738, "1024_738"},
        {1025, 846, "1504_846"}, {1280, 846, "1504_846"}, {1504, 846, "1504_846"}, {1505, 846, ""},
        {1024, 846, ""},         {1920, 1080, ""},
    };
    for (const Case& c : cases) {
        const auto layout = validationLayoutFor(c.width, c.height);
        EXPECT_EQ(layout ? layout->name : std::string(), c.layout) << c.width << " x " << c.height;
    }
    const auto small = validationLayoutFor(1024, 768);
    const auto shortSmall = validationLayoutFor(1024, 738);
    const auto medium = validationLayoutFor(1504, 846);
    ASSERT_TRUE(small && shortSmall && medium);
    const int expected[3][9] = {{4, 16, 440, 225, 225, 20, 96, 490, 32},
                                {34, 34, 440, 225, 225, 20, 96, 490, 32},
                                {4, 16, 400, 300, 300, 20, 60, 600, 16}};
    const app::validation::ValidationLayout* layouts[3] = {&*small, &*shortSmall, &*medium};
    for (int i = 0; i < 3; ++i) {
        const auto& l = *layouts[i];
        const int got[9] = {l.bottomCalibrationData, l.bottomNextData,  l.heightColorPatchAlgoUpdateView,
                            l.imageViewWidth,        l.imageViewHeight, l.trailingNextButton,
                            l.widthNextButton,       l.widthTargetDataView, l.leadingValidation};
        for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], expected[i][k]) << l.name << " constant " << k;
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
        EXPECT_EQ(screen.layout().has_value(), size.width() != 1920);
    }
}

}  // namespace
