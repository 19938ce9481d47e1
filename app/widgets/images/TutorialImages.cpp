/*
 * Draws six tutorial pages and a progress strip for each, and registers them as image recipes.
 * Each page function opens a TutorialCanvas, which supplies the image, its painter and the panel
 * behind the scene, then adds shared parts such as the monitor, the meter or the program window.
 * These helpers draw straight away, so the order of calls decides what covers what. They also
 * leave their own pen and brush behind, so a shape that follows must set the ones it needs.
 * Monitor and window return their inner rectangle, from which the pages place the rest.
 */
#include <array>

#include <QPainter>
#include <QPainterPath>

#include "widgets/Theme.h"
#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// The page pictures are 640 x 360, the progress strips 480 x 40.
constexpr QSize kTutorialPictureSize(640, 360);
constexpr QSize kTutorialFlowSize(480, 40);
// Sets the number of pages, the spacing of the strip and the countdown in the strips' names, so
// all three change together.
constexpr int kTutorialSteps = 6;
// Counted from zero, so 4 is the fifth row. The two validation pages share it, and the pointer of
// page 5 is placed from it.
constexpr int kTutorialValidationTab = 4;  // of the seven tabs, from the top
const QColor kTutorialCable(150, 150, 158);
const QColor kTutorialGood(96, 200, 120);

// A picture's painter with the line style the page pictures share.
struct TutorialCanvas {
    // The image must be declared before the painter: members are built in this order and destroyed
    // in reverse, so the painter opens on a finished image and ends before that image goes. A
    // QPainter cannot be copied, which is why the helpers take the canvas by reference.
    QImage image = makeCanvas(kTutorialPictureSize);
    QPainter painter{&image};

    TutorialCanvas() {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().panelBackground);
        painter.drawRoundedRect(QRectF(0.5, 0.5, kTutorialPictureSize.width() - 1.0,
                                       kTutorialPictureSize.height() - 1.0), 12, 12);
    }
    // Clears the brush as well as setting the pen, because drawPath would otherwise fill even an
    // open curve. Nothing is restored afterwards.
    void outline(const QColor& colour, double width) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
    }
    // The counterpart of outline: without a pen, a shape keeps its exact size instead of growing
    // by half a line width on each side.
    void solid(const QColor& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    }
};

// A monitor: bezel, dark screen and stand; answers the screen's rectangle.
QRectF tutorialMonitor(TutorialCanvas& c, const QRectF& bezel) {
    c.painter.setPen(QPen(theme().glyph, 4));
    c.painter.setBrush(theme().windowBackground);
    c.painter.drawRoundedRect(bezel, 8, 8);
    // The stand reaches 30 below the bezel and its base is two fifths of the bezel's width, so a
    // caller must leave that room under the rectangle it passes.
    const QPointF foot(bezel.center().x(), bezel.bottom());
    c.outline(theme().glyph, 4);
    c.painter.drawLine(foot, foot + QPointF(0, 30));
    c.painter.drawLine(foot + QPointF(-bezel.width() / 5, 30), foot + QPointF(bezel.width() / 5, 30));
    // The inset of 10 is measured from the bezel's middle line; the 4-wide pen covers the first 2
    // of it, which leaves a dark rim of 8 around whatever is drawn on the screen.
    return bezel.adjusted(10, 10, -10, -10);
}

// The colorimeter: a round body with its lens, seen from the front.
void tutorialMeter(TutorialCanvas& c, const QPointF& centre, double radius) {
    c.painter.setPen(QPen(theme().glyph, 3));
    c.painter.setBrush(theme().faceNormal);
    c.painter.drawEllipse(centre, radius, radius);
    c.solid(theme().accent);
    c.painter.drawEllipse(centre, radius * 0.45, radius * 0.45);
}

// A cable from `from` to `to`, sagging between them.
void tutorialCable(TutorialCanvas& c, const QPointF& from, const QPointF& to, const QColor& colour, double sag) {
    QPainterPath path(from);
    const double middle = (from.x() + to.x()) / 2;
    // Both control points lie halfway across, each moved down by `sag` from its own end. The
    // middle of the curve therefore lies three quarters of `sag` below the mean height of the
    // ends: from y 210 to 220 with a sag of 70 it is at 215 + 52.5 = 267.5. A negative sag bends
    // the cable upwards.
    path.cubicTo(QPointF(middle, from.y() + sag), QPointF(middle, to.y() + sag), to);
    c.outline(colour, 4);
    c.painter.drawPath(path);
}

