/*
 * Drives a simulated pointer over four button classes in a shown window and checks when a click
 * acts. A table of per-class differences feeds one parameterised fixture, which counts the
 * button's action signal and collects the notifications posted under that class's name, so the two
 * can be compared after a gesture. Hover and pressed flags can outlive a gesture, so many tests
 * move the pointer out or in first to start from a known point. Separate tests cover a tab
 * button's lingering press and properties set by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PointerScene.h"
#include "platform/NotificationCenter.h"
#include "widgets/CustomImageButton.h"
#include "widgets/CustomImageCheckButton.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestCustomTabButton.h"

namespace app::widgets {
namespace {

// One row of the parameter table: how to build a button class and where it departs from the
// others. An empty allowDoubleClick marks a class without that setting, and the tests branch on
// it.
struct ButtonKind {
    const char* name;
    const char* notification;
    std::function<PaintedButton*(QWidget*)> make;
    // Sets allowDoubleClick where the class has it.
    std::function<void(PaintedButton*, bool)> allowDoubleClick;
    // What the pressed flag does after a press dragged out and released outside.
    bool keepsPressedAfterDragOut;
    // A press shows the pointer inside and its release acts without a hover
    // seen first; the check button acts only on the hover its pointer set.
    bool actsWithoutHover = true;
};

// The buttons come back as raw pointers because the parent widget passed to make owns and deletes
// them.
std::vector<ButtonKind> buttonKinds() {
    return {
        {"KestCustomButton", "kCustomButtonActionNotification",
         [](QWidget* parent) {
             auto* button = new KestCustomButton(parent);
             button->setMbIsEnabled(true);
             return button;
         },
         [](PaintedButton* b, bool allows) { static_cast<KestCustomButton*>(b)->setAllowDoubleClick(allows); },
         false},
        {"KestCustomTabButton", "kCustomTabButtonActionNotification",
         [](QWidget* parent) {
             auto* button = new KestCustomTabButton(parent);
             button->setMbIsEnabled(true);
             button->setCornerRadius(4);
             return button;
         },
         [](PaintedButton* b, bool allows) { static_cast<KestCustomTabButton*>(b)->setAllowDoubleClick(allows); },
         true},
        {"CustomImageButton", "kCustomImageButtonActionNotification",
         [](QWidget* parent) {
             auto* button = new CustomImageButton(parent);
             button->setFaceFamily(QStringLiteral("btn_face"));
             return button;
         },
         [](PaintedButton* b, bool allows) { static_cast<CustomImageButton*>(b)->setAllowDoubleClick(allows); },
         true},
        {"CustomImageCheckButton", "kCustomCheckImageButtonActionNotification",
         [](QWidget* parent) {
             auto* button = new CustomImageCheckButton(parent);
             button->setBoxFamilies(QStringLiteral("btn_check_on"), QStringLiteral("btn_check_off"));
             return button;
         },
         nullptr, false, false},
    };
}

// Counts each button's actions and notifications with the pointer driven through a window.
class WidgetsButtonEvents : public ::testing::TestWithParam<ButtonKind> {
protected:
    void SetUp() override {
        m_button = GetParam().make(m_scene.window());
        m_button->setObjectName(QStringLiteral("button"));
        m_button->setText(QStringLiteral("Next"));
        m_button->setGeometry(40, 40, 120, 30);
        // The signal and the notification are counted apart, so a click that sends one without the
        // other shows up.
        QObject::connect(m_button, &PaintedButton::actionTriggered, [this] { ++m_actions; });
        // The observer is registered before show() is asserted; TearDown runs even when that
        // assertion fails, so it is removed either way.
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            GetParam().notification, [this](const platform::Notification& posted) { m_notifications.push_back(posted); });
        ASSERT_TRUE(m_scene.show());
        m_scene.pointerOut();
    }
    // The centre is shared beyond this fixture and the callback holds this, so leaving it
    // registered would let a later post call into a destroyed fixture.
    void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }

    QPoint inside() const { return m_scene.centreOf(m_button); }
    // Leaving first makes the move in a fresh entry, which sets the hover flag the check button
    // needs before a click counts.
    void enterAndClick() {
        m_scene.pointerOut();
        m_scene.pointerTo(inside());
        m_scene.click(inside());
    }

    testing::PointerScene m_scene;
    PaintedButton* m_button = nullptr;
    int m_actions = 0;
    std::vector<platform::Notification> m_notifications;
    platform::NotificationCenter::ObserverId m_observer = 0;
};

TEST_P(WidgetsButtonEvents, ClickPostsTitleAndIdentifierThenActs) {
    m_button->setIdentifier(QStringLiteral("BTN_NEXT"));
    enterAndClick();
    EXPECT_EQ(m_actions, 1);
    ASSERT_EQ(m_notifications.size(), 1u);
    // The notification's object is the objectName given in SetUp, not the title.
    EXPECT_EQ(m_notifications[0].object, "button");
    EXPECT_EQ(m_notifications[0].userInfo.at("BUTTON_NAME").toString(), "Next");
    EXPECT_EQ(m_notifications[0].userInfo.at("BUTTON_ID").toString(), "BTN_NEXT");
}

// An unset identifier is left out of userInfo rather than posted as an empty entry.
TEST_P(WidgetsButtonEvents, ClickWithoutIdentifierPostsOnlyTheTitle) {
    enterAndClick();
    ASSERT_EQ(m_notifications.size(), 1u);
    EXPECT_EQ(m_notifications[0].userInfo.size(), 1u);
}

// Records whether the button showed the pressed look when each release arrived.
class PressedAtRelease : public QObject {
public:
    // A filter sees an event before the button handles it, so the flag is read before the release
    // can clear it.
    explicit PressedAtRelease(PaintedButton* button) : m_button(button) { button->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) pressed.push_back(m_button->hover().isPressed());
        // False lets the release go on to the button; true would swallow it and no action would
        // follow.
        return false;
    }
    std::vector<bool> pressed;

private:
    PaintedButton* m_button;
};

TEST_P(WidgetsButtonEvents, DoubleClickActsTwice) {
    for (const bool allows : {false, true}) {
        // The first pass runs for each class; the second needs the allowDoubleClick setting and is
        // skipped without it.
        if (!GetParam().allowDoubleClick && allows) continue;
        SCOPED_TRACE(allows ? "double clicks allowed" : "double clicks not allowed");
        if (GetParam().allowDoubleClick) GetParam().allowDoubleClick(m_button, allows);
        m_actions = 0;
        m_notifications.clear();
        PressedAtRelease recorder(m_button);
        m_scene.pointerOut();
        m_scene.pointerTo(inside());
        // mouseDClick sends press, release, press, release, so the recorder gets two entries.
        QTest::mouseDClick(m_scene.handle(), Qt::LeftButton, {}, inside());
        EXPECT_EQ(m_actions, 2);
        EXPECT_EQ(m_notifications.size(), 2u);
        // The check button presses on every click.
        const bool pressesOnEveryClick = !GetParam().allowDoubleClick;
        // The first release finds the button pressed. With double clicks not allowed the second
        // press sets no pressed flag, giving {true, false}, yet the second release still acts.
        EXPECT_EQ(recorder.pressed, (std::vector<bool>{true, allows || pressesOnEveryClick}));
    }
}

TEST_P(WidgetsButtonEvents, PressDraggedOutAndReleasedOutsideDoesNotAct) {
    m_scene.pointerTo(inside());
    m_scene.press(inside());
    m_scene.pointerOut();
    // The button spans 40 to 160 across and 40 to 70 down, so (390, 290) is well outside it.
    m_scene.release(QPoint(390, 290));
    QApplication::processEvents();
    EXPECT_EQ(m_actions, 0);
    EXPECT_TRUE(m_notifications.empty());
    EXPECT_FALSE(m_button->hover().isPointerInView());
    // Hover is gone for all four classes, but the tab and image buttons keep the pressed flag
    // while the other two drop it.
    EXPECT_EQ(m_button->hover().isPressed(), GetParam().keepsPressedAfterDragOut);
}

TEST_P(WidgetsButtonEvents, DisabledButtonDoesNotAct) {
    m_scene.pointerTo(inside());
    // Disabling happens with the hover flag already set, so the first click shows that an old
    // hover does not let it act; the second try adds a fresh move in.
    m_button->setEnabled(false);
    m_scene.click(inside());
    m_scene.pointerOut();
    m_scene.pointerTo(inside());
    m_scene.click(inside());
    EXPECT_EQ(m_actions, 0);
    EXPECT_TRUE(m_notifications.empty());
}

// Tracking off ignores clicks; once it is on again, a click of the resting
// pointer acts at once, without the pointer leaving and entering first.
TEST_P(WidgetsButtonEvents, TrackingOffStopsClicksUntilItIsOnAgain) {
    m_scene.pointerTo(inside());
    ASSERT_TRUE(m_button->hover().isPointerInView());
    // Switching tracking off clears the hover flag although the pointer has not moved.
    m_button->setHoverTracking(false);
    EXPECT_FALSE(m_button->hover().isPointerInView());
    EXPECT_FALSE(m_button->hover().isPressed());
    m_scene.click(inside());
    EXPECT_EQ(m_actions, 0);
    // Switching it on does not bring the hover flag back for the check button, which is why that
    // class still ignores the next click.
    m_button->setHoverTracking(true);
    if (!GetParam().actsWithoutHover) {
        // The check button waits for the pointer to come in again.
        m_scene.click(inside());
        EXPECT_EQ(m_actions, 0);
        m_scene.pointerOut();
        m_scene.pointerTo(inside());
    }
    m_scene.click(inside());
    EXPECT_EQ(m_actions, 1);
    EXPECT_EQ(m_notifications.size(), 1u);
}

// A press and release inside an enabled button act whether or not a hover was
// seen first: the pointer resting where the button appeared, or where it was
// enabled. The check button's own rule is in CheckButtonTests.
TEST_P(WidgetsButtonEvents, ClickOfTheRestingPointerActsWithoutAHoverFirst) {
    if (!GetParam().actsWithoutHover) GTEST_SKIP() << "the check button acts on its hover flag alone";
    struct Case {
        const char* what;
        std::function<void(PaintedButton&)> beforeClick;
    };
    const Case cases[] = {
        {"enabled under the pointer", [](PaintedButton& button) { button.setEnabled(true); }},
        {"hover flags cleared by the screen", [](PaintedButton& button) {
             button.setEnabled(true);
             button.hover().clearPointerFlags();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_actions = 0;
        m_notifications.clear();
        // Disabled before the pointer arrives, the button records no entry, so the hover flag is
        // still clear when it is enabled under the pointer.
        m_button->setEnabled(false);
        m_scene.pointerTo(inside());
        c.beforeClick(*m_button);
        EXPECT_FALSE(m_button->hover().isPointerInView());
        m_scene.press(inside());
        EXPECT_TRUE(m_button->hover().isPointerInView()) << "the press shows where the pointer is";
        m_scene.release(inside());
        EXPECT_EQ(m_actions, 1);
        EXPECT_EQ(m_notifications.size(), 1u);
        m_scene.pointerOut();
    }
}

// The suffix becomes part of the test name, so each row's name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EachButton, WidgetsButtonEvents, ::testing::ValuesIn(buttonKinds()),
                         [](const ::testing::TestParamInfo<ButtonKind>& kind) { return std::string(kind.param.name); });

// After the drag out the pressed flag is still set, and coming back with no mouse button held
// shows it again through the look.
TEST(WidgetsTabButton, PressedFlagSurvivesADragOutUntilAClickCompletes) {
    testing::PointerScene scene;
    auto* tab = new KestCustomTabButton(scene.window());
    tab->setMbIsEnabled(true);
    tab->setCornerRadius(4);
    tab->setGeometry(40, 40, 120, 30);
    ASSERT_TRUE(scene.show());
    const QPoint inside = scene.centreOf(tab);
    scene.pointerOut();
    scene.pointerTo(inside);
    scene.press(inside);
    scene.pointerOut();
    scene.release(QPoint(390, 290));
    scene.pointerTo(inside);
    EXPECT_EQ(tab->look(), WidgetLook::Selected);
    // The flag is unchanged here; with radius 0 the same press just draws as hover.
    tab->setCornerRadius(0);
    EXPECT_EQ(tab->look(), WidgetLook::Hover);
    scene.click(inside);
    EXPECT_FALSE(tab->hover().isPressed());
}

TEST(WidgetsPushButton, LocalisationKeyAndHoverSetters) {
    KestCustomButton button;
    button.setXibLocKey(QStringLiteral("T_NO_SUCH_KEY"));
    EXPECT_EQ(button.text(), QStringLiteral("T_NO_SUCH_KEY"));
    button.setMbIsEnabled(true);
    button.setMousePointerInView(true);
    button.hover().setPressed(true);
    EXPECT_EQ(button.look(), WidgetLook::Pressed);
    // Clears hover and pressed together; with the pressed flag alone cleared the look would be
    // Hover.
    button.resetButtonState();
    EXPECT_EQ(button.look(), WidgetLook::Normal);
}

// Layouts set every key by name; a misspelt property would be dropped silently.
TEST(WidgetsButtonProperties, LayoutsSetEveryKeyByName) {
    KestCustomButton push;
    KestCustomTabButton tab;
    CustomImageButton image;
    CustomImageCheckButton check;
    // Each object gets its properties in the listed order through the meta-object system. For
    // push, xibLocKey also sets the title, which the check after the loops reads.
    const std::vector<std::pair<QObject*, std::vector<std::pair<const char*, QVariant>>>> keys = {
        {&push,
         {{"normalColor", QColor(1, 2, 3)}, {"selectedColor", QColor(4, 5, 6)}, {"pressedColor", QColor(7, 8, 9)},
          {"focusColor", QColor(1, 1, 1)}, {"focusTextColor", QColor(2, 2, 2)}, {"textColor", QColor(3, 3, 3)},
          {"disableColor", QColor(4, 4, 4)}, {"cornerRadius", 4.5}, {"isTab", true},
          {"offsetY", QVariant::fromValue<quint64>(3)}, {"allowDoubleClick", true}, {"ID", QStringLiteral("BTN")},
          {"xibLocKey", QStringLiteral("T_OK")}, {"nImage", QStringLiteral("btn_next_n")},
          {"fImage", QStringLiteral("btn_next_f")}, {"pImage", QStringLiteral("btn_next_p")},
          {"mbIsSelected", true}, {"selected", true}}},
        {&tab, {{"cornerRadius", 2.0}, {"ID", QStringLiteral("TAB")}, {"allowDoubleClick", true}}},
        {&image,
         {{"normalImage", QStringLiteral("btn_close_n")}, {"focusImage", QStringLiteral("btn_close_f")},
          {"selectedImage", QStringLiteral("btn_close_s")}, {"disableImage", QStringLiteral("btn_close_d")},
          {"textColor", QColor(9, 9, 9)}, {"cornerRadius", 1.0}, {"mbIsTrackable", true}}},
        {&check,
         {{"normalONImage", QStringLiteral("btn_check_on_n")}, {"focusONImage", QStringLiteral("btn_check_on_f")},
          {"selectedONImage", QStringLiteral("btn_check_on_s")}, {"disableONImage", QStringLiteral("btn_check_on_d")},
          {"normalOFFImage", QStringLiteral("btn_check_off_n")}, {"focusOFFImage", QStringLiteral("btn_check_off_f")},
          {"selectedOFFImage", QStringLiteral("btn_check_off_s")},
          {"disableOFFImage", QStringLiteral("btn_check_off_d")}}},
    };
    for (const auto& [object, properties] : keys) {
        for (const auto& [name, value] : properties) {
            SCOPED_TRACE(name);
            // setProperty returns false for an undeclared name but stores it as a dynamic
            // property, so reading the value back alone would also pass for a misspelling.
            EXPECT_TRUE(object->setProperty(name, value));
            EXPECT_EQ(object->property(name), value);
        }
    }
    EXPECT_EQ(push.text(), QStringLiteral("OK"));
}

}  // namespace
}  // namespace app::widgets
