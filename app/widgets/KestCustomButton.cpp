/*
 * Draws a push button from a single look: the flags give the look, the look picks the fill, title
 * colour and icon, and the title is fitted to the width before the content is placed. The setters
 * store a value and ask for a repaint; the title size is worked out anew at each paint.
 */
#include "widgets/KestCustomButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "widgets/ActionNotifications.h"
#include "widgets/ButtonContentGeometry.h"
#include "widgets/FontFitting.h"
#include "widgets/FontProvider.h"
#include "widgets/ImageStore.h"
#include "widgets/Localiser.h"
#include "widgets/PreferredLanguage.h"
#include "widgets/Theme.h"

namespace app::widgets {
namespace {

constexpr char kTutorialTitleKey[] = "T_TUTORIAL";

// An empty title gives a default QSizeF, which is invalid (-1 x -1), instead of no width with the
// height of a line.
QSizeF textSize(const QString& text, const QFont& font) {
    if (text.isEmpty()) return {};
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace

KestCustomButton::KestCustomButton(QWidget* parent)
    : ColorFillButton(parent, HoverTracker::OnLeave::ClearHoverAndPressed) {
    // Its tracking rectangle is renewed with its bounds.
    hover().setAreaFollowsGeometry(true);
}

void KestCustomButton::setPressedColor(const QColor& color) {
    m_pressedColor = color;
    update();
}

void KestCustomButton::setIsTab(bool isTab) {
    m_isTab = isTab;
    update();
}

void KestCustomButton::setNormalIconName(const QString& name) {
    m_normalIconName = name;
    update();
}

void KestCustomButton::setHoverIconName(const QString& name) {
    m_hoverIconName = name;
    update();
}

void KestCustomButton::setPressedIconName(const QString& name) {
    m_pressedIconName = name;
    update();
}

// The Japanese tutorial title skips the fitting and gets a fixed size. Other titles are measured
// once at the measuring size, and that width goes into the fitting with the button's width.
double KestCustomButton::titleSize() const {
    if (isJapaneseTutorialTitle(text(), localizedString(kTutorialTitleKey), firstPreferredLanguage()))
        return kJapaneseTutorialTitleSize;
    const QString title = text();
    const double widthAt18 = QFontMetricsF(titleFont(kTitleMeasureSize)).horizontalAdvance(title);
    // The callback lets the fitting measure further sizes in the system font. It refers to the
    // local title, so it must not be kept beyond this call.
    return pushButtonTitleSize(width(), widthAt18, [&title](double points) {
        return QFontMetricsF(systemFontOfSize(points)).horizontalAdvance(title);
    });
}

std::string_view KestCustomButton::actionNotificationName() const {
    return notification::kCustomButtonAction;
}

WidgetLook KestCustomButton::currentLook() const {
    return pushButtonLook(lookFlags());
}

QColor KestCustomButton::fillColor(WidgetLook look) const {
    return look == WidgetLook::Pressed ? m_pressedColor : ColorFillButton::fillColor(look);
}

QColor KestCustomButton::titleColor(WidgetLook look) const {
    return look == WidgetLook::Disabled ? theme().pushButtonDisabledTitle : ColorFillButton::titleColor(look);
}

// Selected and disabled buttons get an empty name and so no icon, whichever names are set.
QString KestCustomButton::iconName(WidgetLook look) const {
    switch (look) {
    case WidgetLook::Normal: return m_normalIconName;
    case WidgetLook::Hover: return m_hoverIconName;
    case WidgetLook::Pressed: return m_pressedIconName;
    case WidgetLook::Selected:
    case WidgetLook::Disabled: break;
    }
    return {};
}

// One font serves both the measuring and the drawing, so the title's rectangle matches the text
// put into it.
void KestCustomButton::paintButton(QPainter& painter, WidgetLook look) {
    const QFont font = titleFont(titleSize());
    paintFill(painter, look);

    // A tab asks for no icon at all, so the image store is not consulted and the layout gets the
    // size of a null pixmap.
    const QString name = m_isTab ? QString() : iconName(look);
    const QPixmap icon = name.isEmpty() ? QPixmap() : ImageStore::shared().pixmap(name);
    const PushButtonContent content = pushButtonContent(QSizeF(size()), textSize(text(), font),
                                                        icon.deviceIndependentSize(), verticalOffset(), m_isTab);
    // The layout received the icon's device-independent size, while the source rectangle counts
    // the pixmap's own pixels: a 40 x 40 image with pixel ratio 2 is measured as 20 x 20, yet its
    // whole area is drawn.
    if (content.icon) painter.drawPixmap(*content.icon, icon, QRectF(icon.rect()));
    if (content.title) {
        painter.setFont(font);
        painter.setPen(titleColor(look));
        painter.drawText(*content.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    }
}

// The accent changes just the normal, hover and pressed fills. The disabled title's colour is not
// set here, since titleColor takes it from the theme.
void applyPushButtonLook(KestCustomButton& button, bool accent) {
    const Theme& look = theme();
    button.setNormalColor(accent ? look.accent : look.faceNormal);
    button.setFocusColor(accent ? look.accentHover : look.faceHover);
    button.setPressedColor(accent ? look.accentPressed : look.facePressed);
    button.setDisableColor(look.faceDisabled);
    button.setTextColor(look.primaryText);
    button.setFocusTextColor(look.primaryText);
    button.setCornerRadius(4);
}

}  // namespace app::widgets
