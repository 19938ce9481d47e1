/*
 * Checks the image-drawn scroll bars, from bare geometry up to event handling. The knob layout is
 * tested first on plain rectangles, with no widget involved. Then both scrollers are painted
 * off-screen and compared with pixels of the images they should show, and one is stepped through
 * its knob states by hand-made mouse events. Last, a scroll view nested in a scroll area gets
 * wheel events, which shows both what it scrolls itself and what it leaves to its parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>

#include "widgets/HorizontalScroller.h"
#include "widgets/ImageStore.h"
#include "widgets/KestScrollView.h"
#include "widgets/KnobPieces.h"
#include "widgets/VerticalScroller.h"
#include "RenderedImage.h"

namespace app::widgets {
namespace {

// EXPECT instead of ASSERT lets the loop run on, so one run reports each wrong piece, with its
// index from the trace.
void expectPieces(const std::array<QRectF, 5>& actual, const std::array<QRectF, 5>& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i], expected[i]);
    }
}

TEST(WidgetsKnobPieces, LaysThePiecesEndToEndAlongTheScroller) {
    // Caps 4 long, middle image 8, grip 6; the knob is 8 thick.
    const KnobImageSizes vertical{{8, 4}, {8, 8}, {8, 6}, {8, 4}};
    struct Case {
        const char* what;
        double knobLength;
        std::array<QRectF, 5> pieces;
    };
    // The order is cap, middle, grip, middle, cap. Caps and grip take 4 + 6 + 4 = 14 and the two
    // middles share the rest: 30 leaves 16, so 8 each; 10 leaves -4, so -2 each. A negative middle
    // pulls the next piece back, and the last cap still ends where the knob does, at 16 + 4 = 20.
    const std::vector<Case> cases{
        {"exactly the fixed pieces", 14, {{{2, 10, 8, 4}, {2, 14, 8, 0}, {2, 14, 8, 6}, {2, 20, 8, 0}, {2, 20, 8, 4}}}},
        {"longer", 30, {{{2, 10, 8, 4}, {2, 14, 8, 8}, {2, 22, 8, 6}, {2, 28, 8, 8}, {2, 36, 8, 4}}}},
        {"shorter: negative middles", 10,
         {{{2, 10, 8, 4}, {2, 14, 8, -2}, {2, 12, 8, 6}, {2, 18, 8, -2}, {2, 16, 8, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectPieces(layoutKnobPieces(QRectF(2, 10, 12, c.knobLength), Qt::Vertical, vertical), c.pieces);
    }

    // The same lengths with width and height swapped, so a knob of 30 splits into 4, 8, 6, 8, 4
    // along x.
    const KnobImageSizes horizontal{{4, 8}, {8, 8}, {6, 8}, {4, 8}};
    expectPieces(layoutKnobPieces(QRectF(10, 1, 30, 12), Qt::Horizontal, horizontal),
                 {{{10, 1, 4, 8}, {14, 1, 8, 8}, {22, 1, 6, 8}, {28, 1, 8, 8}, {36, 1, 4, 8}}});
}

TEST(WidgetsKnobPieces, CountsAMissingImageAsEmpty) {
    // Without a grip, 20 - 4 - 4 = 12 is left, 6 for each middle. The empty grip still gets a
    // position, y = 10, where the second middle starts.
    const KnobImageSizes withoutGrip{{8, 4}, {8, 8}, {0, 0}, {8, 4}};
    const auto pieces = layoutKnobPieces(QRectF(0, 0, 8, 20), Qt::Vertical, withoutGrip);
    EXPECT_EQ(pieces[1], QRectF(0, 4, 8, 6));
    EXPECT_EQ(pieces[3], QRectF(0, 10, 8, 6));
    EXPECT_EQ(pieces[2], QRectF(0, 10, 0, 0));
    EXPECT_EQ(pieces[4], QRectF(0, 16, 8, 4));
}

TEST(WidgetsScrollers, PaintsTheKnobOfEachStateOverATransparentSlot) {
    struct Case {
        int state;
        const char* middleImage;
    };
    VerticalScroller vertical;
    vertical.resize(12, 200);
    vertical.setRange(0, 100);
    vertical.setPageStep(100);
    HorizontalScroller horizontal;
    horizontal.resize(200, 12);
    horizontal.setRange(0, 100);
    horizontal.setPageStep(100);
    // State 7 is outside the known states and must fall back to the normal image.
    for (const Case c : {Case{0, "mid_n"}, Case{1, "mid_f"}, Case{2, "mid_p"}, Case{7, "mid_n"}}) {
        SCOPED_TRACE(c.state);
        vertical.setKnobState(c.state);
        horizontal.setKnobState(c.state);
        const QRect knob = vertical.knobRect();
        ASSERT_GT(knob.height(), 30);
        const QImage verticalImage = testing::renderOnTransparent(vertical);
        // The first middle piece starts after the 4-pixel cap.
        const QColor middle = ImageStore::shared().pixmap(QStringLiteral("Scroll_%1.png").arg(c.middleImage)).toImage().pixelColor(4, 4);
        // 8 pixels into the knob minus the cap's 4 is row 4 of the middle image, the pixel read
        // above.
        EXPECT_EQ(verticalImage.pixelColor(knob.x() + 4, knob.y() + 8), middle);
        // bottom() is the knob's last row, so this point is clear of the knob; alpha 0 means the
        // slot itself paints nothing.
        EXPECT_EQ(verticalImage.pixelColor(knob.x() + 4, knob.bottom() + 3).alpha(), 0);

        const QRect sideways = horizontal.knobRect();
        const QImage horizontalImage = testing::renderOnTransparent(horizontal);
        const QColor sidewaysMiddle =
            ImageStore::shared().pixmap(QStringLiteral("Scroll_l_%1.png").arg(c.middleImage)).toImage().pixelColor(4, 4);
        EXPECT_EQ(horizontalImage.pixelColor(sideways.x() + 8, sideways.y() + 4), sidewaysMiddle);
    }
}

// A move has no button of its own, so button is NoButton for it. buttons is what is still held
// after the event, which is why a release passes NoButton. sendEvent delivers at once, so the
// state can be checked on return.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(position), widget.mapToGlobal(QPointF(position)), button, buttons, {});
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(WidgetsScrollers, FollowsTheKnobWhereItIsNow) {
    VerticalScroller scroller;
    scroller.resize(12, 200);
    scroller.setRange(0, 300);
    scroller.setPageStep(100);
    const QPoint firstPlace = scroller.knobRect().center();
    scroller.setValue(300);
    const QPoint nowPlace = scroller.knobRect().center();
    // If the two places overlapped, the first move below would prove nothing about a stale knob
    // position.
    ASSERT_FALSE(scroller.knobRect().contains(firstPlace));

    sendMouse(scroller, QEvent::MouseMove, firstPlace, Qt::NoButton);
    EXPECT_EQ(scroller.knobState(), 0);
    sendMouse(scroller, QEvent::MouseMove, nowPlace, Qt::NoButton);
    EXPECT_EQ(scroller.knobState(), 1);
    sendMouse(scroller, QEvent::MouseButtonPress, nowPlace, Qt::LeftButton);
    EXPECT_EQ(scroller.knobState(), 2);
    // Release drops to 0 although the pointer is still on the knob. The move after it brings the
    // hover back, so that Leave has something to clear.
    sendMouse(scroller, QEvent::MouseButtonRelease, nowPlace, Qt::NoButton);
    EXPECT_EQ(scroller.knobState(), 0);
    sendMouse(scroller, QEvent::MouseMove, nowPlace, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&scroller, &leave);
    EXPECT_EQ(scroller.knobState(), 0);
}

TEST(WidgetsScrollView, PassesWheelEventsWithVerticalMovementToItsParent) {
    struct Case {
        const char* what;
        QPoint angleDelta;
        bool innerVerticalMoves;
        bool innerHorizontalMoves;
        bool outerMoves;
    };
    // A vertical turn moves the inner view and its parent alike; a horizontal one stays with the
    // inner view.
    const std::vector<Case> cases{
        {"vertical", {0, -120}, true, false, true},
        {"horizontal", {-120, 0}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QScrollArea outer;
        outer.resize(200, 200);
        // The page overflows the outer area only in height, the content overflows the inner view
        // both ways. Each setWidget hands over ownership, so the outer area on the stack frees
        // them all.
        auto* page = new QWidget;
        page->resize(180, 1000);
        auto* inner = new KestScrollView(page);
        inner->setGeometry(0, 0, 150, 150);
        auto* content = new QWidget;
        content->resize(600, 600);
        inner->setWidget(content);
        outer.setWidget(page);
        outer.show();
        QCoreApplication::processEvents();

        // As the window system delivers it: spontaneous, so that Qt passes it
        // on to the parent widgets while they ignore it (sendEvent would clear the flag).
        const QPointF at(50, 50);
        QWheelEvent wheel(at, content->mapToGlobal(at), QPoint(), c.angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(content, &wheel);
        EXPECT_EQ(inner->verticalScrollBar()->value() > 0, c.innerVerticalMoves);
        EXPECT_EQ(inner->horizontalScrollBar()->value() > 0, c.innerHorizontalMoves);
        EXPECT_EQ(outer.verticalScrollBar()->value() > 0, c.outerMoves);
    }
}

TEST(WidgetsScrollView, UsesTheImageScrollers) {
    KestScrollView view;
    EXPECT_NE(qobject_cast<VerticalScroller*>(view.verticalScrollBar()), nullptr);
    EXPECT_NE(qobject_cast<HorizontalScroller*>(view.horizontalScrollBar()), nullptr);
}

}  // namespace
}  // namespace app::widgets
