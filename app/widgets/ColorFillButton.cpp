/*
 * Holds the colours, flags and title settings of a filled text button and turns a look into a fill
 * and a title colour. lookFlags() collects the widget, hover and selection state from which a look
 * is chosen; paintFill() and titleColor() then work from that look alone. Most setters request a
 * repaint, but those for double clicks and mbIsSelected only store their flag.
 */
#include "widgets/ColorFillButton.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "widgets/FontFitting.h"
#include "widgets/FontProvider.h"
#include "widgets/Localiser.h"
#include "widgets/Theme.h"

namespace app::widgets {

// The normal, selected and focus fills start as invalid colours and paint nothing until set; only
// the disabled fill has a default from the theme.
ColorFillButton::ColorFillButton(QWidget* parent, HoverTracker::OnLeave onLeave)
    : PaintedButton(parent, onLeave), m_disableColor(theme().defaultButtonDisabledFill) {
    setFont(fontNamed(kTitleFace, kTitleMeasureSize));
}

void ColorFillButton::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void ColorFillButton::setOffsetY(quint64 offset) {
    m_offsetY = offset;
    update();
}

void ColorFillButton::setXibLocKey(const QString& key) {
    m_xibLocKey = key;
    setText(localizedString(key));
    update();
}

void ColorFillButton::setSelected(bool selected) {
    m_isSelected = selected;
    update();
}

void ColorFillButton::setMbIsEnabled(bool enabled) {
    // The look follows isEnabled(), not this flag. Calling setEnabled() directly changes the look
    // but leaves the flag as it was.
    m_mbIsEnabled = enabled;
    setEnabled(enabled);
    update();
}

void ColorFillButton::store(QColor& member, const QColor& color) {
    member = color;
    update();
}

ButtonLookFlags ColorFillButton::lookFlags() const {
    // The values fill ButtonLookFlags by position and all are bool, so a swapped pair would still
    // compile. The order must match the struct.
    return {isEnabled(), hover().isHoverTracking(), hover().isPointerInView(), hover().isPressed(), m_isSelected,
            m_mbIsSelected};
}

QColor ColorFillButton::fillColor(WidgetLook look) const {
    switch (look) {
    case WidgetLook::Selected: return m_selectedColor;
    case WidgetLook::Hover: return m_focusColor;
    case WidgetLook::Disabled: return m_disableColor;
    // A press keeps the normal fill and shows only through the title, which takes the focus text
    // colour.
    case WidgetLook::Pressed:
    case WidgetLook::Normal: break;
    }
    return m_normalColor;
}

QColor ColorFillButton::titleColor(WidgetLook look) const {
    switch (look) {
    case WidgetLook::Hover:
    case WidgetLook::Pressed: return m_focusTextColor;
    case WidgetLook::Disabled: return theme().lightGreyTitle;
    case WidgetLook::Selected:
    case WidgetLook::Normal: break;
    }
    return m_textColor;
}

void ColorFillButton::paintFill(QPainter& painter, WidgetLook look) const {
    // With a radius of 0 no clip is set, and the fill covers the whole rectangle.
    if (m_cornerRadius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(corners);
    }
    // A colour the layout left unset fills nothing.
    const QColor fill = fillColor(look);
    if (fill.isValid()) painter.fillRect(rect(), fill);
}

QFont ColorFillButton::titleFont(double points) const {
    QFont sized = font();
    // A pixel size keeps the title independent of the screen's DPI and replaces the measuring size
    // set in the constructor.
    sized.setPixelSize(pixelSizeForPoints(points));
    return sized;
}

void ColorFillButton::mousePressEvent(QMouseEvent* event) {
    pressAllowingDoubleClick(*event, m_allowsDoubleClick, false);
}

// The second press of a double click shows the pressed look only when allowed.
void ColorFillButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press as this event and not as mousePressEvent(), so the two handlers
    // tell the presses apart by the last argument.
    pressAllowingDoubleClick(*event, m_allowsDoubleClick, true);
}

}  // namespace app::widgets
