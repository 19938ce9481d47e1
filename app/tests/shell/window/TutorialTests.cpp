/*
 * Drives the tutorial controller directly through its arrow and start handlers, then through a
 * main window that opens it. The direct tests read the page number, picture names, font size and
 * button constraint back after the steps that should change them; the Tutorial fixture gives its
 * tests a fresh controller that begins on page 1. The window tests build on WindowTest, switch on
 * the real tutorial before the launch, and check the state of the window and the hub afterwards.
 */
#include <gtest/gtest.h>

#include "WindowTestKit.h"
#include "shell/hub/HubTypes.h"
#include "shell/window/TutorialViewController.h"
#include "widgets/KestCustomButton.h"

namespace window_test {
namespace {

using app::window::TutorialViewController;

struct ClosingDelegate : app::window::ITutorialDelegate {
    void closeTutorialViewController() override { ++closes; }
    int closes = 0;
};

class Tutorial : public ::testing::Test {
protected:
    // Declared before the controller, so it is built first and destroyed last, and the pointer the
    // controller takes stays valid for the controller's whole life.
    ClosingDelegate delegate;
    TutorialViewController tutorial{&delegate};
};

TEST_F(Tutorial, ArrowsClampAtTheFirstAndLastPage) {
    EXPECT_EQ(tutorial.pageNumber(), 1);
    EXPECT_FALSE(tutorial.isLeftArrowEnabled());
    tutorial.onLeftArrowBtnClicked();
    EXPECT_EQ(tutorial.pageNumber(), 1);
    // Five clicks lead from page 1 to page 6, so the last three of the eight must leave the page
    // where it is.
    for (int i = 0; i < 8; ++i) tutorial.onRightArrowBtnClicked();
    EXPECT_EQ(tutorial.pageNumber(), 6);
    EXPECT_FALSE(tutorial.isRightArrowEnabled());
    EXPECT_TRUE(tutorial.isLeftArrowEnabled());
}

TEST_F(Tutorial, PagingShowsTheProgressPicturesInOrderAndBack) {
    // The first name is taken before any click, so five steps forward and five back give 1 + 5 + 5
    // = 11 names. The picture number runs against the page number: page 1 shows picture 6 and page
    // 6 shows picture 1.
    std::vector<std::string> seen{tutorial.progressPictureName().toStdString()};
    for (int i = 0; i < 5; ++i) {
        tutorial.onRightArrowBtnClicked();
        seen.push_back(tutorial.progressPictureName().toStdString());
    }
    for (int i = 0; i < 5; ++i) {
        tutorial.onLeftArrowBtnClicked();
        seen.push_back(tutorial.progressPictureName().toStdString());
    }
    const std::vector<std::string> expected = {
        "tutorial_flow_img_6.png", "tutorial_flow_img_5.png", "tutorial_flow_img_4.png", "tutorial_flow_img_3.png",
        "tutorial_flow_img_2.png", "tutorial_flow_img_1.png", "tutorial_flow_img_2.png", "tutorial_flow_img_3.png",
        "tutorial_flow_img_4.png", "tutorial_flow_img_5.png", "tutorial_flow_img_6.png"};
    EXPECT_EQ(seen, expected);
}

TEST_F(Tutorial, PagesCarryTheirPictureAndExplanationSize) {
    // Indexed by page - 1, so pages 2 and 5 expect 14 and the other four 16.
    const int sizes[] = {16, 14, 16, 16, 14, 16};
    for (int page = 1; page <= 6; ++page) {
        EXPECT_EQ(tutorial.pictureName(), QStringLiteral("img_tutorial_0%1.png").arg(page));
        EXPECT_EQ(tutorial.explanationFontSize(), sizes[page - 1]) << page;
        // The click made on page 6 has no further page to go to; the clamp keeps the controller
        // there as the loop ends.
        tutorial.onRightArrowBtnClicked();
    }
}

TEST_F(Tutorial, StartButtonHeightFollowsTheScreen) {
    tutorial.viewWillAppear(900);
    EXPECT_EQ(tutorial.startButtonConstraint(), 100);
    // The same controller appears a second time, so the constraint must be worked out anew and not
    // kept from the first call.
    tutorial.viewWillAppear(1000);
    EXPECT_EQ(tutorial.startButtonConstraint(), 18);
}

// The start button of a tutorial nobody listens to leaves it on the page it shows.
TEST(TutorialWithoutDelegate, StartDoesNothing) {
    TutorialViewController tutorial(nullptr);
    tutorial.onRightArrowBtnClicked();
    tutorial.onRightArrowBtnClicked();
    auto* start = qobject_cast<app::widgets::KestCustomButton*>(tutorial.startButton());
    ASSERT_NE(start, nullptr);
    // Emitting the signal runs whatever is connected to the button without needing a shown window
    // or a mouse. Two clicks have led from page 1 to page 3, a middle page, so both arrows must
    // still be enabled.
    Q_EMIT start->actionTriggered();
    EXPECT_EQ(tutorial.pageNumber(), 3);
    EXPECT_EQ(tutorial.pictureName(), QStringLiteral("img_tutorial_03.png"));
    EXPECT_TRUE(tutorial.isLeftArrowEnabled());
    EXPECT_TRUE(tutorial.isRightArrowEnabled());
}

// Through the main window: start closes the tutorial, the menu type chosen
// before it returns, and a new opening starts again on page 1.
class TutorialInWindow : public WindowTest {};

TEST_F(TutorialInWindow, StartClosesItAndANewOneStartsOnPageOne) {
    // The factory reads this flag when it is asked for a tutorial, so it has to be set before the
    // launch. Otherwise a fake is made, realTutorial stays null and the assertion below ends the
    // test.
    m_screens.useRealTutorial = true;
    MainWindowController& window = open();
    // HDR is chosen first so that the hub has an earlier menu type to go back to when the tutorial
    // closes.
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuHDR);
    m_hub->setCurrentCalibrationMenuType(eCalibrationMenuTutorial);
    window.launchOrbelTutorial();
    ASSERT_NE(m_screens.realTutorial, nullptr);
    m_screens.realTutorial->onRightArrowBtnClicked();
    m_screens.realTutorial->onStartBtnClicked();

