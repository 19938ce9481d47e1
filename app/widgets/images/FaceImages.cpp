/*
 * Registers the button, check box and text field faces by crossing a table of families with the
 * five state letters, giving names such as "btn_close_n". Each recipe carries its own copy of a
 * family and a state. When run, drawFace paints the outline in the state's colours and then has
 * drawGlyph stroke the symbol on top.
 */
#include <array>

#include <QPainter>
#include <QPainterPath>

#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// Box and Frame stroke no symbol: for Box the filled face is the whole picture, while Frame also
// makes drawFace leave out the fill.
enum class Glyph { None, Close, Minimize, Previous, Next, Tick, Box, Frame };

enum class Outline { Rounded, Round };

// What all five states of a face have in common; the state changes only the colours.
struct FaceFamily {
    const char* baseName;
    QSize size;
    Glyph glyph;
    Outline outline;
    double stroke;  // the glyph's line width
};

// One row yields five images. The array size is written out, so a new row needs the count raised
// too.
constexpr std::array<FaceFamily, 12> kFaceFamilies{{
    {"btn_face", QSize(120, 30), Glyph::None, Outline::Rounded, 1.5},
    {"btn_close", QSize(24, 24), Glyph::Close, Outline::Round, 1.5},
    {"btn_minimize", QSize(24, 24), Glyph::Minimize, Outline::Round, 1.5},
    {"close", QSize(22, 22), Glyph::Close, Outline::Round, 1.5},
    {"minimize", QSize(22, 22), Glyph::Minimize, Outline::Round, 1.5},
    {"btn_previous", QSize(32, 32), Glyph::Previous, Outline::Rounded, 1.5},
    {"btn_next", QSize(32, 32), Glyph::Next, Outline::Rounded, 1.5},
    {"tutorial_left_arrow", QSize(48, 48), Glyph::Previous, Outline::Round, 3.0},
    {"tutorial_right_arrow", QSize(48, 48), Glyph::Next, Outline::Round, 3.0},
    {"btn_check_on", QSize(20, 20), Glyph::Tick, Outline::Rounded, 1.5},
    {"btn_check_off", QSize(20, 20), Glyph::Box, Outline::Rounded, 1.5},
    {"txt_field", QSize(120, 30), Glyph::Frame, Outline::Rounded, 1.5},
}};

void drawGlyph(QPainter& painter, Glyph glyph, double stroke, const QRectF& area, const QColor& colour) {
    painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Keeps the middle 40 percent of each side: a 24-pixel face has an area 23 wide, is inset by
    // 6.9 and leaves 9.2 for the symbol.
    const QRectF inner = area.adjusted(area.width() * 0.3, area.height() * 0.3, -area.width() * 0.3,
                                       -area.height() * 0.3);
    QPainterPath path;
    switch (glyph) {
    case Glyph::Close:
        path.moveTo(inner.topLeft());
        path.lineTo(inner.bottomRight());
        // A second moveTo starts a separate stroke, so the two diagonals are not joined along the
        // right side.
        path.moveTo(inner.topRight());
        path.lineTo(inner.bottomLeft());
        break;
    case Glyph::Minimize:
        path.moveTo(inner.left(), inner.center().y());
        path.lineTo(inner.right(), inner.center().y());
        break;
    case Glyph::Previous:
        // The arrow is half as wide as it is tall: a 32-pixel face gives an inner side of 12.4, so
        // the arrow spans 6.2 by 12.4.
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
        // The low corner sits slightly left of centre, which makes the left arm short and the
        // right arm long.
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
    // Inset by half the pen's width, so the 1-pixel border stays wholly inside the canvas.
    const QRectF area(0.5, 0.5, family.size.width() - 1.0, family.size.height() - 1.0);
    painter.setPen(QPen(colours.border, 1));
    // A text field's face lies under its text, so only the frame is drawn.
    painter.setBrush(family.glyph == Glyph::Frame ? QBrush(Qt::NoBrush) : QBrush(colours.fill));
    // An ellipse in this area is a circle only for square sizes, which all the Round families
    // have.
    if (family.outline == Outline::Round) painter.drawEllipse(area);
    else painter.drawRoundedRect(area, 4, 4);
    drawGlyph(painter, family.glyph, family.stroke, area, colours.glyph);
    return image;
}

}  // namespace

void addFaceImages(ImageRecipes& recipes) {
    for (const FaceFamily& family : kFaceFamilies) {
        for (const char state : kFaceStates) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(family.baseName)).arg(QLatin1Char(state));
            // Both values are captured by copy, as the recipe outlives the loop. Nothing is drawn
            // until it is called.
            recipes.insert(name, [family, state] { return drawFace(family, state); });
        }
    }
}

}  // namespace app::widgets::images
