#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace app::widgets::images {

// A fully transparent image to draw on.
QImage makeCanvas(QSize size);

// A small sunlit landscape filling `area`: sky, sun and green hills.
void drawLandscape(QPainter& painter, const QRectF& area);

// The colours of a face in one state, by its suffix letter: 'n' normal,
// 'f' hover, 's' selected, 'p' pressed, 'd' disabled.
struct FaceColors {
    QColor fill;
    QColor border;
    QColor glyph;
};
FaceColors faceColorsFor(char state);

// The five state letters of face images, in suffix order.
inline constexpr char kFaceStates[] = {'n', 'f', 's', 'p', 'd'};

}  // namespace app::widgets::images