    EXPECT_FALSE(window.isTutorialViewOpen());
    EXPECT_FALSE(window.isFullScreenMode());
    EXPECT_EQ(m_hub->getCurrentUIState(), eUIStateMainView);
    EXPECT_EQ(m_hub->getCurrentCalibrationMenuType(), eCalibrationMenuHDR);

    window.launchOrbelTutorial();
    // The factory overwrites realTutorial when it makes another tutorial, so the pointer is read
    // afresh. The first one was left on page 2, which a reused controller would still show.
    EXPECT_EQ(m_screens.realTutorial->pageNumber(), 1);
}

TEST_F(TutorialInWindow, StartButtonFollowsTheHeightOfTheWindowsScreen) {
    // In the offscreen layout the last screen is the 800 x 600 one. On another platform it may be
    // a tall one, and the test is then skipped.
    QScreen* small = QGuiApplication::screens().back();
    if (small->geometry().height() >= TutorialViewController::kTallScreenHeight) GTEST_SKIP() << "needs a low screen";
    m_screens.useRealTutorial = true;
    MainWindowController& window = open();
    // A window of 700 x 500 placed 10 pixels in from the corner ends at 710 x 510, inside 800 x
    // 600, so no part of it lies on another screen.
    window.window()->setGeometry(QRect(small->geometry().topLeft() + QPoint(10, 10), QSize(700, 500)));
    settle();
    window.launchOrbelTutorial();
    settle();
    EXPECT_EQ(window.cachedScreen(), small);
    EXPECT_EQ(m_screens.realTutorial->startButtonConstraint(), 100);
}

}  // namespace
}  // namespace window_test
