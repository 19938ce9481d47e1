/*
 * Checks what the calibration patch view paints for its state, shares, colours and picture. The
 * fixture lays the view over a window of a known colour, and the tests grab the window and compare
 * pixels, so any part left unpainted shows that colour. Painting is not free of effects: a
 * two-band pass sets the first share back to 100, so the number of grabs matters. The last test
 * shows the window and counts paint events, since setters alone must not cause a repaint.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "widgets/CalibrationProcessView.h"

namespace app::widgets {
namespace {

// Differs from every colour the tests give the patch, so unpainted rows cannot be mistaken for a
// band.
const QColor kBackground(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// The run screen: a window in one colour with the patch view filling it.
class WidgetsPatchView : public ::testing::Test {
protected:
    void SetUp() override {
        // At 100 rows, one percent of the height is one row, which lets the expected rows be read
        // straight from the shares.
        m_window.resize(40, 100);
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::Window, kBackground);
        m_window.setPalette(palette);
        m_window.setAutoFillBackground(true);
        m_view = new CalibrationProcessView(&m_window);
        m_view->setGeometry(m_window.rect());
    }

    // The colours at 25 %, 50 % and 75 % of the height, top down, after one repaint.
    std::vector<QColor> paintedColumn() {
        // Each grab paints the view once and so uses up a two-band share; call this once for each
        // pass that is to be checked.
        const QImage image = m_window.grab().toImage();
        return {image.pixelColor(20, 25), image.pixelColor(20, 50), image.pixelColor(20, 75)};
    }

    // State 11 is the one that splits the view. The shares have to be set anew before each split
    // pass, because painting resets the first one.
    void twoBands(float firstShare, float secondShare, QColor first, QColor second) {
        m_view->setM_eCalibrationState(11);
        m_view->setM_fillAreaPercentage(firstShare);
        m_view->setM_fillAreaPercentage1(secondShare);
        m_view->setM_cViewFillColor(first);
        m_view->setM_cViewFillColor1(second);
    }

    QWidget m_window;
    CalibrationProcessView* m_view = nullptr;
};

TEST_F(WidgetsPatchView, StartsEmptyWithTheWholeShareOnTheFirstColour) {
    EXPECT_EQ(m_view->m_eCalibrationState(), 0);
    EXPECT_EQ(m_view->m_fillAreaPercentage(), 100.0f);
    EXPECT_EQ(m_view->m_fillAreaPercentage1(), 0.0f);
    EXPECT_FALSE(m_view->m_cViewFillColor().isValid());
    EXPECT_TRUE(m_view->m_cBitmapImageRepObj().isNull());
}

TEST_F(WidgetsPatchView, PaintsTheTwoBandPatchOnceThenTheFirstColourOverTheWholeView) {
    twoBands(50, 50, kWhite, kBlack);
    // The first band runs from 50 % to 100 % above the bottom, rows 0 to 49, and the second fills
    // rows 50 to 99. The sampled rows 25, 50 and 75 are therefore white, black and black.
    EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kWhite, kBlack, kBlack})) << "upper half white, lower black";
    EXPECT_EQ(m_view->m_fillAreaPercentage(), 100.0f) << "the pass sets the first share back";
    // The second share keeps its 50, but with the first one at 100 the next pass ignores it.
    EXPECT_EQ(m_view->m_fillAreaPercentage1(), 50.0f);
    // A second redraw without new shares: the whole view white.
    EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kWhite, kWhite, kWhite}));

    // New shares split the view again.
    twoBands(50, 50, kWhite, kBlack);
    EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kWhite, kBlack, kBlack}));
}

TEST_F(WidgetsPatchView, PutsTheFirstBandAtItsShareAboveTheBottomAndTheSecondOnTheBottom) {
    struct Case {
        float firstShare, secondShare;
        int firstTop, firstBottom;    // Qt rows of the first band, top down; -1: none
        int secondTop;                // the second band runs from here to the last row
    };
    // 100 rows: the first band spans p % to 2p % of the height from the bottom.
    for (const Case c : {Case{30, 20, 40, 69, 80}, Case{70, 30, 0, 29, 70}, Case{25, 50, 50, 74, 50}}) {
        SCOPED_TRACE(c.firstShare);
        twoBands(c.firstShare, c.secondShare, kRed, kGreen);
        const QImage image = m_window.grab().toImage();
        for (int y = 0; y < 100; ++y) {
            // The second band is tested first because it is painted over the first where the two
            // overlap.
            const QColor expected = y >= c.secondTop                      ? kGreen
                                    : y >= c.firstTop && y <= c.firstBottom ? kRed
                                                                          : kBackground;
            ASSERT_EQ(image.pixelColor(20, y), expected) << "row " << y;
        }
    }
}

TEST_F(WidgetsPatchView, FillsTheWholeViewInTheSolidPatchStates) {
    struct Case {
        int state;
        float firstShare;
    };
    // States 7 and 10 fill the view even with a share of 30; 11 and 9 are tried with 100. The
    // second share and colour are set in each case to show that they have no effect here.
    for (const Case c : {Case{7, 30}, Case{10, 30}, Case{11, 100}, Case{9, 100}}) {
        SCOPED_TRACE(c.state);
        m_view->setM_eCalibrationState(c.state);
        m_view->setM_fillAreaPercentage(c.firstShare);
        m_view->setM_fillAreaPercentage1(50);
        m_view->setM_cViewFillColor(kRed);
        m_view->setM_cViewFillColor1(kGreen);
        EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kRed, kRed, kRed}));
        EXPECT_EQ(m_view->m_fillAreaPercentage(), c.firstShare);  // not spent in these states
    }
}

TEST_F(WidgetsPatchView, StretchesThePictureOverTheWholeView) {
    // Two pixels stretched over 40 columns put the seam at column 20. The samples at columns 4 and
    // 35 stay well away from it, where scaling could mix the colours.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, kRed);
    picture.setPixelColor(1, 0, kGreen);
    m_view->setM_cBitmapImageRepObj(picture);
    for (const int state : {5, 6, 8}) {
        SCOPED_TRACE(state);
        m_view->setM_eCalibrationState(state);
        const QImage image = m_window.grab().toImage();
        for (const int y : {1, 50, 98}) {
            EXPECT_EQ(image.pixelColor(4, y), kRed);
            EXPECT_EQ(image.pixelColor(35, y), kGreen);
        }
    }
}

TEST_F(WidgetsPatchView, LeavesTheBackgroundInTheOtherStates) {
    m_view->setM_cViewFillColor(kRed);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(kGreen);
    m_view->setM_cBitmapImageRepObj(picture);
    // Both a colour and a picture are set, so a state that wrongly painted either of them would
    // show.
    for (const int state : {0, 4, 12}) {
        SCOPED_TRACE(state);
        m_view->setM_eCalibrationState(state);
        EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kBackground, kBackground, kBackground}));
    }
    m_view->setM_eCalibrationState(5);
    // State 5 draws the picture, and a null one leaves the background instead of falling back to
    // the fill colour.
    m_view->setM_cBitmapImageRepObj(QImage());
    EXPECT_EQ(paintedColumn(), (std::vector<QColor>{kBackground, kBackground, kBackground}));
}

TEST_F(WidgetsPatchView, ReplacesWhatLiesBeneathInsteadOfBlending) {
    m_view->setM_eCalibrationState(7);
    m_view->setM_cViewFillColor(QColor(255, 0, 0, 128));
    QImage image(m_window.size(), QImage::Format_ARGB32);
    image.fill(kGreen);
    // DrawChildren without the window background keeps the image's green under the view. Blending
    // half-opaque red over it would leave about half of the green, whereas replacing it gives no
    // green and an alpha of 128.
    m_view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor painted = image.pixelColor(20, 50);
    // The tolerance of one leaves room for rounding when a half-transparent colour is stored and
    // read back.
    EXPECT_NEAR(painted.red(), 255, 1);
    EXPECT_EQ(painted.green(), 0);
    EXPECT_EQ(painted.alpha(), 128);
}

TEST_F(WidgetsPatchView, RepaintsOnlyWhenAsked) {
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    m_view->setM_eCalibrationState(7);
    m_view->setM_cViewFillColor(kRed);
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*count;
            // Returning false passes the event on, so the view still paints while it is being
            // counted.
            return false;
        }
    } counter(&paints);
    // Handles paints still pending from the show before counting starts; they would otherwise be
    // taken for repaints caused by the setters.
    QCoreApplication::processEvents();
    m_view->installEventFilter(&counter);
    m_view->setM_cViewFillColor(kGreen);
    m_view->setM_eCalibrationState(10);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    m_view->requestRedisplay();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // At least one, not exactly one, since the platform may deliver further paint events of its
    // own.
    EXPECT_GE(paints, 1);
    m_view->removeEventFilter(&counter);
}

}  // namespace
}  // namespace app::widgets
