#include <array>

#include <QPainter>
#include <QPainterPath>

#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

enum class Glyph { None, Close, Minimize, Previous, Next, Tick, Box, Frame };

struct FaceFamily {
    const char* baseName;
    QSize size;
    Glyph glyph;
};

constexpr std::array<FaceFamily, 8> kFaceFamilies{{
    {"btn_face", QSize(120, 30), Glyph::None},
    {"btn_close", QSize(24, 24), Glyph::Close},
    {"btn_minimize", QSize(24, 24), Glyph::Minimize},
    {"btn_previous", QSize(32, 32), Glyph::Previous},
    {"btn_next", QSize(32, 32), Glyph::Next},
    {"btn_check_on", QSize(20, 20), Glyph::Tick},
    {"btn_check_off", QSize(20, 20), Glyph::Box},
    {"txt_field", QSize(120, 30), Glyph::Frame},
}};

void drawGlyph(QPainter& painter, Glyph glyph, const QRectF& area, const QColor& colour) {
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = area.adjusted(area.width() * 0.3, area.height() * 0.3, -area.width() * 0.3,
                                       -area.height() * 0.3);
    QPainterPath path;
    switch (glyph) {
    case Glyph::Close:
        path.moveTo(inner.topLeft());
        path.lineTo(inner.bottomRight());
        path.moveTo(inner.topRight());
        path.lineTo(inner.bottomLeft());
        break;
    case Glyph::Minimize:
        path.moveTo(inner.left(), inner.center().y());
        path.lineTo(inner.right(), inner.center().y());
        break;
    case Glyph::Previous:
        path.moveTo(inner.center().x() + inner.width() / 4, inner.top());
        path.lineTo(inner.center().x() - inner.width() / 4, inner.center().y());
        path.lineTo(inner.center().x() + inner.width() / 4, inner.bottom());
        break;
    case Glyph::Next:
        path.moveTo(inner.center().x() - inner.width() / 4, inner.top());
        path.lineTo(inner.center().x() + inner.width() / 4, inner.center().y());
        path.lineTo(inner.center().x() - inner.width() / 4, inner.bottom());
        break;
    case Glyph::Tick:
        path.moveTo(inner.left(), inner.center().y());
        path.lineTo(inner.center().x() - inner.width() / 8, inner.bottom());
        path.lineTo(inner.right(), inner.top());
        break;
    case Glyph::None:
    case Glyph::Box:
    case Glyph::Frame:
        return;
    }
    painter.drawPath(path);
}

QImage drawFace(const FaceFamily& family, char state) {
    QImage image = makeCanvas(family.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const FaceColors colours = faceColorsFor(state);
    const QRectF area(0.5, 0.5, family.size.width() - 1.0, family.size.height() - 1.0);
    painter.setPen(QPen(colours.border, 1));
    // A text field's face lies under its text, so only the frame is drawn.
    painter.setBrush(family.glyph == Glyph::Frame ? QBrush(Qt::NoBrush) : QBrush(colours.fill));
    const bool isRound = family.glyph == Glyph::Close || family.glyph == Glyph::Minimize;
    if (isRound) painter.drawEllipse(area);
    else painter.drawRoundedRect(area, 4, 4);
    drawGlyph(painter, family.glyph, area, colours.glyph);
    return image;
}

}  // namespace

void addFaceImages(ImageRecipes& recipes) {
    for (const FaceFamily& family : kFaceFamilies) {
        for (const char state : kFaceStates) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(family.baseName)).arg(QLatin1Char(state));
            recipes.insert(name, [family, state] { return drawFace(family, state); });
        }
    }
}

}  // namespace app::widgets::images