// The program's window: a title bar and the tab strip down its left side,
// `chosen` (0 to 6, or -1) highlighted; answers the content area.
QRectF tutorialWindow(TutorialCanvas& c, const QRectF& frame, int chosen) {
    c.painter.setPen(QPen(theme().faceBorder, 2));
    c.painter.setBrush(theme().windowBackground);
    c.painter.drawRoundedRect(frame, 8, 8);
    c.solid(theme().glyph);
    for (int i = 0; i < 2; ++i) c.painter.drawEllipse(frame.topLeft() + QPointF(16 + 16 * i, 14), 5, 5);
    constexpr int kTabs = 7;
    const double tabTop = frame.top() + 32;
    // The 44 is 32 for the title bar and 12 for the bottom margin. A frame 312 high gives tabs of
    // 268 / 7, about 38.3 each, of which 4 is the gap between rows.
    const double tabHeight = (frame.height() - 44) / kTabs;
    for (int tab = 0; tab < kTabs; ++tab) {
        const QRectF row(frame.left() + 10, tabTop + tab * tabHeight + 2, 110, tabHeight - 4);
        // With `chosen` at -1 no tab compares equal, so the whole strip is drawn in its plain
        // colours.
        c.solid(tab == chosen ? theme().accent : theme().faceNormal);
        c.painter.drawRoundedRect(row, 4, 4);
        c.solid(tab == chosen ? theme().primaryText : theme().secondaryText);
        c.painter.drawRoundedRect(QRectF(row.left() + 10, row.center().y() - 3, row.width() * 0.55, 6), 3, 3);
    }
    // Starts 12 to the right of the tabs, which end at 120, and keeps 12 free at the right and the
    // bottom. For the frame (40, 24, 560, 312) the content is (172, 56, 416, 268).
    return QRectF(frame.left() + 132, tabTop, frame.width() - 144, frame.height() - 44);
}

// The mouse pointer with its tip at `tip`.
void tutorialPointer(TutorialCanvas& c, const QPointF& tip) {
    // The outline runs down the left edge, round the tail and back along the right edge. It
    // reaches 26 to the right of the tip and 40 below it, so the tip itself marks the exact spot
    // pointed at.
    QPainterPath arrow(tip);
    arrow.lineTo(tip + QPointF(0, 34));
    arrow.lineTo(tip + QPointF(9, 26));
    arrow.lineTo(tip + QPointF(16, 40));
    arrow.lineTo(tip + QPointF(22, 37));
    arrow.lineTo(tip + QPointF(15, 24));
    arrow.lineTo(tip + QPointF(26, 24));
    arrow.closeSubpath();
    c.painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.painter.setBrush(theme().primaryText);
    c.painter.drawPath(arrow);
}

// A bold tick in a green disc.
void tutorialTick(TutorialCanvas& c, const QPointF& centre, double radius) {
    c.solid(kTutorialGood);
    c.painter.drawEllipse(centre, radius, radius);
    // The line width and the three points scale with the radius: at 30 the tick is 7.5 thick and
    // runs through (-13.5, 0), (-3, 10.5) and (13.5, -10.5) around the centre.
    c.outline(theme().primaryText, radius / 4);
    c.painter.drawPolyline(QPolygonF({centre + QPointF(-radius * 0.45, 0), centre + QPointF(-radius * 0.1, radius * 0.35),
                                      centre + QPointF(radius * 0.45, -radius * 0.35)}));
}

