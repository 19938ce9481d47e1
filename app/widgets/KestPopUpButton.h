#pragma once

#include <QColor>
#include <QPointer>
#include <QStringList>

#include "widgets/PaintedButton.h"
#include "widgets/PopUpLooks.h"

class QAction;
class QMenu;

namespace app::widgets {

// The drop-down list of the set-up screens: a face image by state with the
// title over it, and a dark menu of items below it. A press inside posts the
// mouse-pressed notification (code 0) and opens the menu. Choosing an item
// selects it, makes its title the pop-up's and sends the action; when the
// menu closes, chosen or dismissed, the pop-up sends its action again, so a
// choice sends two (the screens act on a title that differs from the shown
// one). A release reaching the pop-up itself, on a single click inside while
// tracking, posts "kCustomPopUpButtonActionNotification" and sends the action.
class KestPopUpButton : public PaintedButton {
    Q_OBJECT
public:
    explicit KestPopUpButton(QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }

    // The items, as the screens manage them.
    void removeAllItems();
    void insertItem(QAction* item, int index);
    void addItem(QAction* item);
    // A new KestMenuItem owned by the menu.
    QAction* addItemWithTitle(const QString& title);
    void insertSeparator(int index);
    int numberOfItems() const;
    QAction* itemAtIndex(int index) const;
    QString itemTitleAtIndex(int index) const;
    int indexOfItemWithTitle(const QString& title) const;
    // An index or title that names no item clears the selection.
    void selectItemAtIndex(int index);
    void selectItemWithTitle(const QString& title);
    int indexOfSelectedItem() const { return m_selectedIndex; }
    QAction* selectedItem() const;
    QString titleOfSelectedItem() const;
    QString title() const { return text(); }
    void setTitle(const QString& title) { setText(title); }

    // How the screens fill a pop-up: empty it, a separator at index 0, one row
    // per choice, then select `selectedTitle` and show it as the title.
    void fillWithChoices(const QStringList& choiceTitles, const QString& selectedTitle);

    // The widest item title in the 12-point measuring font, truncated, + 60.
    unsigned getMaxWidthFromTitles() const;
    // Gives every hand-drawn row (getMaxWidthFromTitles() + 35) x 30; other items are left alone.
    void updateMenus();

    void setTracking(bool on) { setHoverTracking(on); }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool selected);
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    const QColor& focusTextColor() const { return m_focusTextColor; }
    void setFocusTextColor(const QColor& color);
    // Clears hover and pressed; the screens call it when they disappear.
    void unHighlightPopUpButtonUI() { hover().clearPointerFlags(); }
    bool isMousePointerInView() const { return hover().isPointerInView(); }

    // The face and title as they are drawn now.
    PopUpFace currentFace() const;
    QString shownTitle() const;

Q_SIGNALS:
    void mouseEnteredPopupButton();
    void mouseExitedPopupButton();

protected:
    std::string_view actionNotificationName() const override;
    void paintButton(QPainter& painter, WidgetLook look) override;
    void sendAction() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openMenu();
    // Selects `item` and shows its title; false for a separator, a disabled item or one of no menu.
    bool choose(QAction* item);
    QColor colourOf(TitleColour colour) const;

    QMenu* m_menu;
    int m_selectedIndex = -1;
    bool m_isSelected = false;
    bool m_isMenuOpen = false;
    QPointer<QAction> m_chosenItem;
    QColor m_textColor{255, 255, 255};
    QColor m_focusTextColor{255, 255, 255};
};

}  // namespace app::widgets
