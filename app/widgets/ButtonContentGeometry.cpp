/*
 * Computes title, icon and box rectangles for the buttons from sizes alone, without touching a
 * widget or painter. Each function centres a part by halving the space left over and then drops
 * the fraction, so parts start on whole coordinates; only the check button's box keeps fractions.
 * Callers measure the text first and pass its size in.
 */
#include "widgets/ButtonContentGeometry.h"

#include <cmath>

namespace app::widgets {
namespace {

double truncated(double value) {
    return std::trunc(value);
}

}  // namespace

PushButtonContent pushButtonContent(const QSizeF& bounds, const QSizeF& title, const QSizeF& icon, double offsetY,
                                    bool isTabLayout) {
    const double width = bounds.width();
    const double height = bounds.height();
    // A size counts as empty when either its width or its height is zero or less.
    const bool hasTitle = !title.isEmpty();
    const bool hasIcon = !icon.isEmpty();
    // With height 40, title height 17 and offset 2 this is 9.5, cut to 9. A positive offset moves
    // the content up, and the icon below uses the same offset.
    const double titleY = truncated((height - title.height()) / 2 - offsetY);
    PushButtonContent content;
    if (isTabLayout) {
        if (hasTitle) content.title = QRectF(10, titleY, width - 10, height - 10);
        return content;
    }
    if (hasIcon) {
        // Icon and title are centred as one block: width 100, title 40 and icon 16 leave 44, so
        // the icon starts at 22 and the title at 38.
        const double iconX = hasTitle ? truncated((width - title.width() - icon.width()) / 2)
                                      : truncated((width - icon.width()) / 2);
        content.icon = QRectF(iconX, truncated((height - icon.height()) / 2 - offsetY), icon.width(), icon.height());
        // Only the top left corner places the text. The rectangle keeps the button's full width
        // and height and so reaches past its edges; centring text inside it would shift the title.
        if (hasTitle) content.title = QRectF(truncated(iconX + icon.width()), titleY, width, height);
        return content;
    }
    if (hasTitle) content.title = QRectF(truncated((width - title.width()) / 2), titleY, width, height);
    return content;
}

QRectF tabButtonTitleRect(const QSizeF& bounds, const QSizeF& title, double offsetY, double cornerRadius) {
    const double width = bounds.width();
    const double height = bounds.height();
    const double y = truncated(height / 2 - title.height() / 2 - offsetY);
    if (cornerRadius > 0) return QRectF(truncated(width / 2 - title.width() / 2), y, width, height - 10);
    return QRectF(10, y, width - 10, height - 10);
}

QRectF imageButtonTitleRect(const QSizeF& bounds, double titleWidth, double cornerRadius) {
    const double x = cornerRadius > 0 ? truncated(bounds.width() / 2 - titleWidth / 2) : 10;
    return QRectF(x, 7, bounds.width() - 10, bounds.height() - 10);
}

QRectF checkButtonBoxRect(const QSizeF& bounds) {
    // A height of 20 gives a 14 by 14 box at (3, 3).
    const double height = bounds.height();
    return QRectF(0.15 * height, 0.15 * height, 0.7 * height, 0.7 * height);
}

QRectF checkButtonTitleRect(const QSizeF& bounds, double titleHeight) {
    const double height = bounds.height();
    // For height 20 and title height 13, top is 3.5 cut to 3, and the title gets x = 25 and height
    // 14, leaving equal margins above and below.
    const double top = truncated(height / 2 - titleHeight / 2);
    return QRectF(truncated(1.25 * height), top, bounds.width() - height, height - 2 * top);
}

}  // namespace app::widgets
