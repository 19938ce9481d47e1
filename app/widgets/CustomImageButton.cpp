/*
 * Draws a button from one image per look, with an optional title on top. The flags give a look,
 * the look gives an image name, and the image store supplies the pixmap at paint time, so only
 * names are kept here. Mouse presses go through the base class, with a flag that marks the second
 * press of a double click.
 */
#include "widgets/CustomImageButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "widgets/ActionNotifications.h"
#include "widgets/ButtonContentGeometry.h"
#include "widgets/ButtonLooks.h"
#include "widgets/ImageStore.h"
#include "widgets/Theme.h"

namespace app::widgets {

CustomImageButton::CustomImageButton(QWidget* parent) : PaintedButton(parent, HoverTracker::OnLeave::ClearHoverOnly) {
    setKeepsPressedUntilAction(true);
}

// Overwrites all four stored names, so a face that differs from the family has to be stored after
// this call.
void CustomImageButton::setFaceFamily(const QString& baseName) {
    m_normalImage = faceImageName(baseName, WidgetLook::Normal);
    m_focusImage = faceImageName(baseName, WidgetLook::Hover);
    m_selectedImage = faceImageName(baseName, WidgetLook::Selected);
    m_disableImage = faceImageName(baseName, WidgetLook::Disabled);
    update();
}

void CustomImageButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void CustomImageButton::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void CustomImageButton::store(QString& member, const QString& name) {
    member = name;
    update();
}

QString CustomImageButton::currentFaceName() const {
    switch (currentLook()) {
    case WidgetLook::Hover: return m_focusImage;
    // imageButtonLook() reports a press as Selected; this case gives Pressed the same face.
    case WidgetLook::Pressed:
    case WidgetLook::Selected: return m_selectedImage;
    case WidgetLook::Disabled: return m_disableImage;
    case WidgetLook::Normal: break;
    }
    return m_normalImage;
}

std::string_view CustomImageButton::actionNotificationName() const {
    return notification::kCustomImageButtonAction;
}

WidgetLook CustomImageButton::currentLook() const {
    // Here m_mbIsSelected fills the persistent isSelected slot, so it selects the button without
    // hovering. The final false is showsSelectedOnHover, which imageButtonLook() does not read.
    return imageButtonLook({isEnabled(), hover().isHoverTracking(), hover().isPointerInView(), hover().isPressed(),
                            m_mbIsSelected, false});
}

void CustomImageButton::paintButton(QPainter& painter, WidgetLook look) {
    // The face comes from the current flags and not from the look argument, which only decides the
    // title colour below.
    const QString faceName = currentFaceName();
    if (!faceName.isEmpty()) {
        const QPixmap face = ImageStore::shared().pixmap(faceName);
        // The whole image is stretched to the button's bounds. If the pixmap is null, the title is
        // still drawn.
        if (!face.isNull()) painter.drawPixmap(QRectF(rect()), face, QRectF(face.rect()));
    }
    if (text().isEmpty()) return;
    // Measured in the font used for drawing, or the centring would be off. With width 120 and a
    // title of 50, the text starts at x = 35 for rounded corners and at 10 otherwise.
    const double titleWidth = QFontMetricsF(font()).horizontalAdvance(text());
    painter.setFont(font());
    painter.setPen(look == WidgetLook::Disabled ? theme().lightGreyTitle : m_textColor);
    painter.drawText(imageButtonTitleRect(QSizeF(size()), titleWidth, m_cornerRadius),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

void CustomImageButton::mousePressEvent(QMouseEvent* event) {
    pressAllowingDoubleClick(*event, m_allowsDoubleClick, false);
}

void CustomImageButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press is passed on as such, so m_allowsDoubleClick can decide whether it counts.
    pressAllowingDoubleClick(*event, m_allowsDoubleClick, true);
}

}  // namespace app::widgets
