/*
 * Checks how a painted button reacts to the pointer: which look it shows, when a click counts, and
 * over which area it is hovered. The fixture puts a minimal button into a window and records both
 * its notification and its action signal in one event list, so that their order can be compared.
 * Pointer moves go through a helper that keeps the platform cursor and the window events together.
 * Two further tests need no button and check the contents of posted notifications.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "platform/NotificationCenter.h"
#include "widgets/ActionNotifications.h"
#include "widgets/PaintedButton.h"

namespace app::widgets {
namespace {

class PlainTestButton : public PaintedButton {
public:
    using PaintedButton::PaintedButton;
    WidgetLook look() const { return currentLook(); }

protected:
    // The fixture's observer listens under this same name; with another one, the event list would
    // hold just the actions.
    std::string_view actionNotificationName() const override { return notification::kCustomButtonAction; }
    void paintButton(QPainter& painter, WidgetLook) override { painter.fillRect(rect(), Qt::gray); }
};

// Records notifications and actions in the order they happen.
class WidgetsPaintedButton : public ::testing::Test {
protected:
    // The observer's callback writes into this fixture, so TearDown() has to remove it. The button
    // belongs to the window and goes with it.
    void SetUp() override {
        m_window.resize(200, 100);
        m_button = new PlainTestButton(&m_window);
        m_button->setObjectName("startButton");
        m_button->setText("Start");
        m_button->setGeometry(20, 20, 100, 30);
        QObject::connect(m_button, &PaintedButton::actionTriggered, [this] { m_events.push_back("action"); });
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            std::string(notification::kCustomButtonAction), [this](const platform::Notification& posted) {
                m_events.push_back("notification");
                m_lastNotification = posted;
            });
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // The notification centre outlives the fixture; an observer left behind would call into a
    // destroyed object at the next post.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }

    // The button's geometry is in window coordinates, as the mouse events are. For the first
    // bounds, 20,20 with size 100x30, this is 69,34.
    QPoint inside() const { return m_button->geometry().center(); }
    // Clear of the button even when a test widens it to 160: its last column is then 179.
    QPoint outside() const { return QPoint(180, 90); }
    QWindow* handle() { return m_window.windowHandle(); }
    // The pointer moves through the window and the platform cursor follows it,
    // as on a desktop (the offscreen platform's cursor keeps its own position).
    void pointerTo(QPoint point) {
        // The cursor takes screen coordinates and the mouse event takes window coordinates, hence
        // the mapping for just the first. The cursor moves first, so that it is already in place
        // when the event is handled.
        QCursor::setPos(m_window.mapToGlobal(point));
        QTest::mouseMove(handle(), point);
    }

    QWidget m_window;
    PlainTestButton* m_button = nullptr;
    std::vector<std::string> m_events;
    platform::Notification m_lastNotification;
    platform::NotificationCenter::ObserverId m_observer = 0;
};

TEST_F(WidgetsPaintedButton, AnnouncesAClickBeforeItsAction) {
    m_button->setIdentifier("BTN_START");
    pointerTo(inside());
    EXPECT_EQ(m_button->look(), WidgetLook::Hover);
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inside());
    // The notification has to come first, so that observers hear of the click before the action's
    // own effects.
    EXPECT_EQ(m_events, (std::vector<std::string>{"notification", "action"}));
    EXPECT_EQ(m_lastNotification.object, "startButton");
    EXPECT_EQ(m_lastNotification.userInfo.at("BUTTON_NAME").toString(), "Start");
    EXPECT_EQ(m_lastNotification.userInfo.at("BUTTON_ID").toString(), "BTN_START");
}

TEST_F(WidgetsPaintedButton, LeavesOutTheIdentifierItDoesNotHave) {
    pointerTo(inside());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, inside());
    // Shows that a click was announced at all; without one, the missing key below would pass on an
    // empty notification.
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_lastNotification.userInfo.count("BUTTON_ID"), 0u);
}

TEST_F(WidgetsPaintedButton, ShowsPressedWhileHeldAndHoverOnLeaving) {
    pointerTo(inside());
    QTest::mousePress(handle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(m_button->look(), WidgetLook::Pressed);
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inside());
    EXPECT_EQ(m_button->look(), WidgetLook::Hover);
    // Coming out of the button, with nothing held, brings back the normal look; the release alone
    // left it hovered.
    pointerTo(outside());
    EXPECT_EQ(m_button->look(), WidgetLook::Normal);
}

// Each row breaks one condition for a click and keeps the other two: the button is enabled, hover
// tracking is on, and the release lands inside.
TEST_F(WidgetsPaintedButton, FiresNothingWhenTheClickDoesNotCount) {
    struct Case {
        const char* what;
        bool enabled;
        bool tracking;
        bool releaseInside;
    };
    for (const Case& c : {Case{"disabled", false, true, true}, Case{"tracking off", true, false, true},
                          Case{"released outside", true, true, false}}) {
        SCOPED_TRACE(c.what);
        // The rows share one button and one event list, so each starts with an empty list and ends
        // by turning both switches on again.
        m_events.clear();
        m_button->setEnabled(c.enabled);
        m_button->setHoverTracking(c.tracking);
        // Going out first makes the next move a real entry, made under this row's settings rather
        // than the hover state left by the row before.
        pointerTo(outside());
        pointerTo(inside());
        QTest::mousePress(handle(), Qt::LeftButton, {}, inside());
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, c.releaseInside ? inside() : outside());
        EXPECT_TRUE(m_events.empty());
        m_button->setEnabled(true);
        m_button->setHoverTracking(true);
    }
}

// Shown under a resting pointer, a control is not hovered, also when the
// pointer moves within it, until the pointer has left and come in again.
TEST_F(WidgetsPaintedButton, IsNotHoveredWhenShownUnderARestingPointerUntilThePointerComesIn) {
    pointerTo(inside());
    ASSERT_TRUE(m_button->hover().isPointerInView());
    m_button->hide();
    m_button->show();
    // Lets the events queued by hiding and showing run, including any enter event, before the
    // hover state is read.
    QApplication::processEvents();
    EXPECT_FALSE(m_button->hover().isPointerInView());
    // Three pixels to the right, 72,34, is still over the button, so this is a move within it and
    // not an entry.
    pointerTo(inside() + QPoint(3, 0));
    EXPECT_FALSE(m_button->hover().isPointerInView());
    pointerTo(outside());
    pointerTo(inside());
    EXPECT_TRUE(m_button->hover().isPointerInView());

    // A new control under the resting pointer likewise.
    auto* later = new PlainTestButton(&m_window);
    // Placed on top of the first button, with the pointer already resting there.
    later->setGeometry(m_button->geometry());
    later->show();
    QApplication::processEvents();
    pointerTo(inside() + QPoint(-3, 0));
    EXPECT_FALSE(later->hover().isPointerInView());
    delete later;
}

// The tracking rectangle is the bounds of the first show: a control widened
// later is hovered over those bounds only.
TEST_F(WidgetsPaintedButton, KeepsTheTrackingRectangleOfItsFirstShow) {
    // The tracking area is in the button's own coordinates, so it starts at 0,0 and not at the
    // button's place in the window.
    EXPECT_EQ(m_button->hover().trackingArea(), QRect(0, 0, 100, 30));
    m_button->setGeometry(20, 20, 160, 30);
    EXPECT_EQ(m_button->hover().trackingArea(), QRect(0, 0, 100, 30));
    pointerTo(outside());
    // The point is 130,15 within the button: inside the new width of 160 but beyond the tracked
    // 100.
    pointerTo(QPoint(150, 35));  // in the new part
    EXPECT_FALSE(m_button->hover().isPointerInView());
    // This is 80,15 within the button. The pointer never left the widget on the way, so the hover
    // must come from crossing the tracked edge.
    pointerTo(QPoint(100, 35));  // across into the first bounds
    EXPECT_TRUE(m_button->hover().isPointerInView());
    pointerTo(QPoint(150, 35));  // out of them again, still over the control
    EXPECT_FALSE(m_button->hover().isPointerInView());

    // The push button's rectangle follows its bounds.
    m_button->hover().setAreaFollowsGeometry(true);
    // Switching this on takes up the present width at once, without waiting for another resize.
    EXPECT_EQ(m_button->hover().trackingArea(), QRect(0, 0, 160, 30));
}

TEST(WidgetsNotifications, PostsTheMouseEventCodeWithoutAnObject) {
    std::vector<platform::Notification> received;
    auto& centre = platform::NotificationCenter::defaultCenter();
    // The name and the key are spelled out here instead of taken from the constants, so a changed
    // constant fails the test.
    const auto id = centre.addObserver("MOUSE_KEY_PRESSED_NOTIFICATION",
                                       [&](const platform::Notification& posted) { received.push_back(posted); });
    postNotificationForMouseEvent(notification::kPopUpPressedCode);
    // Removed before the assertions, because a failing ASSERT returns at once and would leave an
    // observer holding a reference to a local vector.
    centre.removeObserver(id);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].object.empty());
    // The type is checked besides the value: the code has to be posted as an integer, not as text.
    EXPECT_TRUE(received[0].userInfo.at("MOUSE_KEY_OBJECT_KEY").isInteger());
    EXPECT_EQ(received[0].userInfo.at("MOUSE_KEY_OBJECT_KEY").toInteger(), 0);
}

TEST(WidgetsNotifications, PostsThePopUpTagUnderItsOwnKey) {
    std::vector<platform::Notification> received;
    auto& centre = platform::NotificationCenter::defaultCenter();
    const auto id = centre.addObserver("kCustomPopUpButtonActionNotification",
                                       [&](const platform::Notification& posted) { received.push_back(posted); });
    QObject sender;
    postPopUpButtonAction(sender, "Daily", "3");
    centre.removeObserver(id);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].userInfo.at("BUTTON_NAME").toString(), "Daily");
    EXPECT_EQ(received[0].userInfo.at("BUTTON_TAG").toString(), "3");
    // The tag has a key of its own and must not turn up as a button identifier as well.
    EXPECT_EQ(received[0].userInfo.count("BUTTON_ID"), 0u);
}

}  // namespace
}  // namespace app::widgets
