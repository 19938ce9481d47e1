/*
 * Paints one menu row by hand and turns a click on it into a trigger of its action. The hover
 * tracker holds the pointer state: the mouse handlers set and clear its flags, painting reads
 * them, and its enter and leave signals become the row's own. The action is held by a guarded
 * pointer, so a row that has lost it draws no title and counts as disabled.
 */
#include "widgets/KestMenuItemView.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/FontProvider.h"
#include "widgets/PopUpLooks.h"
#include "widgets/Theme.h"
#include "widgets/YUpGeometry.h"

namespace app::widgets {
namespace {

constexpr double kMenuFontPoints = 15;
constexpr double kTitleX = 15;
constexpr double kTitleBottom = 6;

}  // namespace

KestMenuItemView::KestMenuItemView(QAction* item, QWidget* parent)
    : QWidget(parent), m_item(item), m_hover(new HoverTracker(this)) {
    // The row takes no keyboard focus, so key presses stay with the menu.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kInitialWidth, kRowHeight);
    connect(m_hover, &HoverTracker::pointerEntered, this, [this] {
        if (isItemEnabled() && m_hover->isHoverTracking()) Q_EMIT mouseEnteredKestMenuItemView();
    });
    // Leaving is reported without the checks made on entering, so a listener can get a leave that
    // had no enter before it.
    connect(m_hover, &HoverTracker::pointerLeft, this, [this] { Q_EMIT mouseExitedKestMenuItemView(); });
}

KestMenuItemView::~KestMenuItemView() { m_hover->stopFollowing(); }

void KestMenuItemView::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void KestMenuItemView::setFocusTextColor(const QColor& color) {
    m_focusTextColor = color;
    update();
}

// Looks at the direct parent only, and gives null when the row does not sit in a menu.
QMenu* KestMenuItemView::enclosingMenu() const {
    return qobject_cast<QMenu*>(parentWidget());
}

bool KestMenuItemView::isItemEnabled() const {
    return m_item && m_item->isEnabled();
}

bool KestMenuItemView::isHighlighted() const {
    if (!isItemEnabled()) return false;
    const QMenu* menu = enclosingMenu();
    // Either source is enough: the pointer over the row, or the menu's active item, which the
    // arrow keys can move without the pointer.
    return m_hover->isPointerInView() || (menu && menu->activeAction() == m_item);
}

void KestMenuItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const MenuRowLook look = menuRowLook(isItemEnabled(), isHighlighted(), m_hover->isPressed());
    if (look.fill.isValid()) painter.fillRect(rect(), look.fill);
    const QString title = m_item ? m_item->text() : QString();
    if (title.isEmpty()) return;
    const QColor colour = look.titleColour == TitleColour::Text        ? m_textColor
                          : look.titleColour == TitleColour::FocusText ? m_focusTextColor
                                                                       : theme().lightGreyTitle;
    const QFont font = systemFontOfSize(kMenuFontPoints);
    const QFontMetricsF metrics(font);
    // The title's line box stands on y = 6, counted from the bottom.
    const QRectF line = yUpRect(QRectF(kTitleX, kTitleBottom, metrics.horizontalAdvance(title), metrics.height()), height());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(line.left(), line.top() + metrics.ascent()), title);
}

void KestMenuItemView::mousePressEvent(QMouseEvent* event) {
    // An ignored press of another button goes on to the parent widget.
    if (event->button() != Qt::LeftButton) return event->ignore();
    if (rect().contains(event->position().toPoint())) m_hover->setPressed(true);
    event->accept();
}

void KestMenuItemView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    // Only a press on this row chooses it: the release of the press that
    // opened the menu lands on whatever row the menu put under the pointer.
    const bool isClicked = m_hover->isPressed() && rect().contains(event->position().toPoint());
    // The click was worked out above because this clears the pressed flag. It also runs for a
    // release that chooses nothing, so no press is left over.
    m_hover->clearPointerFlags();
    QMenu* menu = enclosingMenu();
    if (!isClicked || !menu || !m_item) return;
    // From the closing on only locals are used: code that runs during it may delete the row or the
    // action, and this guard then skips the trigger.
    QPointer<QAction> item = m_item;
    menu->close();
    if (item) item->trigger();
}

}  // namespace app::widgets
