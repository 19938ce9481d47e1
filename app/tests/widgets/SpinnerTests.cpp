/*
 * Checks the spinner's turn by setting its animation's clock and reading the angle back, then
 * restarting, stopping and its fixed image and size.
 */
#include <gtest/gtest.h>

#include <QVariantAnimation>

#include "widgets/Spinner.h"

namespace app::widgets {
namespace {

// The animation's time is moved by hand, so no test waits.
TEST(WidgetsSpinner, TurnsOnceEveryHalfSecondUntilStopped) {
    Spinner spinner;
    EXPECT_FALSE(spinner.isSpinning());
    spinner.startAnimation();
    ASSERT_TRUE(spinner.isSpinning());
    // In Qt a loop count of -1 means endless, so times past one turn do not end the animation.
    EXPECT_EQ(spinner.animation().loopCount(), -1);

    struct Step {
        int milliseconds;
        double angle;
    };
    // One turn is -360 degrees in 500 ms: 125 ms gives -90. Later times wrap, 625 - 500 = 125 and
    // 1750 - 3 * 500 = 250.
    for (const Step step : {Step{125, -90}, Step{250, -180}, Step{375, -270}, Step{625, -90}, Step{1750, -180}}) {
        SCOPED_TRACE(step.milliseconds);
        spinner.animation().setCurrentTime(step.milliseconds);
        EXPECT_NEAR(spinner.angle(), step.angle, 1e-9);
        EXPECT_TRUE(spinner.isSpinning());
    }

    spinner.stopAnimation();
    EXPECT_FALSE(spinner.isSpinning());
    EXPECT_EQ(spinner.angle(), 0);
}

TEST(WidgetsSpinner, StartingAgainReplacesTheRunningTurn) {
    Spinner spinner;
    spinner.startAnimation();
    spinner.animation().setCurrentTime(300);
    spinner.startAnimation();
    EXPECT_TRUE(spinner.isSpinning());
    EXPECT_EQ(spinner.animation().currentTime(), 0);
    EXPECT_EQ(spinner.angle(), 0);
}

TEST(WidgetsSpinner, ShowsTheLoadingImageInItsNinetyPixelSquare) {
    Spinner spinner;
    EXPECT_EQ(spinner.imageName(), "loading");
    EXPECT_EQ(spinner.sizeHint(), QSize(90, 90));
}

}  // namespace
}  // namespace app::widgets
