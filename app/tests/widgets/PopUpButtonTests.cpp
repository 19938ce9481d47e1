/*
 * Exercises the pop-up button from its pure look functions up to a live menu driven by synthetic
 * input. The first tests call the look and layout functions or an unshown button directly. The
 * fixture then shows a window with one pop-up and logs actions and notifications into a single
 * list, so comparing that list checks both their order and their number. Because a press on the
 * pop-up does not return until its menu closes, the menu tests hand their steps to a helper that
 * runs them from a timer. The last tests cover single menu rows and the translation of schedule
 * titles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/NotificationCenter.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestMenuItemView.h"
#include "widgets/KestPopUpButton.h"
#include "widgets/PopUpLooks.h"
#include "widgets/ScheduleTitles.h"
#include "RenderedImage.h"

namespace app::widgets {
namespace {

TEST(WidgetsPopUpLooks, ChoosesTheFaceAndTitleColourByState) {
    struct Case {
        const char* what;
        LookFlags flags;
        const char* image;
        TitleColour colour;
    };
    // The first four flags read as enabled, tracking, pointer inside and pressed. The hover faces
    // need both tracking and the pointer inside; a press lacking either falls back to
    // "btn_dropdown_up_n". The fifth flag is set in the disabled and resting rows, where the plain
    // faces are still expected.
    const std::vector<Case> cases{
        {"disabled, whatever the flags", {false, true, true, true, true}, "btn_dropdown_down_d", TitleColour::LightGrey},
        {"hovered and pressed", {true, true, true, true, false}, "btn_dropdown_up_s", TitleColour::Text},
        {"hovered", {true, true, true, false, false}, "btn_dropdown_down_f", TitleColour::FocusText},
        {"pressed, pointer gone", {true, true, false, true, false}, "btn_dropdown_up_n", TitleColour::Text},
        {"pressed, tracking off", {true, false, true, true, false}, "btn_dropdown_up_n", TitleColour::Text},
        {"tracking off under the pointer", {true, false, true, false, false}, "btn_dropdown_down_n", TitleColour::Text},
        {"resting", {true, true, false, false, true}, "btn_dropdown_down_n", TitleColour::Text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PopUpFace face = popUpFace(c.flags);
        EXPECT_EQ(face.imageName, QString::fromLatin1(c.image));
        EXPECT_EQ(face.titleColour, c.colour);
    }
}

// The title starts at (10, 2) and is 30 narrower and 2 lower than the button: 200 x 30 gives 170 x
// 28. The two PQ titles lose 15 more, leaving 155. The HLG title keeps 170, so the "(HDR)" prefix
// alone must not trigger the narrowing.
TEST(WidgetsPopUpLooks, NarrowsTheTitleForTheTwoHdrPqTitles) {
    EXPECT_EQ(popUpTitleRect(QSizeF(200, 30), "sRGB"), QRectF(10, 2, 170, 28));
    EXPECT_EQ(popUpTitleRect(QSizeF(200, 30), "(HDR) BT.2100 PQ"), QRectF(10, 2, 155, 28));
    EXPECT_EQ(popUpTitleRect(QSizeF(200, 30), "(HDR) P3-D65 PQ"), QRectF(10, 2, 155, 28));
    EXPECT_EQ(popUpTitleRect(QSizeF(200, 30), "(HDR) BT.2100 HLG"), QRectF(10, 2, 170, 28));
}

// The arguments are enabled, highlighted and pressed. An invalid fill colour means that no
// highlight is drawn, which is expected for a disabled row even when both other flags are set, and
// for an enabled row that is pressed but not highlighted.
TEST(WidgetsPopUpLooks, HighlightsOnlyEnabledRows) {
    EXPECT_FALSE(menuRowLook(false, true, true).fill.isValid());
    EXPECT_EQ(menuRowLook(false, true, true).titleColour, TitleColour::LightGrey);
    EXPECT_EQ(menuRowLook(true, true, false).fill, QColor(232, 3, 77));
    EXPECT_EQ(menuRowLook(true, true, true).fill, QColor(179, 3, 61));
    EXPECT_FALSE(menuRowLook(true, false, true).fill.isValid());
}

TEST(WidgetsPopUpButton, ElidesALongTitleAtTheEnd) {
    KestPopUpButton popUp;
    popUp.resize(120, 30);
    popUp.setTitle("A gamut with a name far too long for the face");
    const QString shown = popUp.shownTitle();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // The title area of a 120-pixel button is 120 - 30 = 90 wide, and the text must fit it with
    // the ellipsis (U+2026) included.
    EXPECT_LE(QFontMetricsF(popUp.font()).horizontalAdvance(shown), 90);
    popUp.setTitle("sRGB");
    EXPECT_EQ(popUp.shownTitle(), "sRGB");
}

TEST(WidgetsPopUpButton, SizesRowsFromTheWidestTitleInTheMeasuringFont) {
    KestPopUpButton popUp;
    // With no items the width is 60 rather than 0, and updating the menus then must not create
    // any.
    EXPECT_EQ(popUp.getMaxWidthFromTitles(), 60u);
    popUp.updateMenus();
    EXPECT_EQ(popUp.numberOfItems(), 0);

    // fillWithChoices puts a separator at index 0, so the two choices sit at 1 and 2 and the plain
    // action added next comes last. Both choices must end up equally wide although "1" is far
    // shorter, since the widest title sets the width for all rows.
    popUp.fillWithChoices({"1", "1200 0000"}, "1");
    auto* plain = new QAction("11", popUp.menu());
    popUp.addItem(plain);
    popUp.updateMenus();
    // "1200 0000" in 12-pixel Helvetica metrics: 8 digits of 556 and a space of 278
    // thousandths of an em, 56.7 pixels; kept whole, + 95.
    for (const int index : {1, 2}) {
        auto* row = qobject_cast<KestMenuItem*>(popUp.itemAtIndex(index));
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->itemView()->width(), 56 + 95, 2);
        EXPECT_EQ(row->itemView()->height(), 30);
    }
    EXPECT_EQ(qobject_cast<QWidgetAction*>(popUp.itemAtIndex(0)), nullptr);  // the separator
    // An ordinary QAction stays as it is: updating the menus does not turn it into a row with its
    // own widget.
    EXPECT_EQ(qobject_cast<QWidgetAction*>(plain), nullptr);
}

TEST(WidgetsPopUpButton, KeepsItsSelectionAcrossItemChanges) {
    KestPopUpButton popUp;
    popUp.fillWithChoices({"sRGB", "Adobe RGB", "DCI-P3"}, "Adobe RGB");
    // Three choices and the separator make four items, which is why the second choice has index 2.
    EXPECT_EQ(popUp.numberOfItems(), 4);
    EXPECT_TRUE(popUp.itemAtIndex(0)->isSeparator());
    EXPECT_EQ(popUp.indexOfSelectedItem(), 2);
    EXPECT_EQ(popUp.title(), "Adobe RGB");
    EXPECT_EQ(popUp.titleOfSelectedItem(), "Adobe RGB");
    // Inserting at 1 pushes the selected item from index 2 to 3. The selection has to follow the
    // item, not the number, so the check goes by title.
    popUp.insertItem(new KestMenuItem("Native", popUp.menu()), 1);
    EXPECT_EQ(popUp.titleOfSelectedItem(), "Adobe RGB");
    // A title that no item has clears the selection instead of keeping the old one; callers then
    // get index -1 and a null item.
    popUp.selectItemWithTitle("Rec. 2020");
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_EQ(popUp.selectedItem(), nullptr);
    popUp.removeAllItems();
    EXPECT_EQ(popUp.numberOfItems(), 0);
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
}

// A window holding one pop-up; records its actions and the notifications around them.
class WidgetsPopUpMenu : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(300, 200);
        m_popUp = new KestPopUpButton(&m_window);
        // The object name and the identifier differ on purpose: the notification carries the first
        // as its object and the second under "BUTTON_TAG", so a mix-up would show.
        m_popUp->setObjectName("gamutPopUp");
        m_popUp->setIdentifier("POPUP_GAMUT");
        m_popUp->setGeometry(20, 20, 200, 30);
        m_popUp->fillWithChoices({"Daily", "Weekly", "by 2 Weeks"}, "Weekly");
        QObject::connect(m_popUp, &KestPopUpButton::actionTriggered, [this] { m_events.push_back("action"); });
        auto& centre = platform::NotificationCenter::defaultCenter();
        // The key number goes into the log text, so a left press reads "pressed 0".
        m_observers.push_back(centre.addObserver("MOUSE_KEY_PRESSED_NOTIFICATION", [this](const platform::Notification& n) {
            m_events.push_back("pressed " + std::to_string(n.userInfo.at("MOUSE_KEY_OBJECT_KEY").toInteger()));
        }));
        m_observers.push_back(
            centre.addObserver("kCustomPopUpButtonActionNotification", [this](const platform::Notification& n) {
                m_events.push_back("notification");
                m_lastNotification = n;
            }));
        // The window must be shown and exposed before a test runs, as the input helpers send their
        // events through its windowHandle(), which a top-level widget gets when its native window
        // is created.
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override {
        // The notification centre is shared and outlives the fixture, while the observers capture
        // `this`. Left registered, they would be called in later tests with a dead fixture.
        for (const auto id : m_observers) platform::NotificationCenter::defaultCenter().removeObserver(id);
    }

    QPoint inside() const { return m_popUp->geometry().center(); }

    // Presses the pop-up; the release of that press goes to the open menu, as
    // on a desktop, then `inMenu` runs. Whatever is still open afterwards is
    // closed, so a test cannot hang in the menu.
    void pressWithMenu(const std::function<void(QMenu&)>& inMenu) {
        // The cursor is placed first because the release inside the menu is aimed at
        // QCursor::pos().
        QCursor::setPos(m_window.mapToGlobal(inside()));
        bool opened = false;
        // The timer has to be set before the press, since the press does not return while the menu
        // is open; the timer then fires inside the menu's own event loop. If no menu opened, there
        // is no active popup and `inMenu` is never called.
        QTimer::singleShot(0, [&opened, inMenu] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu) {
                opened = true;
                QTest::mouseRelease(menu->windowHandle(), Qt::LeftButton, {}, menu->mapFromGlobal(QCursor::pos()));
                if (inMenu) inMenu(*menu);
            }
            // The active popup is asked for again, because `inMenu` may already have closed the
            // menu.
            if (QWidget* stillOpen = QApplication::activePopupWidget()) stillOpen->close();
        });
        QTest::mousePress(m_window.windowHandle(), Qt::LeftButton, {}, inside());
        // With no menu to take the release, the window gets it, so the left button is not left
        // held for the next step.
        if (!opened) QTest::mouseRelease(m_window.windowHandle(), Qt::LeftButton, {}, inside());
        // Work queued by the closing menu runs here, before the test checks its results.
        QApplication::processEvents();
    }

    // Use indexes 1 to 3 with the choices from SetUp. Index 0 is the separator, which has no row
    // view, and the cast is not checked.
    KestMenuItemView* rowView(int index) const {
        return qobject_cast<KestMenuItem*>(m_popUp->itemAtIndex(index))->itemView();
    }

    QWidget m_window;
    KestPopUpButton* m_popUp = nullptr;
    std::vector<std::string> m_events;
    platform::Notification m_lastNotification;
    std::vector<platform::NotificationCenter::ObserverId> m_observers;
};

// A chosen item sends the action as it is selected, and the closing menu once
// more; the notification belongs to a release on the pop-up itself.
TEST_F(WidgetsPopUpMenu, ChoosingAnItemSendsTheActionTwice) {
    // Records the selected index at the moment of each action. Both entries must be 3, which
    // proves that the selection changes before the first action goes out, so a handler may read
    // it.
    std::vector<int> selectedAtAction;
    QObject::connect(m_popUp, &KestPopUpButton::actionTriggered,
                     [this, &selectedAtAction] { selectedAtAction.push_back(m_popUp->indexOfSelectedItem()); });
    pressWithMenu([this](QMenu& menu) {
        ASSERT_TRUE(menu.isVisible());
        // The pop-up counts as pressed for as long as its menu is open, and drops the flag on
        // closing.
        EXPECT_TRUE(m_popUp->hover().isPressed());
        // The click goes straight to the row widget, so its position is in row coordinates.
        QTest::mouseClick(rowView(3), Qt::LeftButton, {}, QPoint(40, 15));
    });
    // No "notification" entry may appear here: the opening press had its release delivered to the
    // menu.
    EXPECT_EQ(m_events, (std::vector<std::string>{"pressed 0", "action", "action"}));
    EXPECT_EQ(selectedAtAction, (std::vector<int>{3, 3}));
    EXPECT_EQ(m_popUp->indexOfSelectedItem(), 3);
    EXPECT_EQ(m_popUp->title(), "by 2 Weeks");
    EXPECT_FALSE(m_popUp->hover().isPressed());  // closed with the pointer inside
}

// The menu opens under the pointer; the release of the press that opened it
// lands on a row and chooses nothing: only a click on a row does.
TEST_F(WidgetsPopUpMenu, ReleaseOfTheOpeningPressOverARowChoosesNothing) {
    pressWithMenu([this](QMenu& menu) {
        ASSERT_TRUE(menu.isVisible());
        // Row 1 is "Daily" while "Weekly" at 2 is selected, so a wrongly taken choice would change
        // both the index and the title.
        QWidget* row = rowView(1);
        // Sent to the menu's window, not to the row, so the menu handles it as it would a real
        // release; hence the mapping into menu coordinates.
        QTest::mouseRelease(menu.windowHandle(), Qt::LeftButton, {}, row->mapTo(&menu, row->rect().center()));
        QApplication::processEvents();
        EXPECT_TRUE(menu.isVisible()) << "the release closed the menu";
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(m_popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(m_popUp->title(), "Weekly");
}

TEST_F(WidgetsPopUpMenu, ARowActionTriggeredSendsTheActionTwice) {
    // Triggering the action without mouse or keyboard must give the same log as a click on the
    // row.
    pressWithMenu([this](QMenu&) { m_popUp->itemAtIndex(1)->trigger(); });
    EXPECT_EQ(m_events, (std::vector<std::string>{"pressed 0", "action", "action"}));
    EXPECT_EQ(m_popUp->indexOfSelectedItem(), 1);
    EXPECT_EQ(m_popUp->title(), "Daily");
}

TEST_F(WidgetsPopUpMenu, ChoosesWithTheKeyboard) {
    pressWithMenu([](QMenu& menu) {
        // Menu navigation skips the separator, so two steps down end on "Weekly" at index 2. That
        // row was selected already, which shows that choosing the current item again still sends
        // both actions.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(m_events, (std::vector<std::string>{"pressed 0", "action", "action"}));
    EXPECT_EQ(m_popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(m_popUp->title(), "Weekly");
}

TEST_F(WidgetsPopUpMenu, DismissedSendsOneActionAndKeepsTheSelection) {
    pressWithMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    // The single action comes from the closing menu; the one sent on selection is missing because
    // nothing was chosen.
    EXPECT_EQ(m_events, (std::vector<std::string>{"pressed 0", "action"}));
    EXPECT_EQ(m_popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(m_popUp->title(), "Weekly");
}

// A release that reaches the pop-up itself, not its menu, on a single click
// inside while tracking posts the notification with the title and the
// identifier, sends the action and clears the pressed flag.
TEST_F(WidgetsPopUpMenu, AReleaseOnThePopUpPostsTheNotificationThenActs) {
    // The pointer starts outside the pop-up, which covers x 20 to 219 and y 20 to 49, so that the
    // move to its centre is a real entry and sets the pointer-inside state checked below.
    QCursor::setPos(m_window.mapToGlobal(QPoint(280, 180)));
    QTest::mouseMove(m_window.windowHandle(), QPoint(280, 180));
    QCursor::setPos(m_window.mapToGlobal(inside()));
    QTest::mouseMove(m_window.windowHandle(), inside());
    ASSERT_TRUE(m_popUp->isMousePointerInView());
    // The pressed flag is set by hand, since a real press would open the menu and the menu would
    // take the release.
    const auto releaseOnThePopUp = [this] {
        m_popUp->hover().setPressed(true);
        QTest::mouseRelease(m_popUp, Qt::LeftButton, {}, m_popUp->rect().center());
    };
    releaseOnThePopUp();
    EXPECT_EQ(m_events, (std::vector<std::string>{"notification", "action"}));
    EXPECT_EQ(m_lastNotification.object, "gamutPopUp");
    EXPECT_EQ(m_lastNotification.userInfo.at("BUTTON_NAME").toString(), "Weekly");
    EXPECT_EQ(m_lastNotification.userInfo.at("BUTTON_TAG").toString(), "POPUP_GAMUT");
    EXPECT_FALSE(m_popUp->hover().isPressed());

    // With tracking off, or the pointer outside, the release posts and sends nothing.
    m_events.clear();
    // Each half breaks one condition alone: first tracking is off with the pointer inside, then
    // tracking is back on with the pointer marked as outside.
    m_popUp->setTracking(false);
    releaseOnThePopUp();
    m_popUp->setTracking(true);
    m_popUp->hover().setPointerInView(false);
    releaseOnThePopUp();
    EXPECT_TRUE(m_events.empty());
}

// A closed menu never leaves the open face behind: not when the pointer left
// the pop-up before the menu closed (a row chosen below it, or the menu
// dismissed elsewhere).
TEST_F(WidgetsPopUpMenu, LeavesItsOpenLookWhenTheMenuClosesWithThePointerGone) {
    const struct {
        const char* name;
        std::function<void(QMenu&)> close;
    } rows[] = {
        {"dismissed", [](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); }},
        {"a row chosen", [this](QMenu&) { m_popUp->itemAtIndex(1)->trigger(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pressWithMenu([this, &row](QMenu& menu) {
            // The real cursor moves away while the flag below still says inside. The checks after
            // the menu closes therefore pass only if the pop-up drops that stale flag instead of
            // trusting it.
            QCursor::setPos(m_window.mapToGlobal(QPoint(280, 180)));
            // The open menu holds the pointer: the pop-up hears no leaving.
            m_popUp->hover().setPointerInView(true);
            row.close(menu);
        });
        EXPECT_FALSE(m_popUp->hover().isPressed());
        EXPECT_FALSE(m_popUp->hover().isPointerInView()) << "the hover look stays without the pointer";
        EXPECT_EQ(m_popUp->currentFace().imageName, "btn_dropdown_down_n");
    }
}

TEST_F(WidgetsPopUpMenu, DoesNothingWhileDisabled) {
    m_popUp->setEnabled(false);
    bool opened = false;
    // The callback would set `opened` if a menu appeared. The empty log also shows that a disabled
    // pop-up does not announce the press.
    pressWithMenu([&opened](QMenu&) { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_popUp->currentFace().imageName, "btn_dropdown_down_d");
    EXPECT_EQ(m_popUp->currentFace().titleColour, TitleColour::LightGrey);
}

TEST_F(WidgetsPopUpMenu, TellsOfThePointerEnteringAndLeaving) {
    int entered = 0;
    int exited = 0;
    QObject::connect(m_popUp, &KestPopUpButton::mouseEnteredPopupButton, [&] { ++entered; });
    QObject::connect(m_popUp, &KestPopUpButton::mouseExitedPopupButton, [&] { ++exited; });
    // The cursor position and the move event are set separately, and both are needed: code that
    // asks QCursor for the position must agree with the event it receives.
    const auto pointerTo = [this](QPoint point) {
        QCursor::setPos(m_window.mapToGlobal(point));
        QTest::mouseMove(m_window.windowHandle(), point);
    };
    const QPoint away(280, 180);
    pointerTo(away);
    // The first move can itself count as an entry or an exit, so the counters restart once the
    // pointer is known to be outside.
    entered = exited = 0;
    pointerTo(inside());
    EXPECT_TRUE(m_popUp->isMousePointerInView());
    EXPECT_EQ(m_popUp->currentFace().imageName, "btn_dropdown_down_f");
    EXPECT_GE(entered, 1);
    pointerTo(away);
    EXPECT_GE(exited, 1);

    // With tracking off the pointer is not taken in, but its leaving is still told.
    m_popUp->setTracking(false);
    entered = exited = 0;
    pointerTo(inside());
    EXPECT_FALSE(m_popUp->isMousePointerInView());
    EXPECT_EQ(entered, 0);
    pointerTo(away);
    EXPECT_GE(exited, 1);
}

TEST(WidgetsMenuRow, HighlightsUnderThePointerOnlyWhenEnabled) {
    KestMenuItem item("Daily");
    KestMenuItemView& row = *item.itemView();
    // The middle of the row, (175, 15) at the default size, is clear of the title's ink, so it
    // shows the bare fill.
    const auto centreColour = [&row] {
        return testing::renderOnTransparent(row).pixelColor(row.width() / 2, row.height() / 2);
    };
    EXPECT_EQ(row.size(), QSize(350, 30));
    row.hover().setPointerInView(true);
    EXPECT_EQ(centreColour(), QColor(232, 3, 77));
    row.hover().setPressed(true);
    EXPECT_EQ(centreColour(), QColor(179, 3, 61));
    // Pointer and pressed flags are still set here, so being disabled is what removes the fill,
    // leaving the pixel transparent.
    item.setEnabled(false);
    EXPECT_EQ(centreColour().alpha(), 0);
}

TEST(WidgetsMenuRow, PassesItsHoverToTheItemWithTheTitle) {
    KestMenuItem item("by 2 Weeks");
    std::vector<QString> heard;
    QObject::connect(&item, &KestMenuItem::mouseEnteredKestMenuItem, [&](const QString& t) { heard.push_back("in " + t); });
    QObject::connect(&item, &KestMenuItem::mouseExitedKestMenuItem, [&](const QString& t) { heard.push_back("out " + t); });
    QWidget* row = item.itemView();
    // The pointer comes in by moving over the row; a bare enter only notes it.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    // The move gives "in" and the leave gives "out". With tracking off the enter adds nothing but
    // the leave is still reported, which makes three entries from four events.
    QCoreApplication::sendEvent(row, &move);
    QCoreApplication::sendEvent(row, &leave);
    item.itemView()->setTracking(false);
    QCoreApplication::sendEvent(row, &enter);
    QCoreApplication::sendEvent(row, &leave);
    EXPECT_EQ(heard, (std::vector<QString>{"in by 2 Weeks", "out by 2 Weeks", "out by 2 Weeks"}));
}

TEST(WidgetsScheduleTitles, TranslatesTheSixExactTitles) {
    const std::vector<std::pair<QString, QString>> titles{
        {"Daily", "T_DAILY"},           {"Weekly", "T_WEEKLY"},         {"by 2 Weeks", "T_BY_2_WEEKS"},
        {"by 30 Days", "T_BY_30_DAYS"}, {"by 60 Days", "T_BY_60_DAYS"}, {"by 120 Days", "T_BY_120_DAYS"},
    };
    for (const auto& [title, key] : titles) {
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(scheduleTitleKey(title), key);
    }
    // The match is exact: another case, a trailing space, a different number or an empty title
    // finds no key, and the item then keeps the layout's text unchanged.
    for (const QString other : {"weekly", "Daily ", "by 7 Days", ""}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(scheduleTitleKey(other).has_value());
        // The item has no parent here, so the unique_ptr takes over its deletion.
        EXPECT_EQ(std::unique_ptr<KestMenuItem>(KestMenuItem::fromLayout(other))->text(), other);
    }
    std::unique_ptr<KestMenuItem> item(KestMenuItem::fromLayout("by 30 Days"));
    EXPECT_EQ(item->text(), "Every 30 days");
}

}  // namespace
}  // namespace app::widgets