// Page 1: one PC, one monitor joined by the video and the USB cable, the
// meter on the cable of the PC; a second monitor is struck out.
QImage drawTutorialPreparation() {
    TutorialCanvas c;
    // The PC.
    const QRectF pc(40, 90, 90, 190);
    c.painter.setPen(QPen(theme().glyph, 4));
    c.painter.setBrush(theme().faceNormal);
    c.painter.drawRoundedRect(pc, 8, 8);
    c.outline(theme().secondaryText, 3);
    for (int slot = 0; slot < 3; ++slot) {
        c.painter.drawLine(QPointF(pc.left() + 18, pc.top() + 28 + 16 * slot), QPointF(pc.right() - 18, pc.top() + 28 + 16 * slot));
    }
    c.solid(kTutorialGood);
    c.painter.drawEllipse(QPointF(pc.center().x(), pc.bottom() - 30), 7, 7);
    // The monitor under calibration and its two cables.
    const QRectF bezel(200, 50, 250, 170);
    // Both cables are drawn before the monitor, whose bezel and stand then cover their ends and
    // any crossing. Swapping the order would lay the cables over the stand.
    tutorialCable(c, QPointF(pc.right(), pc.top() + 120), QPointF(250, bezel.bottom()), kTutorialCable, 70);
    tutorialCable(c, QPointF(pc.right(), pc.top() + 150), QPointF(400, bezel.bottom()), theme().accent, 110);
    const QRectF screen = tutorialMonitor(c, bezel);
    QFont font = c.painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    // drawText takes its colour from the pen, so the label gets the accent colour of the cable it
    // names; the last helper left a different pen.
    c.painter.setFont(font);
    c.painter.setPen(theme().accent);
    c.painter.drawText(QRectF(330, 300, 120, 24), Qt::AlignCenter, QStringLiteral("USB"));
    // The meter hangs on the screen, its cable to the PC.
    const QPointF meter(screen.center().x(), screen.center().y() + 5);
    // Ends at the top edge of the meter, whose radius is 28. The sag of -120 lifts the middle of
    // the cable to y 41, just above the bezel's top at 50. It is drawn after the monitor to lie in
    // front of the screen, and before the meter, which covers its end.
    tutorialCable(c, QPointF(pc.right(), pc.top() + 60), meter + QPointF(0, -28), theme().glyph, -120);
    tutorialMeter(c, meter, 28);
    // A second monitor, struck out: only one may be connected.
    const QRectF second(490, 90, 120, 84);
    c.painter.setPen(QPen(theme().glyphDisabled, 3));
    c.painter.setBrush(Qt::NoBrush);
    c.painter.drawRoundedRect(second, 6, 6);
    c.painter.drawLine(QPointF(second.center().x(), second.bottom()), QPointF(second.center().x(), second.bottom() + 18));
    c.outline(theme().accentHover, 6);
    // The strokes go 24 below the frame but only 6 above it, so that the cross also covers the
    // stand of 18.
    c.painter.drawLine(second.topLeft() + QPointF(-6, -6), second.bottomRight() + QPointF(6, 24));
    c.painter.drawLine(second.topRight() + QPointF(6, -6), second.bottomLeft() + QPointF(-6, 24));
    return c.image;
}

