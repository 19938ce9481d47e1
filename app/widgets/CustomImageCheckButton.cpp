#include "widgets/CustomImageCheckButton.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/ActionNotifications.h"
#include "widgets/ButtonContentGeometry.h"
#include "widgets/ButtonLooks.h"
#include "widgets/FontFitting.h"
#include "widgets/FontProvider.h"
#include "widgets/ImageStore.h"
#include "platform/Logger.h"

namespace app::widgets {
namespace {

int imageIndex(WidgetLook look) {
    switch (look) {
    case WidgetLook::Hover: return 1;
    case WidgetLook::Pressed:
    case WidgetLook::Selected: return 2;
    case WidgetLook::Disabled: return 3;
    case WidgetLook::Normal: break;
    }
    return 0;
}

}  // namespace

CustomImageCheckButton::CustomImageCheckButton(QWidget* parent)
    : PaintedButton(parent, HoverTracker::OnLeave::ClearHoverOnly) {
    setCheckable(true);
}

void CustomImageCheckButton::setBoxFamilies(const QString& checkedBaseName, const QString& uncheckedBaseName) {
    for (const WidgetLook look : {WidgetLook::Normal, WidgetLook::Hover, WidgetLook::Selected, WidgetLook::Disabled}) {
        m_onImages[imageIndex(look)] = faceImageName(checkedBaseName, look);
        m_offImages[imageIndex(look)] = faceImageName(uncheckedBaseName, look);
    }
    update();
}

void CustomImageCheckButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void CustomImageCheckButton::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void CustomImageCheckButton::setIsEnabled(bool enabled) {
    setEnabled(enabled);
    update();
}

void CustomImageCheckButton::setMbIsSelected(bool selected) {
    m_mbIsSelected = selected;
    update();
}

void CustomImageCheckButton::store(QString& member, const QString& name) {
    member = name;
    update();
}

double CustomImageCheckButton::titleSize() const {
    const double widthAt20 = QFontMetricsF(fontNamed(kTitleFace, kCheckTitleMeasureSize)).horizontalAdvance(text());
    return checkButtonTitleSize(width(), widthAt20);
}

QString CustomImageCheckButton::currentBoxName() const {
    const int index = imageIndex(currentLook());
    return isChecked() ? m_onImages[index] : m_offImages[index];
}

std::string_view CustomImageCheckButton::actionNotificationName() const {
    return notification::kCustomCheckImageButtonAction;
}

WidgetLook CustomImageCheckButton::currentLook() const {
    return checkButtonLook(
        {isEnabled(), hover().isHoverTracking(), hover().isPointerInView(), hover().isPressed(), false, false});
}

// Observers of the notification see the old state, the action's receiver the new one.
void CustomImageCheckButton::sendAction() {
    postButtonAction(actionNotificationName(), *this, text(), identifier());
    setChecked(!isChecked());
    Q_EMIT actionTriggered();
}

void CustomImageCheckButton::paintButton(QPainter& painter, WidgetLook) {
    // Drawn disabled, a checked button forgets the pointer and an unchecked one
    // takes it as inside: enabled again, the unchecked one reacts at once, the
    // checked one only after the pointer has left and come back.
    if (!isEnabled() && hover().isPointerInView() == isChecked()) hover().setPointerInView(!isChecked());
    const QString boxName = currentBoxName();
    const QPixmap box = boxName.isEmpty() ? QPixmap() : ImageStore::shared().pixmap(boxName);
    if (box.isNull()) {
        platform::log::plain("################################### image is nil ##########################");
    } else {
        painter.drawPixmap(checkButtonBoxRect(QSizeF(size())), box, QRectF(box.rect()));
    }
    if (text().isEmpty()) return;
    QFont titleFont = font();
    titleFont.setPixelSize(pixelSizeForPoints(titleSize()));
    const QFontMetricsF metrics(titleFont);
    painter.setFont(titleFont);
    painter.setPen(m_textColor);
    painter.drawText(checkButtonTitleRect(QSizeF(size()), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

// A press flips mbIsSelected whatever the release does; the hover flag, not
// the press, decides whether the release acts.
void CustomImageCheckButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    if (!isEnabled() || !hover().isHoverTracking()) return;
    m_mbIsSelected = !m_mbIsSelected;
    hover().setPressed(true);
}

void CustomImageCheckButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    // Qt holds back the leave of a pointer dragged out until the release: a
    // release outside is a release after the pointer left.
    const bool acts = isEnabled() && hover().isHoverTracking() && hover().isPointerInView() &&
                      rect().contains(event->position().toPoint());
    hover().setPressed(false);
    if (acts) sendAction();
}

}  // namespace app::widgets
