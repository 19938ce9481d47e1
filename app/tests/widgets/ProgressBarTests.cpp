/*
 * Tests the animated progress bar and the small number label drawn from digit images. Progress
 * updates may come from any thread but are queued, so a test first runs the event loop to apply
 * them and then moves the animations forward by hand instead of waiting. The label tests start
 * with the pure functions that parse a title and place its digits, then check the painted pixels.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QVariantAnimation>

#include "widgets/ImageStore.h"
#include "widgets/KestNumberLabel.h"
#include "widgets/KestProgressBar.h"
#include "EndedInPlace.h"
#include "RenderedImage.h"

namespace app::widgets {
namespace {

// Runs the queued updates, then moves both animations to their end.
void settle(KestProgressBar& bar) {
    // The queue has to run first: the animations start when an update is applied, not when
    // updateProgressBar is called.
    QCoreApplication::processEvents();
    for (QVariantAnimation* animation : {&bar.mainBarAnimation(), &bar.bufferBarAnimation()}) {
        // Jumping to the full duration sets the end value at once. An animation that is not
        // running already stands at its final value and is left alone.
        if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->duration());
    }
}

TEST(WidgetsProgressBar, SpansItsShareOfTheTrackAfterTheAnimation) {
    struct Case {
        int percentage;
        double width;
    };
    KestProgressBar bar;
    bar.resize(200, 6);
    // The width is the track times the percentage: 50 of 200 pixels gives 100. A value above 100
    // is not clamped, so 150 gives 300. The buffer gets half the percentage and so half the width.
    for (const Case c : {Case{50, 100}, Case{100, 200}, Case{0, 0}, Case{150, 300}}) {
        SCOPED_TRACE(c.percentage);
        bar.updateProgressBar(c.percentage, c.percentage / 2);
        settle(bar);
        EXPECT_EQ(bar.mainProgressValue(), c.percentage);
        EXPECT_DOUBLE_EQ(bar.mainBarWidth(), c.width);
        EXPECT_DOUBLE_EQ(bar.bufferBarWidth(), c.width / 2);
    }
    EXPECT_EQ(bar.mainBarAnimation().duration(), 250);
}

TEST(WidgetsProgressBar, AnimatesFromTheLastWidth) {
    KestProgressBar bar;
    bar.resize(200, 6);
    bar.updateProgressBar(100, 0);
    settle(bar);
    bar.updateProgressBar(0, 0);
    QCoreApplication::processEvents();
    // 125 is halfway through the 250 ms animation from 200 down to 0, so the width must lie
    // strictly between them; a bar that jumped would fail one of the two checks.
    bar.mainBarAnimation().setCurrentTime(125);
    EXPECT_GT(bar.mainBarWidth(), 0);
    EXPECT_LT(bar.mainBarWidth(), 200);
}

TEST(WidgetsProgressBar, PaintsTheMainBarOverTheBufferOverTheTrack) {
    KestProgressBar bar;
    bar.resize(100, 6);
    bar.updateProgressBar(20, 60);
    settle(bar);
    const QImage image = testing::renderOnTransparent(bar);
    // On a 100-pixel track the main bar covers x 0 to 20 and the buffer reaches 60, so x = 10, 40
    // and 80 sample the main bar, the buffer alone and the bare track.
    EXPECT_EQ(image.pixelColor(10, 3), QColor(239, 5, 7));
    // Half-transparent red over the dark track.
    const QColor buffer = image.pixelColor(40, 3);
    EXPECT_NEAR(buffer.red(), (239 + 57) / 2, 2);
    EXPECT_NEAR(buffer.green(), (5 + 57) / 2, 2);
    EXPECT_EQ(image.pixelColor(80, 3), QColor(57, 57, 61));
}

TEST(WidgetsProgressBar, CutsABarWiderThanTheTrackAtItsEdge) {
    KestProgressBar bar;
    bar.resize(100, 6);
    // The bar is 150 wide on a 100-pixel track; the last column must still be solid red.
    bar.updateProgressBar(150, 0);
    settle(bar);
    const QImage image = testing::renderOnTransparent(bar);
    EXPECT_EQ(image.width(), 100);
    EXPECT_EQ(image.pixelColor(99, 3), QColor(239, 5, 7));
}

TEST(WidgetsProgressBar, AppliesUpdatesFromAnotherThreadInCallOrder) {
    KestProgressBar bar;
    bar.resize(100, 6);
    std::vector<int> applied;
    QObject::connect(&bar, &KestProgressBar::progressApplied, [&](int main, int) { applied.push_back(main); });
    std::thread worker([&bar] {
        for (int percentage = 1; percentage <= 100; ++percentage) bar.updateProgressBar(percentage, 0);
    });
    // Joining before the loop runs means all 100 updates are queued by then, and `applied` is
    // touched by one thread alone.
    worker.join();
    EXPECT_TRUE(applied.empty());  // nothing runs on the caller's thread
    QCoreApplication::processEvents();
    // Each update is applied separately: none may be merged, even though a later one replaces its
    // value.
    ASSERT_EQ(applied.size(), 100u);
    for (std::size_t i = 0; i < applied.size(); ++i) EXPECT_EQ(applied[i], static_cast<int>(i) + 1);
}

TEST(WidgetsProgressBar, DropsAnUpdateQueuedForABarThatIsGone) {
    testing::EndedInPlace<KestProgressBar> gone;
    KestProgressBar live;
    std::vector<int> applied;
    QObject::connect(&live, &KestProgressBar::progressApplied, [&](int main, int) { applied.push_back(main); });
    gone.make()->updateProgressBar(40, 0);
    live.updateProgressBar(70, 0);
    // The bar ends after its update is queued but before the queue runs, which is the case under
    // test. The live bar's update was queued behind it and must still arrive.
    gone.end();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone.untouchedSinceTheEnd());
    EXPECT_EQ(applied, std::vector<int>{70}) << "the updates queued after it still apply";
}

TEST(WidgetsNumberLabel, DrawsDigitCellsRightAlignedWithoutLeadingZeros) {
    struct Case {
        const char* title;
        std::vector<std::pair<int, const char*>> cells;
    };
    // Cells are 6 pixels wide and the last starts at (length - 1) * 6: 18 for four characters, 12
    // for three. Digits of the leading number fill them from the right, so "0050" gives 0 at 18
    // and 5 at 12, and " 7kg" puts its 7 at 18. A value of zero draws nothing.
    const std::vector<Case> cases{
        {"0050", {{18, "num_0"}, {12, "num_5"}}},
        {"123", {{12, "num_3"}, {6, "num_2"}, {0, "num_1"}}},
        {" 7kg", {{18, "num_7"}}},
        {"0", {}},
        {"0000", {}},
        {"abc", {}},
        {"Max", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<DigitCell> cells = digitCells(QString::fromUtf8(c.title));
        ASSERT_EQ(cells.size(), c.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, c.cells[i].first);
            EXPECT_EQ(cells[i].imageName, QString::fromUtf8(c.cells[i].second));
        }
    }
}

TEST(WidgetsNumberLabel, ReadsTheLeadingNumberOfItsTitle) {
    EXPECT_EQ(leadingIntegerValue("  42 cd"), 42);
    EXPECT_EQ(leadingIntegerValue("-17"), -17);
    EXPECT_EQ(leadingIntegerValue("+8"), 8);
    EXPECT_EQ(leadingIntegerValue("x1"), 0);
    // Numbers too large for 32 bits stop at the limits. The lowest is written as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ(leadingIntegerValue("99999999999"), 2147483647);
    EXPECT_EQ(leadingIntegerValue("-99999999999"), -2147483647 - 1);
}

TEST(WidgetsNumberLabel, PaintsTwoDigitsInTheRightCellsOfFour) {
    KestNumberLabel label;
    label.setTitle("0050");
    // Four characters of 6 pixels make 24, leading zeros included, although those cells stay
    // blank.
    EXPECT_EQ(label.size(), QSize(24, 10));
    const QImage image = testing::renderOnTransparent(label);
    const auto cellHasInk = [&](int cell) {
        for (int x = cell * 6; x < cell * 6 + 6; ++x)
            for (int y = 0; y < 10; ++y)
                if (image.pixelColor(x, y).alpha() > 0) return true;
        return false;
    };
    EXPECT_FALSE(cellHasInk(0));
    EXPECT_FALSE(cellHasInk(1));
    EXPECT_TRUE(cellHasInk(2));
    EXPECT_TRUE(cellHasInk(3));
    // The "5" cell shows the digit image itself.
    const QImage five = ImageStore::shared().pixmap("num_5").toImage();
    // The third cell starts at x = 12, so label pixel 12 + n matches column n of the digit image.
    EXPECT_EQ(image.pixelColor(12 + 1, 0), five.pixelColor(1, 0));
    EXPECT_EQ(image.pixelColor(12 + 0, 7).alpha(), five.pixelColor(0, 7).alpha());
}

TEST(WidgetsNumberLabel, WritesMaxAsGreyText) {
    KestNumberLabel label;
    label.setTitle("Max");
    EXPECT_EQ(label.size(), QSize(18, 10));
    // An opaque black ground makes any blue above 0 count as text.
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The fullest-covered pixel of the text shows its colour, (129, 129, 131).
    QColor brightest(0, 0, 0);
    int inked = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.blue() > 0) ++inked;
            // Antialiased edge pixels are darker blends with black, so the one with the most blue
            // comes closest to the true text colour.
            if (pixel.blue() > brightest.blue()) brightest = pixel;
        }
    EXPECT_GT(inked, 5);
    EXPECT_NEAR(brightest.red(), 129, 3);
    EXPECT_NEAR(brightest.blue(), 131, 3);
}

}  // namespace
}  // namespace app::widgets