// Page 2: the set-up tab with the gamut triangle, the white point and the brightness slider.
QImage drawTutorialTargetSetting() {
    TutorialCanvas c;
    // Tab 0 is highlighted; everything below is placed from the content area, so moving the frame
    // moves the whole scene.
    const QRectF content = tutorialWindow(c, QRectF(40, 24, 560, 312), 0);
    // The chromaticity horseshoe with the target gamut's triangle and white point.
    const QRectF chart(content.left() + 12, content.top() + 12, 190, 210);
    QPainterPath locus;
    locus.moveTo(chart.left() + 40, chart.bottom());
    locus.cubicTo(QPointF(chart.left() - 20, chart.top() + 60), QPointF(chart.left() + 40, chart.top() - 10),
                  QPointF(chart.left() + 80, chart.top()));
    locus.cubicTo(QPointF(chart.left() + 140, chart.top() + 20), QPointF(chart.right(), chart.top() + 120),
                  QPointF(chart.right(), chart.top() + 150));
    // Joins the right end to the starting point with a straight line, the flat lower side of the
    // horseshoe.
    locus.closeSubpath();
    c.painter.setPen(QPen(theme().secondaryText, 2));
    c.painter.setBrush(theme().faceNormal);
    c.painter.drawPath(locus);
    const QPolygonF gamut({QPointF(chart.left() + 70, chart.top() + 35), QPointF(chart.right() - 20, chart.top() + 140),
                           QPointF(chart.left() + 45, chart.bottom() - 20)});
    c.outline(theme().primaryText, 3);
    c.painter.drawPolygon(gamut);
    c.solid(theme().accent);
    c.painter.drawEllipse(QPointF(chart.left() + 95, chart.top() + 110), 6, 6);
    // Three settings rows: gamut, white point, and brightness with its slider.
    const double left = chart.right() + 30;
    const double right = content.right() - 12;
    // Only the first two rows have a box with a drop-down arrow; they stand 56 apart. The
    // brightness row follows the loop, as it has a slider instead.
    for (int row = 0; row < 2; ++row) {
        const double y = content.top() + 30 + row * 56;
        c.solid(theme().secondaryText);
        c.painter.drawRoundedRect(QRectF(left, y, 70, 8), 4, 4);
        c.painter.setPen(QPen(theme().faceBorder, 1.5));
        c.painter.setBrush(theme().faceNormal);
        c.painter.drawRoundedRect(QRectF(left, y + 16, right - left, 26), 4, 4);
        c.outline(theme().glyph, 2);
        c.painter.drawPolyline(QPolygonF({QPointF(right - 22, y + 25), QPointF(right - 16, y + 32), QPointF(right - 10, y + 25)}));
    }
    const double sliderY = content.top() + 170;
    c.solid(theme().secondaryText);
    c.painter.drawRoundedRect(QRectF(left, sliderY - 28, 70, 8), 4, 4);
    c.outline(theme().sliderBar, 4);
    c.painter.drawLine(QPointF(left, sliderY), QPointF(right, sliderY));
    c.outline(theme().accent, 4);
    // The filled part is drawn over the full bar, and the knob sits at the same 60 percent. Both
    // expressions must change together or the knob leaves the end of the filled part.
    c.painter.drawLine(QPointF(left, sliderY), QPointF(left + (right - left) * 0.6, sliderY));
    c.solid(theme().sliderKnobNormal);
    c.painter.drawEllipse(QPointF(left + (right - left) * 0.6, sliderY), 9, 9);
    // A sun beside the slider: brightness.
    const QPointF sun(right - 14, sliderY + 36);
    c.solid(theme().glyph);
    c.painter.drawEllipse(sun, 7, 7);
    c.outline(theme().glyph, 2);
    for (int ray = 0; ray < 8; ++ray) {
        // A fresh transform for each ray, so the angle is 45 degrees times the index and does not
        // add up. Rays run from 10 to 14 from the centre, which leaves a gap around the disc of
        // radius 7.
        QTransform turn;
        turn.rotate(45.0 * ray);
        c.painter.drawLine(sun + turn.map(QPointF(0, -10)), sun + turn.map(QPointF(0, -14)));
    }
    return c.image;
}

// Page 3: the meter flat on the centre of the screen, over the measured patch,
// with the aiming marks around it and the run's progress below.
QImage drawTutorialCalibration() {
    TutorialCanvas c;
    const QRectF screen = tutorialMonitor(c, QRectF(150, 30, 340, 240));
    c.solid(QColor(128, 128, 128));
    // The patch reaches 60 from the centre. The dashed circle of 48 lies inside it, and the meter
    // of 34, drawn later, leaves both in sight.
    c.painter.drawRect(QRectF(screen.center().x() - 60, screen.center().y() - 60, 120, 120));
    c.painter.setPen(QPen(theme().accentHover, 2, Qt::DashLine));
    c.painter.setBrush(Qt::NoBrush);
    c.painter.drawEllipse(screen.center(), 48, 48);
    c.outline(theme().accentHover, 3);
    for (const QPointF& direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        // From 54 to 70, so each mark crosses the edge of the patch at 60.
        c.painter.drawLine(screen.center() + direction * 54, screen.center() + direction * 70);
    }
    // Leaves the picture through its top edge at y 0. The meter is drawn next and covers the lower
    // end of the cable.
    tutorialCable(c, screen.center() + QPointF(0, -34), QPointF(screen.center().x() + 20, 0), theme().glyph, -30);
    tutorialMeter(c, screen.center(), 34);
    c.solid(theme().progressTrack);
    c.painter.drawRoundedRect(QRectF(screen.left() + 20, screen.bottom() - 18, screen.width() - 40, 8), 4, 4);
    c.solid(theme().progressBar);
    // The same rectangle as the track with its width cut to 40 percent: 112 of 280.
    c.painter.drawRoundedRect(QRectF(screen.left() + 20, screen.bottom() - 18, (screen.width() - 40) * 0.4, 8), 4, 4);
    tutorialTick(c, QPointF(555, 150), 30);
    return c.image;
}

