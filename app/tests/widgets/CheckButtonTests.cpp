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
    centre.removeObserver(observer);
    EXPECT_EQ(statesSeen, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(m_button->mbIsSelected(), m_button->isChecked());
}

TEST_F(WidgetsCheckButton, PressDraggedOutRestoresTheLookAndKeepsTheState) {
    m_scene.pointerTo(inside());
    m_scene.press(inside());
    EXPECT_EQ(m_button->look(), WidgetLook::Pressed);
    EXPECT_TRUE(m_button->mbIsSelected());
    m_scene.pointerOut();
    m_scene.release(QPoint(390, 290));
    QApplication::processEvents();
    EXPECT_FALSE(m_button->isChecked());
    EXPECT_FALSE(m_button->mbIsSelected());
    EXPECT_EQ(m_button->look(), WidgetLook::Normal);
    EXPECT_EQ(m_button->currentBoxName(), QStringLiteral("btn_check_off_n"));
}

TEST_F(WidgetsCheckButton, DisabledCheckedButtonEnabledAgainReactsToTheFirstClickAfterEntering) {
    m_button->setChecked(true);
    m_button->setIsEnabled(false);
    m_scene.pointerTo(inside());
    testing::render(m_button);
    m_scene.pointerOut();
    m_button->setIsEnabled(true);
    m_scene.pointerTo(inside());
    m_scene.click(inside());
    EXPECT_FALSE(m_button->isChecked());
}

TEST_F(WidgetsCheckButton, MissingBoxImageIsLoggedOncePerName) {
    testing::LogCapture log;
    m_button->setNormalOffImage(QString());
    m_button->setFocusOffImage(QStringLiteral("no_such_box"));
    for (int paint = 0; paint < 3; ++paint) testing::render(m_button);
    m_scene.pointerTo(inside());
    for (int paint = 0; paint < 3; ++paint) testing::render(m_button);
    EXPECT_EQ(log.count("box image \"\""), 1);
    EXPECT_EQ(log.count("no_such_box"), 2);  // the image store's line and the button's
}

}  // namespace
}  // namespace app::widgets
