/*
 * Covers how a check button's checked state, its separate mbIsSelected flag and its hover flag
 * move together and apart. A press flips mbIsSelected, a completed click flips the checked state
 * between the notification and the action, and drawing a disabled button rewrites the hover flag
 * that the next click depends on. Some tests therefore draw the button on purpose to change its
 * state.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PointerScene.h"
#include "platform/NotificationCenter.h"
#include "widgets/CustomImageCheckButton.h"

namespace app::widgets {
namespace {

class WidgetsCheckButton : public ::testing::Test {
protected:
    void SetUp() override {
        m_button = new CustomImageCheckButton(m_scene.window());
        m_button->setText(QStringLiteral("Remind me"));
        m_button->setBoxFamilies(QStringLiteral("btn_check_on"), QStringLiteral("btn_check_off"));
        m_button->setGeometry(40, 40, 150, 24);
        ASSERT_TRUE(m_scene.show());
        m_scene.pointerOut();
    }
    QPoint inside() const { return m_scene.centreOf(m_button); }

    testing::PointerScene m_scene;
    CustomImageCheckButton* m_button = nullptr;
};

TEST_F(WidgetsCheckButton, NotificationSeesTheOldStateAndTheActionTheNewOne) {
    std::vector<bool> statesSeen;
    auto& centre = platform::NotificationCenter::defaultCenter();
    const auto observer = centre.addObserver("kCustomCheckImageButtonActionNotification",
                                             [&](const platform::Notification&) {
                                                 statesSeen.push_back(m_button->isChecked());
                                             });
    QObject::connect(m_button, &PaintedButton::actionTriggered, [&] { statesSeen.push_back(m_button->isChecked()); });
    m_scene.pointerTo(inside());
    m_scene.click(inside());
    m_scene.click(inside());
    // The callback refers to the local statesSeen, so it must be removed before the test returns.
    centre.removeObserver(observer);
    // Two values per click: the first click posts at false and acts at true, the second posts at
    // true and acts at false.
    EXPECT_EQ(statesSeen, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(m_button->mbIsSelected(), m_button->isChecked());
}

// The press flips mbIsSelected for good; the release outside sends nothing.
TEST_F(WidgetsCheckButton, PressDraggedOutKeepsTheStateButFlipsTheSelectedFlag) {
    int actions = 0;
    QObject::connect(m_button, &PaintedButton::actionTriggered, [&] { ++actions; });
    m_scene.pointerTo(inside());
    m_scene.press(inside());
    EXPECT_EQ(m_button->look(), WidgetLook::Pressed);
    EXPECT_TRUE(m_button->mbIsSelected());
    m_scene.pointerOut();
    m_scene.release(QPoint(390, 290));
    QApplication::processEvents();
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(m_button->isChecked());
    EXPECT_TRUE(m_button->mbIsSelected());
    // The leftover mbIsSelected has no effect on the drawing, which follows the checked state and
    // the hover and pressed flags.
    EXPECT_EQ(m_button->look(), WidgetLook::Normal);
    EXPECT_EQ(m_button->currentBoxName(), QStringLiteral("btn_check_off_n"));
}

// Drawn disabled, an unchecked button takes the pointer as inside: enabled
// again under the resting pointer, it shows its hover box and a click acts at once.
TEST_F(WidgetsCheckButton, DisabledUncheckedButtonEnabledAgainReactsAtOnce) {
    m_button->setIsEnabled(false);
    m_scene.pointerTo(inside());
    // The hover flag comes from this draw, not from the pointer, which reached a button that was
    // already disabled.
    testing::render(m_button);
    EXPECT_TRUE(m_button->hover().isPointerInView());
    m_button->setIsEnabled(true);
    EXPECT_EQ(m_button->currentBoxName(), QStringLiteral("btn_check_off_f"));
    m_scene.click(inside());
    EXPECT_TRUE(m_button->isChecked());
}

// Drawn disabled, a checked button forgets the pointer: enabled again, it
// ignores clicks until the pointer has left and entered again.
TEST_F(WidgetsCheckButton, DisabledCheckedButtonEnabledAgainWaitsForThePointerToComeBack) {
    m_button->setChecked(true);
    m_scene.pointerTo(inside());
    ASSERT_TRUE(m_button->hover().isPointerInView());
    m_button->setIsEnabled(false);
    testing::render(m_button);
    EXPECT_FALSE(m_button->hover().isPointerInView());
    m_button->setIsEnabled(true);
    // The pointer has not moved since the draw cleared the flag, so no entry sets it before this
    // click.
    m_scene.click(inside());
    EXPECT_TRUE(m_button->isChecked()) << "the release only clears the pressed flag";
    EXPECT_FALSE(m_button->hover().isPressed());
    m_scene.pointerOut();
    m_scene.pointerTo(inside());
    m_scene.click(inside());
    EXPECT_FALSE(m_button->isChecked());
}

// Every draw that needs a missing box image writes the line again.
TEST_F(WidgetsCheckButton, MissingBoxImageIsLoggedOnEveryDraw) {
    const std::string line = "################################### image is nil ##########################";
    testing::LogCapture log;
    // An empty name leaves the unchecked button at rest, the look drawn here, without an image.
    m_button->setNormalOffImage(QString());
    for (int paint = 0; paint < 3; ++paint) testing::render(m_button);
    EXPECT_EQ(log.count(line), 3);
    m_button->setNormalOffImage(QStringLiteral("btn_check_off_n"));
    testing::render(m_button);
    // The count is a running total, so 3 after the fourth draw means nothing was added.
    EXPECT_EQ(log.count(line), 3) << "a box that is there writes nothing";
}

}  // namespace
}  // namespace app::widgets
