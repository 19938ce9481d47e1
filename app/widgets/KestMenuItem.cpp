/*
 * Ties a menu action to a row widget of its own. The row's hover signals carry no title, so the
 * action sends them on with the text it has at that moment.
 */
#include "widgets/KestMenuItem.h"

#include "widgets/KestMenuItemView.h"
#include "widgets/ScheduleTitles.h"

namespace app::widgets {

KestMenuItem::KestMenuItem(const QString& title, QObject* parent)
    : QWidgetAction(parent), m_view(new KestMenuItemView(this)) {
    setText(title);
    // The action takes ownership of the view here and deletes it with itself.
    setDefaultWidget(m_view);
    connect(m_view, &KestMenuItemView::mouseEnteredKestMenuItemView, this,
            [this] { Q_EMIT mouseEnteredKestMenuItem(text()); });
    connect(m_view, &KestMenuItemView::mouseExitedKestMenuItemView, this,
            [this] { Q_EMIT mouseExitedKestMenuItem(text()); });
}

KestMenuItem* KestMenuItem::fromLayout(const QString& title, QObject* parent) {
    return new KestMenuItem(localizedLayoutItemTitle(title), parent);
}

}  // namespace app::widgets
