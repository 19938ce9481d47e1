#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "widgets/HoverTracker.h"

class QAction;
class QMenu;

namespace app::widgets {

// The row of a menu item, painted by hand: clear, or crimson while the item is
// highlighted (darker while the row is pressed), and the item's title at
// (15, 6) from the lower-left corner in the 15-point menu font. A disabled item
// draws light grey and never highlights. Releasing a press inside the row
// closes its menu and then triggers the item.
class KestMenuItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialWidth = 350;
    static constexpr int kRowHeight = 30;

    explicit KestMenuItemView(QAction* item, QWidget* parent = nullptr);
    // Its hover tracker stops before the widget base sends its last leave event.
    ~KestMenuItemView() override;

    HoverTracker& hover() { return *m_hover; }
    const HoverTracker& hover() const { return *m_hover; }
    void setTracking(bool on) { m_hover->setHoverTracking(on); }

    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    const QColor& focusTextColor() const { return m_focusTextColor; }
    void setFocusTextColor(const QColor& color);

    // The menu highlights the item: it is the menu's active item or under the pointer.
    bool isHighlighted() const;

Q_SIGNALS:
    void mouseEnteredKestMenuItemView();
    void mouseExitedKestMenuItemView();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QMenu* enclosingMenu() const;
    bool isItemEnabled() const;

    QPointer<QAction> m_item;
    HoverTracker* m_hover;
    QColor m_textColor{255, 255, 255};
    QColor m_focusTextColor{255, 255, 255};
};

}  // namespace app::widgets