// Page 4: the same picture before (with a colour cast) and after the calibration.
QImage drawTutorialCalibrationResult() {
    TutorialCanvas c;
    const QRectF screen = tutorialMonitor(c, QRectF(100, 30, 440, 260));
    const QRectF before(screen.left(), screen.top(), screen.width() / 2, screen.height());
    // Both halves have the same size, so the landscape is drawn alike in each and only the tint
    // tells them apart.
    const QRectF after(screen.center().x(), screen.top(), screen.width() / 2, screen.height());
    drawLandscape(c.painter, before);
    drawLandscape(c.painter, after);
    // Must follow the landscape it tints. An alpha of 90 out of 255 lets about two thirds of the
    // picture show through.
    c.painter.fillRect(before, QColor(255, 170, 40, 90));  // the colour cast before
    c.outline(theme().primaryText, 3);
    c.painter.drawLine(QPointF(screen.center().x(), screen.top()), QPointF(screen.center().x(), screen.bottom()));
    // The divider's handle, with arrows both ways.
    c.painter.setPen(QPen(theme().primaryText, 2));
    c.painter.setBrush(theme().accent);
    c.painter.drawEllipse(screen.center(), 16, 16);
    c.outline(theme().primaryText, 2.5);
    const QPointF mid = screen.center();
    c.painter.drawPolyline(QPolygonF({mid + QPointF(-4, -6), mid + QPointF(-10, 0), mid + QPointF(-4, 6)}));
    c.painter.drawPolyline(QPolygonF({mid + QPointF(4, -6), mid + QPointF(10, 0), mid + QPointF(4, 6)}));
    return c.image;
}

// Page 5: the pointer on the Validation tab.
QImage drawTutorialValidation() {
    TutorialCanvas c;
    const QRectF content = tutorialWindow(c, QRectF(40, 24, 560, 312), kTutorialValidationTab);
    // A result graph in the content, a measured curve over the target's.
    const QRectF plot(content.left() + 20, content.top() + 20, content.width() - 40, content.height() - 40);
    c.painter.setPen(QPen(theme().faceBorder, 1));
    c.painter.setBrush(theme().panelBackground);
    c.painter.drawRect(plot);
    QPainterPath curve(plot.bottomLeft());
    // The first control point lies on the base line, so the curve leaves the corner flat and
    // climbs towards the top right.
    curve.cubicTo(QPointF(plot.left() + plot.width() * 0.5, plot.bottom()), QPointF(plot.right() - 40, plot.top() + 60),
                  plot.topRight());
    c.outline(theme().graphTargetCurve, 3);
    c.painter.drawPath(curve);
    const double tabHeight = (312.0 - 44) / 7;
    // Repeats the layout of tutorialWindow by hand: frame corner (40, 24), 32 down to the tabs,
    // then the middle of the chosen row, about (130, 228). A change to the frame or to the tab
    // sizes there must be made here and in tabHeight too, or the pointer misses its tab.
    tutorialPointer(c, QPointF(40 + 90, 24 + 32 + kTutorialValidationTab * tabHeight + tabHeight / 2));
    return c.image;
}

