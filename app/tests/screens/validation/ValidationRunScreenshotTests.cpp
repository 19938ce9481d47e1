/*
 * Renders the validation run screen at one fixed window size and checks what is painted, saving
 * each render as a screenshot whose failed save also fails the test. The first test walks a single
 * run through its stages, alternating button presses with posted engine reports, so every stage
 * rests on the steps before it. The second presses Initialize with the wrong disk position, takes
 * the error that was logged and shows it in a pop-up the test builds itself.
 */
#include <gtest/gtest.h>

#include "DiskPositionCases.h"
#include "ScreenProbes.h"
#include "ScreenShots.h"
#include "ValidationRunTestKit.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestErrorPopUpViewController.h"

namespace {

constexpr QSize kSmallWindow(1024, 768);
const QColor kInfoGrey(188, 188, 189);

TEST_F(Screens, ValidationRunScreenshotsOfItsSteps) {
    pictureModeMonitor = true;
    // Set before the screen opens, since its ports read these members. This replaces the fixture's
    // default record for picture mode 0, so mode 2 is the one calibrated mode.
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

    // Status 357 reports a failed placement, so the info label has to change from the grey guide
    // to the red error text.
    report(status(357));
    render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "position-error"));
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), render, QStringLiteral("m_objLblCalibrationInfo"),
                                           text("T_DEVICE_NOT_ATTACHED_TO_SCREEN"), QColor(Qt::red)));

    pressNext();
    report(status(356));
    // Stops part-way: a basic validation of a 1D LUT record has 49 patches, so 24 cannot finish
    // the run. The channels run from 0 to 1, so {0, 0, 1} is the (0, 0, 255) expected below.
    for (int i = 0; i < 24; ++i) report(patch("AlgoValidationPatch", {0.0, 0.0, 1.0, 1.0}));
    render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "validation-run", "measuring-24-of-49"));
    EXPECT_EQ(screen_test::colourAt(render, *screen.view(), QStringLiteral("m_ptrCalibrationPatchView")),
              QColor(0, 0, 255));
    EXPECT_TRUE(screen_test::isTextPresent(*screen.view(), render, QStringLiteral("m_objLblCancelCalibration"),
                                           text("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"), kInfoGrey));
}

// The ColorMunki's rotary disk turned away from its calibration position:
// Initialize answers with the wrong-disk message in the error pop-up over the
// screen, laid over its centre as the program lays it.
TEST_F(Screens, PreparationColorMunkiWrongDiskScreenshot) {
    instrument = app::run::instrument::kColorMunki;
    auto& screen = openScreen();
    // The disk event must have been delivered before Initialize is pressed, hence the settle
    // between the two.
    m_center.post(screen_test::diskEvent(2));
    settle();
    screen.handleInitializeButtonClickEvent();
    settle();
    // An assertion that ends the test, because errors[0] is read below and must exist.
    ASSERT_EQ(m_log.errors.size(), 1U);
    const QString message = text("T_ROTARY_DISK_MODE_COLORMUNKI_WRONG");
    EXPECT_EQ(QString::fromStdString(m_log.errors[0]), message);

    // The view gets its final size first, as the pop-up is placed in it by coordinates worked out
    // from kSmallWindow.
    screen.view()->resize(kSmallWindow);
    auto* popUp = new app::widgets::KestErrorPopUpViewController(screen.view());
    // The name is what rectOf looks the label up by after rendering.
    popUp->messageLabel()->setObjectName(QStringLiteral("errorPopUpMessage"));
    const QSize panel = popUp->size();
    popUp->setGeometry((kSmallWindow.width() - panel.width()) / 2, (kSmallWindow.height() - panel.height()) / 2,
                       panel.width(), panel.height());
    popUp->raise();
    popUp->show();
    popUp->setErrorMsg(QString::fromStdString(m_log.errors[0]));
    const QImage render = screen_test::renderScreen(*screen.view(), kSmallWindow);
    EXPECT_TRUE(screen_test::saveScreenshot(render, "preparation", "colormunki-wrong-disk"));
    EXPECT_EQ(popUp->readCurrentMessage(), message);
    const QRect shown = screen_test::rectOf(*screen.view(), QStringLiteral("errorPopUpMessage"));
    EXPECT_TRUE(QRect(QPoint(0, 0), kSmallWindow).contains(shown));
    // The right text in the label does not prove it was painted, so pixels in its text colour are
    // counted inside its rectangle.
    EXPECT_GT(screen_test::countColour(render, shown, popUp->messageLabel()->palette().color(QPalette::WindowText), 60),
              0)
        << "the message is drawn";
}

}  // namespace
