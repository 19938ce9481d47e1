#pragma once

#include <QWidgetAction>

namespace app::widgets {

class KestMenuItemView;

// A menu item whose row is a KestMenuItemView (350 x 30 until the pop-up sizes
// it). The row's hover reaches whoever listens to the item's signals, with the
// item's title.
class KestMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    explicit KestMenuItem(const QString& title, QObject* parent = nullptr);

    // An item as a layout declares it: the schedule period titles show their localised text.
    static KestMenuItem* fromLayout(const QString& title, QObject* parent = nullptr);

    KestMenuItemView* itemView() const { return m_view; }

Q_SIGNALS:
    void mouseEnteredKestMenuItem(const QString& title);
    void mouseExitedKestMenuItem(const QString& title);

private:
    KestMenuItemView* m_view;
};

}  // namespace app::widgets
