/*
 * Draws a tab button: the flags choose the look, the fill is painted, and the title, sized to the
 * button's width, goes on top. The corner radius takes part in both the look and the title's
 * place, so changing it alters more than the outline.
 */
#include "widgets/KestCustomTabButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "widgets/ActionNotifications.h"
#include "widgets/ButtonContentGeometry.h"
#include "widgets/FontFitting.h"
#include "widgets/FontProvider.h"

namespace app::widgets {

KestCustomTabButton::KestCustomTabButton(QWidget* parent)
    : ColorFillButton(parent, HoverTracker::OnLeave::ClearHoverOnly) {
    setKeepsPressedUntilAction(true);
}

double KestCustomTabButton::titleSize() const {
    // The width is measured at one size, and the final size is derived from it and the button's
    // width without measuring again.
    const double widthAt18 = QFontMetricsF(fontNamed(kTitleFace, kTitleMeasureSize)).horizontalAdvance(text());
    return tabButtonTitleSize(width(), widthAt18);
}

std::string_view KestCustomTabButton::actionNotificationName() const {
    return notification::kCustomTabButtonAction;
}

WidgetLook KestCustomTabButton::currentLook() const {
    return tabButtonLook(lookFlags(), cornerRadius());
}

void KestCustomTabButton::paintButton(QPainter& painter, WidgetLook look) {
    paintFill(painter, look);
    // The fill is already painted here, so a tab without a title still shows its colour.
    if (text().isEmpty()) return;
    const QFont font = titleFont(titleSize());
    const QFontMetricsF metrics(font);
    const QSizeF title(metrics.horizontalAdvance(text()), metrics.height());
    painter.setFont(font);
    painter.setPen(titleColor(look));
    painter.drawText(tabButtonTitleRect(QSizeF(size()), title, verticalOffset(), cornerRadius()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

}  // namespace app::widgets
