/*
 * Registers the images "num_0" to "num_9" and draws each as a seven-segment figure. A digit
 * indexes a table of segment bit masks, and drawDigit fills one small bar for each bit set, on a
 * transparent canvas.
 */
#include <array>

#include <QPainter>

#include "widgets/Theme.h"
#include "widgets/images/ImageCanvas.h"
#include "widgets/images/ImageRecipes.h"

namespace app::widgets::images {
namespace {

// Seven-segment digits, 6 by 10 pixels. Segments a-g: top, top right,
// bottom right, bottom, bottom left, top left, middle.
enum Segment : unsigned { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

// Indexed by the digit itself, so the order of the rows matters.
constexpr std::array<unsigned, 10> kDigitSegments{
    A | B | C | D | E | F,      // 0
    B | C,                      // 1
    A | B | G | E | D,          // 2
    A | B | G | C | D,          // 3
    F | G | B | C,              // 4
    A | F | G | C | D,          // 5
    A | F | G | E | C | D,      // 6
    A | B | C,                  // 7
    A | B | C | D | E | F | G,  // 8
    A | B | C | D | F | G,      // 9
};

QImage drawDigit(int digit) {
    QImage image = makeCanvas(QSize(6, 10));
    QPainter painter(&image);
    const QColor ink = theme().primaryText;
    // The index is unchecked, so digit must be 0 to 9. Digit 1 gives B | C = 6, which fills just
    // the two right-hand bars.
    const unsigned segments = kDigitSegments[static_cast<std::size_t>(digit)];
    const auto fill = [&](unsigned segment, QRect area) {
        if (segments & segment) painter.fillRect(area, ink);
    };
    fill(A, QRect(1, 0, 4, 1));
    fill(B, QRect(5, 1, 1, 4));
    fill(C, QRect(5, 5, 1, 4));
    fill(D, QRect(1, 9, 4, 1));
    fill(E, QRect(0, 5, 1, 4));
    fill(F, QRect(0, 1, 1, 4));
    fill(G, QRect(1, 4, 4, 1));
    return image;
}

}  // namespace

void addDigitImages(ImageRecipes& recipes) {
    for (int digit = 0; digit <= 9; ++digit) {
        // The digit is captured by value because the recipe runs after the loop variable has gone.
        recipes.insert(QStringLiteral("num_%1").arg(digit), [digit] { return drawDigit(digit); });
    }
}

}  // namespace app::widgets::images