// Page 6: the validation result: bars of the grey patches, the gamma curve and a tick.
QImage drawTutorialValidationResult() {
    TutorialCanvas c;
    const QRectF content = tutorialWindow(c, QRectF(40, 24, 560, 312), kTutorialValidationTab);
    const QRectF bars(content.left() + 16, content.top() + 20, content.width() * 0.55, content.height() - 50);
    c.outline(theme().faceBorder, 1.5);
    c.painter.drawLine(bars.bottomLeft(), bars.bottomRight());
    c.painter.drawLine(bars.bottomLeft(), bars.topLeft());
    // Shares of the chart's height, not measured values: 0.8 on a chart 218 high gives a bar of
    // 174.4. It is the only one above 0.7 and so the only one in the accent colour.
    constexpr std::array<double, 9> kDeltas{0.35, 0.5, 0.3, 0.6, 0.45, 0.8, 0.4, 0.55, 0.3};
    const double step = bars.width() / static_cast<double>(kDeltas.size());
    for (std::size_t i = 0; i < kDeltas.size(); ++i) {
        const double height = bars.height() * kDeltas[i];
        c.solid(kDeltas[i] > 0.7 ? theme().accent : QColor(128, 128, 128));
        // Rectangles grow downwards, so a bar starts at its height above the base line. Taking 4
        // off each side of the step leaves 8 between neighbours.
        c.painter.drawRect(QRectF(bars.left() + step * static_cast<double>(i) + 4, bars.bottom() - height, step - 8, height));
    }
    // Fills what the bars leave: 20 between the two charts and 16 at the right, together the 36
    // taken off the width.
    const QRectF gamma(bars.right() + 20, content.top() + 20, content.right() - bars.right() - 36, bars.height() * 0.6);
    c.painter.setPen(QPen(theme().faceBorder, 1));
    c.painter.setBrush(theme().panelBackground);
    c.painter.drawRect(gamma);
    QPainterPath curve(gamma.bottomLeft());
    curve.quadTo(QPointF(gamma.right() - gamma.width() * 0.2, gamma.bottom()), gamma.topRight());
    c.outline(theme().graphMeasuredCurve, 2.5);
    c.painter.drawPath(curve);
    tutorialTick(c, QPointF(gamma.center().x(), gamma.bottom() + 50), 26);
    return c.image;
}

// The progress strip: six numbered steps on a line, those before `current`
// done, `current` (1 to 6) ringed, those after it waiting.
QImage drawTutorialFlow(int current) {
    QImage image = makeCanvas(kTutorialFlowSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double spacing = kTutorialFlowSize.width() / static_cast<double>(kTutorialSteps);
    const double y = kTutorialFlowSize.height() / 2.0;
    const double radius = 13;
    // Steps count from 1, and each centre lies in the middle of its share: with a spacing of 80,
    // step 1 is at 40 and step 6 at 440.
    const auto centreOf = [&](int step) { return QPointF(spacing * (step - 0.5), y); };
    for (int step = 1; step < kTutorialSteps; ++step) {
        painter.setPen(QPen(step < current ? theme().accent : theme().faceBorder, 3));
        painter.drawLine(centreOf(step) + QPointF(radius, 0), centreOf(step + 1) - QPointF(radius, 0));
    }
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    for (int step = 1; step <= kTutorialSteps; ++step) {
        const QPointF centre = centreOf(step);
        const bool reached = step <= current;
        // The current step is filled like the finished ones; only its ring, in the text colour,
        // sets it apart.
        painter.setPen(QPen(step == current ? theme().primaryText : reached ? theme().accent : theme().faceBorder, 2));
        painter.setBrush(reached ? theme().accent : theme().faceNormal);
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(reached ? theme().primaryText : theme().secondaryText);
        painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                         QString::number(step));
    }
    return image;
}

}  // namespace

void addTutorialImages(ImageRecipes& recipes) {
    // In page order, since the loop takes entry page - 1 for page number `page`.
    const std::array<ImagePainter, kTutorialSteps> pages{drawTutorialPreparation, drawTutorialTargetSetting,
                                                         drawTutorialCalibration, drawTutorialCalibrationResult,
                                                         drawTutorialValidation, drawTutorialValidationResult};
    for (int page = 1; page <= kTutorialSteps; ++page) {
        // Pads the number to two digits with zeros, as in "img_tutorial_01.png"; the strips' names
        // are not padded.
        recipes.insert(QStringLiteral("img_tutorial_%1.png").arg(page, 2, 10, QLatin1Char('0')),
                       pages[static_cast<std::size_t>(page - 1)]);
        // The strip's number counts down: page 1 shows "tutorial_flow_img_6.png".
        const int strip = kTutorialSteps + 1 - page;
        // Captures the page, not the strip number: "tutorial_flow_img_1.png" shows step 6 as the
        // current one.
        recipes.insert(QStringLiteral("tutorial_flow_img_%1.png").arg(strip), [page] { return drawTutorialFlow(page); });
    }
}

}  // namespace app::widgets::images
