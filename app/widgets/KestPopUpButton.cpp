/*
 * Keeps the drop-down's items in a QMenu and the selection as an index into that menu's action
 * list, so separators take up positions too. A left press runs openMenu(), which blocks in the
 * menu's own event loop; the triggered handler records the picked item, and once the loop ends
 * choose() turns it into the new index and title. Selecting by index or title from code changes
 * the index alone, so the title has to be set separately. The face and title colour are worked out
 * anew at each paint from the enabled, hover, pressed and selected flags.
 */
#include "widgets/KestPopUpButton.h"

#include <string_view>

#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "widgets/ActionNotifications.h"
#include "widgets/FontProvider.h"
#include "widgets/ImageStore.h"
#include "widgets/KestMenuItem.h"
#include "widgets/KestMenuItemView.h"
#include "widgets/Theme.h"

namespace app::widgets {
namespace {

constexpr double kTitlePoints = 13;
constexpr double kMeasuringPoints = 12;
constexpr int kRowExtraWidth = 35;

QPalette darkMenuPalette() {
    const Theme& colours = theme();
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, colours.menuBackground);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, colours.primaryText);
    }
    // Setting a role without a group writes it for every colour group, so the grey of disabled
    // rows must come after the loops; set earlier, it would be overwritten by the primary text
    // colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, colours.lightGreyTitle);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colours.lightGreyTitle);
    return palette;
}

}  // namespace

KestPopUpButton::KestPopUpButton(QWidget* parent)
    : PaintedButton(parent, HoverTracker::OnLeave::ClearHoverOnly), m_menu(new QMenu(this)) {
    setPreferredSize(QSize(200, 30));
    setFont(systemFontOfSize(kTitlePoints));
    m_menu->setPalette(darkMenuPalette());
    connect(m_menu, &QMenu::triggered, this, [this](QAction* item) {
        // An item can also be triggered from code while the menu is closed; only a trigger during
        // openMenu() counts as a choice.
        if (!m_isMenuOpen) return;
        // Closing the menu ends exec() in openMenu(). The item is kept here because exec() need
        // not return it when the menu is closed from code.
        m_chosenItem = item;
        m_menu->close();
    });
    // A change of highlight repaints every row, the old and the new highlighted one.
    connect(m_menu, &QMenu::hovered, this, [this] {
        for (QAction* item : m_menu->actions()) {
            if (auto* row = qobject_cast<KestMenuItem*>(item)) row->itemView()->update();
        }
    });
    connect(&hover(), &HoverTracker::pointerEntered, this, [this] {
        // Entry is reported only while enabled and tracking, but the rows are measured at each
        // entry: openMenu() does not measure them, so titles added since the last entry get their
        // width here.
        if (isEnabled() && hoverTracking()) Q_EMIT mouseEnteredPopupButton();
        updateMenus();
    });
    connect(&hover(), &HoverTracker::pointerLeft, this, [this] { Q_EMIT mouseExitedPopupButton(); });
}

// The title stays as it was. QMenu::clear() also deletes actions that the menu owns and no other
// widget shows, so pointers got from addItemWithTitle() must not be used afterwards.
void KestPopUpButton::removeAllItems() {
    m_menu->clear();
    m_selectedIndex = -1;
}

void KestPopUpButton::insertItem(QAction* item, int index) {
    const QList<QAction*> items = m_menu->actions();
    if (index >= 0 && index < items.size()) {
        m_menu->insertAction(items[index], item);
    } else {
        m_menu->addAction(item);
    }
    // An insert at or before the selected item pushes it one place on, and the index follows it:
    // with 2 selected, an insert at 1 makes it 3, while an insert at 3 leaves it at 2.
    if (m_selectedIndex >= 0 && index <= m_selectedIndex) ++m_selectedIndex;
}

void KestPopUpButton::addItem(QAction* item) {
    m_menu->addAction(item);
}

QAction* KestPopUpButton::addItemWithTitle(const QString& title) {
    auto* item = new KestMenuItem(title, m_menu);
    addItem(item);
    return item;
}

void KestPopUpButton::insertSeparator(int index) {
    auto* separator = new QAction(m_menu);
    separator->setSeparator(true);
    insertItem(separator, index);
}

int KestPopUpButton::numberOfItems() const {
    return static_cast<int>(m_menu->actions().size());
}

QAction* KestPopUpButton::itemAtIndex(int index) const {
    const QList<QAction*> items = m_menu->actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QString KestPopUpButton::itemTitleAtIndex(int index) const {
    const QAction* item = itemAtIndex(index);
    return item ? item->text() : QString();
}

int KestPopUpButton::indexOfItemWithTitle(const QString& title) const {
    const QList<QAction*> items = m_menu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The first of several equal titles wins. Separators are skipped because one without text
        // would match an empty title.
        if (!items[i]->isSeparator() && items[i]->text() == title) return static_cast<int>(i);
    }
    return -1;
}

void KestPopUpButton::selectItemAtIndex(int index) {
    m_selectedIndex = itemAtIndex(index) ? index : -1;
}

void KestPopUpButton::selectItemWithTitle(const QString& title) {
    m_selectedIndex = indexOfItemWithTitle(title);
}

QAction* KestPopUpButton::selectedItem() const {
    return itemAtIndex(m_selectedIndex);
}

QString KestPopUpButton::titleOfSelectedItem() const {
    return itemTitleAtIndex(m_selectedIndex);
}

