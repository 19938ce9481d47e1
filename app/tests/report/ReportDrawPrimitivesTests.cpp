/*
 * Exercises the report's drawing layer: the canvas that holds the pixels, the functions that build
 * text fields, and the shapes drawn through a surface. Text fields are compared as plain data,
 * while most shapes are painted by drawnPage on a 612 x 792 canvas and judged by reading single
 * pixels back. Report coordinates run upwards but image rows run downwards, so a height y on that
 * page is the edge between rows 791 - y and 792 - y.
 */
#include <gtest/gtest.h>

#include <string>

#include <QPainter>

#include "report/ReportCanvas.h"
#include "report/ReportFont.h"
#include "report/ReportShapes.h"
#include "report/ReportTextFields.h"
#include "PixelProbes.h"

namespace report = app::report;
using app::report::testing::isNear;

namespace {

TEST(ReportDrawCanvas, TruncatesItsSizeToWholePixels) {
    // Fractions are cut off, not rounded: 778.9 gives 778, where rounding would give 779.
    const report::ReportCanvas canvas(QSizeF(778.9, 850.2));
    EXPECT_EQ(canvas.image().size(), QSize(778, 850));
    EXPECT_EQ(canvas.image().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(canvas.image().pixelColor(10, 10).alpha(), 0);
}

TEST(ReportDrawCanvas, SizesWithoutPixelsGiveAnEmptyCanvas) {
    // 0.5 truncates to a width of 0, -3 is negative, and NaN fails every ordered comparison, so a
    // test for width <= 0 alone would let it through.
    for (const QSizeF size : {QSizeF(0.5, 10.0), QSizeF(-3.0, 10.0), QSizeF(std::nan(""), 10.0)}) {
        report::ReportCanvas canvas(size);
        EXPECT_TRUE(canvas.image().isNull());
        bool isCalled = false;
        // A null image cannot be painted on, so paint has to return without running the callback;
        // the flag, captured by reference, shows whether it ran.
        canvas.paint([&](report::ReportSurface&) { isCalled = true; });
        EXPECT_FALSE(isCalled);
    }
}

TEST(ReportDrawText, NineFieldVariants) {
    const QString text = QStringLiteral("Grey 50%");
    const QColor blue(0, 0, 200);
    const QRectF rect(10.0, 20.0, 120.0, 18.0);
    const QFont bold = report::reportFont(14.0);
    // The expected bounds are measured here rather than written as numbers, because text metrics
    // depend on the font the machine supplies.
    const QSizeF nine = report::measureText(text, report::reportFont());
    const QSizeF eleven = report::measureText(text, report::reportFont(11.0));
    struct Case {
        std::string name;
        report::TextField field;
        QRectF bounds;
        int pixelSize;
        QColor color;
        int alignment;
        bool multiline;
    };
    // Fields placed at a point take their size from the text: its width plus 40 and its height,
    // with 6 more in height once a font size is passed. Fields given a rectangle keep it
    // unchanged. Passing a size or a font together with a rectangle turns multiline off, while a
    // point with a size keeps it on.
    const Case cases[] = {
        {"point", report::textField(text, QPointF(5, 6)), {5, 6, nine.width() + 40, nine.height()}, 9, Qt::black, 0, true},
        {"point, colour", report::textField(text, QPointF(5, 6), blue), {5, 6, nine.width() + 40, nine.height()}, 9,
         blue, 0, true},
        {"point, colour, alignment", report::textField(text, QPointF(5, 6), blue, 2),
         {5, 6, nine.width() + 40, nine.height()}, 9, blue, 2, true},
        {"point, colour, alignment, size", report::textField(text, QPointF(100, 200), blue, 1, 11.0),
         {100, 200, eleven.width() + 40, eleven.height() + 6}, 11, blue, 1, true},
        {"rectangle", report::textField(text, rect), rect, 9, Qt::black, 0, true},
        {"rectangle, colour", report::textField(text, rect, blue), rect, 9, blue, 0, true},
        {"rectangle, colour, alignment", report::textField(text, rect, blue, 2), rect, 9, blue, 2, true},
        {"rectangle, colour, alignment, size", report::textField(text, rect, blue, 1, 22.0), rect, 22, blue, 1, false},
        {"rectangle, colour, alignment, font", report::textField(text, rect, blue, 2, bold), rect, 14, blue, 2, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.field.bounds, entry.bounds);
        EXPECT_EQ(entry.field.font.pixelSize(), entry.pixelSize);
        EXPECT_EQ(entry.field.color, entry.color);
        EXPECT_EQ(entry.field.alignment, entry.alignment);
        EXPECT_EQ(entry.field.multiline, entry.multiline);
        EXPECT_EQ(entry.field.text, text);
    }
}

// Without glyphs the measured width is 0, which leaves just the 40 of padding; the height still
// comes from the font, so the field does not collapse.
TEST(ReportDrawText, EmptyTextAtAPointIs40Wide) {
    const report::TextField field = report::textField(QString(), QPointF(3.0, 4.0));
    EXPECT_EQ(field.bounds.width(), 40.0);
    EXPECT_GT(field.bounds.height(), 0.0);
    EXPECT_EQ(field.bounds.height(), report::measureText(QString(), report::reportFont()).height());
}

// A 612 x 792 canvas, like a report page, with `draw` run on it.
QImage drawnPage(const std::function<void(report::ReportSurface&)>& draw) {
    report::ReportCanvas canvas(QSizeF(612.0, 792.0));
    canvas.paint(draw);
    // QImage shares its pixels by reference count, so the returned picture stays valid after the
    // local canvas is destroyed.
    return canvas.image();
}

bool isInked(const QImage& image, int x, int row) {
    // A quarter of full opacity is the limit, so a faint antialiased fringe counts as empty.
    return image.pixelColor(x, row).alpha() > 64;
}

// The rule of (410, 735, 30, 2) runs at height 740 (image rows 51 and 52) from x 415 to 435.
TEST(ReportDrawShapes, RuleRunsFiveInsideItsRectangle) {
    const QImage page = drawnPage([](report::ReportSurface& surface) {
        report::render(surface, report::rule(QRectF(410.0, 735.0, 30.0, 2.0), Qt::black));
    });
    EXPECT_TRUE(isInked(page, 425, 51) || isInked(page, 425, 52));
    EXPECT_TRUE(isInked(page, 416, 51) || isInked(page, 416, 52));
    // Both probes stand two pixels beyond the ends at 415 and 435, clear of soft line ends.
    EXPECT_FALSE(isInked(page, 413, 51) || isInked(page, 413, 52));
    EXPECT_FALSE(isInked(page, 437, 51) || isInked(page, 437, 52));
    EXPECT_FALSE(isInked(page, 425, 48));  // the rectangle's height does not thicken it
}

TEST(ReportDrawShapes, NarrowRuleStillRunsBetweenItsEnds) {
    const QImage page = drawnPage([](report::ReportSurface& surface) {
        // The inset of 5 at both ends is more than a width of 6 can hold, so the ends swap: the
        // line starts at 100 + 5 = 105 and ends at 106 - 5 = 101.
        report::render(surface, report::rule(QRectF(100.0, 100.0, 6.0, 3.0)));
    });
    // From x 105 back to 101 at height 105 (rows 686 and 687).
    EXPECT_TRUE(isInked(page, 103, 686) || isInked(page, 103, 687));
    EXPECT_FALSE(isInked(page, 107, 686) || isInked(page, 107, 687));
}

TEST(ReportDrawShapes, BoxFillsAndOutlinesItsRectangle) {
    const QColor outline(211, 211, 212);
    const QColor fill(243, 243, 243);
    const QImage page = drawnPage([&](report::ReportSurface& surface) {
        report::drawBox(surface, QRectF(100.0, 500.0, 200.0, 60.0), outline, fill);
        // Leaving out both colours gives a black outline and no fill.
        report::drawBox(surface, QRectF(100.0, 100.0, 50.0, 50.0));
    });
    // y-up 500..560 is rows 232..291.
    EXPECT_TRUE(isNear(page.pixelColor(100, 260), outline, 2));
    // Column 299 is the last one inside 100..300, so the right outline lies within the rectangle
    // instead of straddling its edge.
    EXPECT_TRUE(isNear(page.pixelColor(299, 260), outline, 2));
    EXPECT_TRUE(isNear(page.pixelColor(200, 232), outline, 2));
    EXPECT_TRUE(isNear(page.pixelColor(200, 260), fill, 2));
    // Column 99 and row 292 are the first ones outside; an alpha of exactly 0 rules out even a
    // faint spill.
    EXPECT_EQ(page.pixelColor(99, 260).alpha(), 0);
    EXPECT_EQ(page.pixelColor(200, 292).alpha(), 0);
    // Without a fill only the outline is drawn.
    EXPECT_TRUE(isNear(page.pixelColor(100, 670), Qt::black, 2));
    EXPECT_EQ(page.pixelColor(125, 667).alpha(), 0);
}

// A 1379 x 850 picture into (215, 320, 380, 300): stretched unevenly to fill exactly that.
TEST(ReportDrawShapes, ImageFillsItsRectangleExactly) {
    QImage picture(1379, 850, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0, 0, 255));
    for (int row = 0; row < 850; ++row) {
        // The two halves differ in colour so that a picture mirrored left to right would fail the
        // corner probes below.
        for (int x = 0; x < 1379 / 2; ++x) picture.setPixelColor(x, row, QColor(255, 0, 0));
    }
    const QImage page = drawnPage([&](report::ReportSurface& surface) {
        report::drawImage(surface, picture, QRectF(215.0, 320.0, 380.0, 300.0));
        report::drawImage(surface, QImage(), QRectF(0.0, 0.0, 50.0, 50.0));
    });
    // y-up 320..620 is rows 172..471.
    EXPECT_TRUE(isNear(page.pixelColor(216, 173), QColor(255, 0, 0), 4));
    EXPECT_TRUE(isNear(page.pixelColor(593, 470), QColor(0, 0, 255), 4));
    // The rectangle ends at x 215 + 380 = 595, so 213 and 597 lie two pixels outside it, as rows
    // 170 and 473 do above and below.
    EXPECT_EQ(page.pixelColor(213, 300).alpha(), 0);
    EXPECT_EQ(page.pixelColor(597, 300).alpha(), 0);
    EXPECT_EQ(page.pixelColor(400, 170).alpha(), 0);
    EXPECT_EQ(page.pixelColor(400, 473).alpha(), 0);
    EXPECT_EQ(page.pixelColor(25, 767).alpha(), 0);  // an empty picture draws nothing
}

TEST(ReportDrawShapes, NoDrawingStateOutlivesACall) {
    report::ReportCanvas canvas(QSizeF(100.0, 100.0));
    canvas.paint([](report::ReportSurface& surface) {
        // The painter's state is copied before drawing, and the calls below use other colours and
        // sizes, so anything they fail to restore shows up as a difference.
        const QPen pen = surface.painter.pen();
        const QFont font = surface.painter.font();
        report::render(surface, report::textField(QStringLiteral("t"), QPointF(1, 1), Qt::red, 0, 20.0));
        report::drawBoxWithCaption(surface, QStringLiteral("c"), Qt::blue, 2, 11.0, QRectF(5, 5, 50, 20), Qt::green,
                                   Qt::yellow);
        report::render(surface, report::rule(QRectF(0, 0, 50, 2), Qt::magenta));
        EXPECT_EQ(surface.painter.pen(), pen);
        EXPECT_EQ(surface.painter.font(), font);
        // The brush is compared with a default one, because nothing has set a brush before these
        // calls.
        EXPECT_EQ(surface.painter.brush(), QBrush());
    });
}

}  // namespace
