/*
 * Paints the run screens' instruction pictures with QPainter instead of loading image files.
 * runPicture picks the drawing by exact name; all but the spinner go through monitorPicture, which
 * paints the monitor on a transparent canvas and then hands its painter to a small function that
 * adds the instrument. Nothing is cached here, so each call paints a new image.
 */
#include "screens/run/RunPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/ImageStore.h"

namespace app::run {
namespace {

// The drawing code uses absolute pixels on this canvas, with the monitor's screen centred on (160,
// 90). Changing the size alone would crop or shift the pictures, not scale them.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
const QColor kOutline(215, 221, 222);
const QColor kFailure(220, 60, 60);
const QColor kInstrument(90, 160, 220);

// A monitor outline with the instrument drawn by `instrument` over it.
template <class Draw>
QImage monitorPicture(QColor outline, Draw instrument) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is painted over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 4));
    painter.drawRoundedRect(QRectF(40, 20, 240, 140), 8, 8);
    painter.drawLine(QPointF(160, 160), QPointF(160, 185));
    painter.drawLine(QPointF(120, 185), QPointF(200, 185));
    // Runs last so that the instrument covers the outline. The painter arrives with the outline's
    // pen still set, so each drawing function sets its own.
    instrument(painter);
    return image;
}

void sensorOnScreen(QPainter& painter, QColor colour) {
    painter.setPen(QPen(colour, 3));
    painter.setBrush(colour.darker(150));
    painter.drawEllipse(QPointF(160, 90), 28, 28);
    // The cable starts at the top of the circle, 90 - 28 = 62, and ends at y 5, above the
    // monitor's top edge at 20.
    painter.drawLine(QPointF(160, 62), QPointF(160, 5));
}

void rotaryDisk(QPainter& painter, bool measuring) {
    painter.setPen(QPen(kInstrument, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(160, 90), 40, 40);
    // The mark is drawn pointing up and then turned clockwise: it stays up when measuring and
    // points right otherwise.
    const double angle = measuring ? 0.0 : 90.0;
    painter.save();
    // The origin moves to the disk's centre before the rotation; in the other order the disk's
    // centre itself would swing around the image corner.
    painter.translate(160, 90);
    painter.rotate(angle);
    painter.drawLine(QPointF(0, 0), QPointF(0, -36));
    painter.restore();
}

}  // namespace

QImage runPicture(const QString& name) {
    if (name == QLatin1String("Calibration_bg.png")) {
        return monitorPicture(kOutline, [](QPainter& p) { sensorOnScreen(p, kInstrument); });
    }
    if (name == QLatin1String("Calibration_bg_fail.png")) {
        return monitorPicture(kFailure, [](QPainter& p) { sensorOnScreen(p, kFailure); });
    }
    if (name == QLatin1String("ColurMunkiInitialize.png")) {
        return monitorPicture(kOutline, [](QPainter& p) { rotaryDisk(p, false); });
    }
    if (name == QLatin1String("ColourMunkiProperPosition.png")) {
        return monitorPicture(kOutline, [](QPainter& p) { rotaryDisk(p, true); });
    }
    if (name == QLatin1String("i1Display3.png")) {
        return monitorPicture(kOutline, [](QPainter& p) {
            sensorOnScreen(p, kInstrument);
            p.setPen(QPen(kOutline, 3));
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock, so this runs from 30 to 150 degrees over the top. Its radius of 36 clears
            // the sensor's 28.
            p.drawArc(QRectF(124, 54, 72, 72), 30 * 16, 120 * 16);  // the diffuser swung away
        });
    }
    if (name == QLatin1String("1Calibration_pro2_bg.png")) {
        return monitorPicture(kOutline, [](QPainter& p) {
            p.setPen(QPen(kInstrument, 3));
            p.setBrush(kInstrument.darker(150));
            p.drawRoundedRect(QRectF(130, 60, 60, 60), 10, 10);
            p.drawLine(QPointF(190, 90), QPointF(240, 90));  // the slider
        });
    }
    if (name == QLatin1String("Calibration_img_2.png")) {
        return monitorPicture(kOutline, [](QPainter& p) {
            // The initialised spectrophotometer laid flat on the screen, its cable up over the top.
            p.setPen(QPen(kInstrument, 3));
            p.setBrush(kInstrument.darker(150));
            p.drawRoundedRect(QRectF(125, 68, 70, 44), 12, 12);
            p.setBrush(kOutline);
            p.drawEllipse(QPointF(160, 90), 8, 8);  // the aperture
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(160, 68), QPointF(160, 5));
        });
    }
    if (name == QLatin1String("1Calibration_pell_bg.png") || name == QLatin1String("1Calibration_pell_bg2")) {
        // The suffix alone decides the place: y 22 is just below the screen's top edge at 20,
        // while 140 plus the height of 18 ends just above the bottom edge at 160.
        const bool top = name.endsWith(QLatin1String("bg2"));
        return monitorPicture(kOutline, [top](QPainter& p) {
            p.setPen(QPen(kInstrument, 3));
            p.setBrush(kInstrument.darker(150));
            p.drawRect(QRectF(145, top ? 22 : 140, 30, 18));  // the built-in sensor
        });
    }
    if (name == QLatin1String("cancel_spinner")) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap));
        // Spans 270 degrees; the open quarter is what makes a rotation visible.
        painter.drawArc(QRectF(8, 8, 48, 48), 0, 270 * 16);
        return image;
    }
    widgets::ImageStore::shared().reportMissing(name);
    return {};
}

}  // namespace app::run