// The separator takes index 0, so the first choice has index 1. Selecting must come after the rows
// are added; a `selectedTitle` that is not among them leaves the index at -1 but is still shown as
// the title.
void KestPopUpButton::fillWithChoices(const QStringList& choiceTitles, const QString& selectedTitle) {
    removeAllItems();
    insertSeparator(0);
    for (const QString& title : choiceTitles) addItemWithTitle(title);
    selectItemWithTitle(selectedTitle);
    setTitle(selectedTitle);
}

unsigned KestPopUpButton::getMaxWidthFromTitles() const {
    QStringList titles;
    for (const QAction* item : m_menu->actions()) titles.append(item->text());
    return maxWidthFromTitles(titles, QFontMetricsF(fontNamed("Helvetica", kMeasuringPoints)));
}

void KestPopUpButton::updateMenus() {
    // All hand-drawn rows share one width, taken from the widest title: a result of 140 makes each
    // of them 175 wide.
    const int rowWidth = static_cast<int>(getMaxWidthFromTitles()) + kRowExtraWidth;
    for (QAction* item : m_menu->actions()) {
        auto* row = qobject_cast<KestMenuItem*>(item);
        if (row && !row->isSeparator()) row->itemView()->setFixedSize(rowWidth, KestMenuItemView::kRowHeight);
    }
}

// This flag only feeds currentFace(); it has no tie to m_selectedIndex.
void KestPopUpButton::setSelected(bool selected) {
    m_isSelected = selected;
    update();
}

void KestPopUpButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void KestPopUpButton::setFocusTextColor(const QColor& color) {
    m_focusTextColor = color;
    update();
}

PopUpFace KestPopUpButton::currentFace() const {
    // The flags go in by position, and swapped ones would still compile, so keep their order in
    // step with the parameter of popUpFace().
    return popUpFace({isEnabled(), hoverTracking(), hover().isPointerInView(), hover().isPressed(), m_isSelected});
}

QString KestPopUpButton::shownTitle() const {
    // The same rectangle and font as in paintButton(); if they differed, the shortened title would
    // not match the space it is drawn in.
    const QRectF area = popUpTitleRect(size(), text());
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, area.width());
}

QColor KestPopUpButton::colourOf(TitleColour colour) const {
    switch (colour) {
    case TitleColour::FocusText: return m_focusTextColor;
    case TitleColour::LightGrey: return theme().lightGreyTitle;
    case TitleColour::Text: break;
    }
    return m_textColor;
}

std::string_view KestPopUpButton::actionNotificationName() const {
    return notification::kCustomPopUpButtonAction;
}

// The look passed in is not used, as the face comes from the pop-up's own flags. A missing image
// leaves the title drawn without a face.
void KestPopUpButton::paintButton(QPainter& painter, WidgetLook) {
    const PopUpFace face = currentFace();
    const QPixmap image = ImageStore::shared().pixmap(face.imageName);
    if (!image.isNull()) painter.drawPixmap(rect(), image);
    if (text().isEmpty()) return;
    painter.setFont(font());
    painter.setPen(colourOf(face.titleColour));
    painter.drawText(popUpTitleRect(size(), text()), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
}

// A release of a single click posts the notification, with the identifier
// under "BUTTON_TAG", before its action.
void KestPopUpButton::sendAction() {
    postPopUpButtonAction(*this, text(), identifierText());
    Q_EMIT actionTriggered();
}

void KestPopUpButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    if (rect().contains(event->position().toPoint())) {
        hover().setPressed(true);
        postNotificationForMouseEvent(notification::kPopUpPressedCode);
    }
    // Keep this last: it returns only when the menu has closed, so the pressed flag and the
    // notification must come before it, and the pop-up may have been destroyed by then.
    openMenu();
}

// The release of the press that opened the menu goes to the menu; a release
// that reaches the pop-up acts on a single click inside it while tracking.
void KestPopUpButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    event->accept();
    if (isEnabled() && hoverTracking() && hover().isPointerInView() && rect().contains(event->position().toPoint())) {
        sendAction();
        hover().setPressed(false);
    }
    update();
}

// A chosen item sends the pop-up's action as it is selected; closed, chosen
// or dismissed, the menu leaves the pop-up to send its action once more.
void KestPopUpButton::openMenu() {
    // The menu's event loop and the slots of the action can both destroy the pop-up, so `self` is
    // tested after each before a member is touched.
    const QPointer<KestPopUpButton> self(this);
    m_chosenItem = nullptr;
    m_isMenuOpen = true;
    QAction* picked = m_menu->exec(mapToGlobal(QPoint(0, height())));
    if (!self) return;
    m_isMenuOpen = false;
    // The item recorded by the triggered handler goes before the one exec() returned.
    QAction* chosen = m_chosenItem ? m_chosenItem.data() : picked;
    m_chosenItem = nullptr;
    // choose() runs before the signal, so that slots already read the new index and title.
    if (chosen != nullptr && choose(chosen) && isEnabled()) {
        Q_EMIT actionTriggered();
        if (!self) return;
    }
    // The menu is closed: the face stops showing it open, wherever the pointer
    // went, and shows the hover look only with the pointer still over it (the
    // menu kept the pointer's leaving from the pop-up).
    hover().setPressed(false);
    hover().setPointerInView(isEnabled() && hoverTracking() && rect().contains(mapFromGlobal(QCursor::pos())));
    update();
    if (isEnabled()) Q_EMIT actionTriggered();
}

bool KestPopUpButton::choose(QAction* item) {
    const auto index = m_menu->actions().indexOf(item);
    // The index test comes first so that an item no longer in the menu is rejected without being
    // dereferenced.
    if (index < 0 || item->isSeparator() || !item->isEnabled()) return false;
    m_selectedIndex = static_cast<int>(index);
    setText(item->text());
    return true;
}

}  // namespace app::widgets
