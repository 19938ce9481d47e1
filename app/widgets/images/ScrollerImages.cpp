/*
 * Draws a scroller's knob in pieces, for both directions and three states, and registers each
 * piece under its own name. Every horizontal piece is made from the vertical one, so a shape is
 * changed in one place. Two tables pair the pieces with their names and list the state letters,
 * and the loops at the end turn them into 24 recipes. The accent colour of state 'p' is read from
 * the theme when a recipe runs.
 */
#include <array>

#include <QPainter>

#include "widgets/Theme.h"
#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// The knob is 8 pixels thick. Along the scroller: caps of 4 (the rounded
// ends), a middle of 8 that the scroller stretches, and a grip of 6 with two lines.
constexpr int kThickness = 8;
constexpr int kCapLength = 4;
constexpr int kMiddleLength = 8;
constexpr int kGripLength = 6;

enum class Piece { StartCap, Middle, Grip, EndCap };

// Any letter but 'f' and 'p', so also 'n', gets the default grey.
QColor knobColour(char state) {
    switch (state) {
    case 'f': return QColor(150, 150, 158);
    case 'p': return theme().accent;
    default: return QColor(110, 110, 116);
    }
}

// Drawn for the vertical scroller; the horizontal pieces are the same turned on their side.
QImage drawVerticalPiece(Piece piece, char state) {
    const int length = piece == Piece::Middle ? kMiddleLength : piece == Piece::Grip ? kGripLength : kCapLength;
    QImage image = makeCanvas(QSize(kThickness, length));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(knobColour(state));
    switch (piece) {
    case Piece::StartCap:
        // A full 8 by 8 circle on a canvas 4 high: the lower half falls outside. The end cap moves
        // the circle up by 4 to keep the other half.
        painter.drawEllipse(QRectF(0, 0, kThickness, 2 * kCapLength));
        break;
    case Piece::EndCap:
        painter.drawEllipse(QRectF(0, -kCapLength, kThickness, 2 * kCapLength));
        break;
    case Piece::Middle:
        painter.drawRect(image.rect());
        break;
    case Piece::Grip:
        painter.drawRect(image.rect());
        painter.setBrush(knobColour(state).darker(150));
        painter.drawRect(QRectF(2, 1, kThickness - 4, 1));
        painter.drawRect(QRectF(2, 4, kThickness - 4, 1));
        break;
    }
    return image;
}

QImage drawHorizontalPiece(Piece piece, char state) {
    // Swaps x and y, so the 8 by 4 top cap becomes a 4 by 8 left cap; a clockwise quarter turn
    // would make it the right one.
    return drawVerticalPiece(piece, state).transformed(QTransform(0, 1, 1, 0, 0, 0));
}

struct PieceNames {
    Piece piece;
    const char* vertical;
    const char* horizontal;
};

constexpr std::array<PieceNames, 4> kPieces{{
    {Piece::StartCap, "Scroll_top", "Scroll_l_left"},
    {Piece::Middle, "Scroll_mid", "Scroll_l_mid"},
    {Piece::Grip, "Scroll_line", "Scroll_l_line"},
    {Piece::EndCap, "Scroll_bot", "Scroll_l_right"},
}};

constexpr std::array<char, 3> kKnobStates{'n', 'f', 'p'};

}  // namespace

void addScrollerImages(ImageRecipes& recipes) {
    for (const PieceNames& names : kPieces) {
        for (const char state : kKnobStates) {
            const QString suffix = QStringLiteral("_%1.png").arg(QLatin1Char(state));
            const Piece piece = names.piece;
            recipes.insert(QLatin1String(names.vertical) + suffix, [piece, state] { return drawVerticalPiece(piece, state); });
            recipes.insert(QLatin1String(names.horizontal) + suffix,
                           [piece, state] { return drawHorizontalPiece(piece, state); });
        }
    }
}

}  // namespace app::widgets::images
