#include <gtest/gtest.h>

#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "ValidationRunTestKit.h"
#include "widgets/KestAttributedTextField.h"

namespace {

constexpr QSize kSmallWindow(1024, 768);
const QColor kInfoGrey(188, 188, 189);

TEST_F(Screens, ValidationRunScreenshotsOfItsSteps) {
    pictureModeMonitor = true;
    storedRecords = {{2, validation_test::storedRecord(2)}};
    auto& screen = openScreen();
    QImage render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "picture-mode-step"));
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), render, QStringLiteral("m_objLblCalibrationInfo"),
                                           text("T_SELECT_PICTUREMODE_GUIDE_STRING"), kInfoGrey));

    pressNext();
    pressNext();
    // The placement patch: red at the centre.
    report(patch("AlgoCalibratorPositionValidate", {1.0, 0.0, 0.0, 1.0}));
    render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "placement-patch"));
    EXPECT_EQ(screen_test::colourAt(render, *screen.view(), QStringLiteral("m_ptrCalibrationPatchView")),
              QColor(255, 0, 0));

    report(status(357));
    render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "position-error"));
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), render, QStringLiteral("m_objLblCalibrationInfo"),
                                           text("T_DEVICE_NOT_ATTACHED_TO_SCREEN"), QColor(Qt::red)));

    pressNext();
    report(status(356));
    for (int i = 0; i < 24; ++i) report(patch("AlgoValidationPatch", {0.0, 0.0, 1.0, 1.0}));
    render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "measuring-24-of-49"));
    EXPECT_EQ(screen_test::colourAt(render, *screen.view(), QStringLiteral("m_ptrCalibrationPatchView")),
              QColor(0, 0, 255));
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), render, QStringLiteral("m_objLblCancelCalibration"),
                                           text("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"), kInfoGrey));
}

}  // namespace
