/*
 * Chooses images, colours and sizes for a pop-up button and its menu rows from the arguments and
 * the theme, keeping no state and drawing nothing.
 */
#include "widgets/PopUpLooks.h"

#include <cmath>

#include <QFontMetricsF>

#include "widgets/Theme.h"

namespace app::widgets {

PopUpFace popUpFace(const LookFlags& flags) {
    if (!flags.isEnabled) return {QStringLiteral("btn_dropdown_down_d"), TitleColour::LightGrey};
    if (flags.isTracking && flags.isPointerInView) {
        if (flags.isPressed) return {QStringLiteral("btn_dropdown_up_s"), TitleColour::Text};
        return {QStringLiteral("btn_dropdown_down_f"), TitleColour::FocusText};
    }
    if (flags.isPressed) return {QStringLiteral("btn_dropdown_up_n"), TitleColour::Text};
    return {QStringLiteral("btn_dropdown_down_n"), TitleColour::Text};
}

QRectF popUpTitleRect(QSizeF size, const QString& title) {
    // The titles must match exactly. On a face 200 wide these two get a width of 155, other titles
    // 170.
    const bool isHdrPqTitle =
        title == QStringLiteral("(HDR) BT.2100 PQ") || title == QStringLiteral("(HDR) P3-D65 PQ");
    return QRectF(10, 2, size.width() - (isHdrPqTitle ? 45 : 30), size.height() - 2);
}

unsigned maxWidthFromTitles(const QStringList& titles, const QFontMetricsF& metrics) {
    unsigned widest = 0;
    for (const QString& title : titles) {
        const double width = metrics.horizontalAdvance(title);
        // Each width is compared with an already truncated maximum: 80.6 and then 80.9 both store
        // 80, and the result is 140. An empty list gives 60.
        if (width > widest) widest = static_cast<unsigned>(std::trunc(width));
    }
    return widest + 60;
}

MenuRowLook menuRowLook(bool isItemEnabled, bool isHighlighted, bool isPressed) {
    // An enabled row without highlight looks the same as a disabled one: no fill and a light grey
    // title.
    if (!isItemEnabled || !isHighlighted) return {QColor(), TitleColour::LightGrey};
    if (isPressed) return {theme().menuRowHighlightedPressed, TitleColour::Text};
    return {theme().menuRowHighlighted, TitleColour::FocusText};
}

}  // namespace app::widgets
