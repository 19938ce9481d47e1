/*
 * Remembers the item last shown in a pop-up button and reports a selection only when its title
 * differs.
 */
#include "screens/instrument_prep/ShownPopUpItem.h"

#include "widgets/KestPopUpButton.h"

namespace app::prep {

void ShownPopUpItem::show(widgets::KestPopUpButton& popUp, int item) {
    popUp.selectItemAtIndex(item);
    m_item = item;
    m_title = item < 0 ? QString() : popUp.itemTitleAtIndex(item);
    popUp.setTitle(m_title);
}

std::optional<QString> ShownPopUpItem::newPick(widgets::KestPopUpButton& popUp) {
    const QString chosen = popUp.titleOfSelectedItem();
    // Index 0 or below is no pick either; the remembered item is shown again.
    if (popUp.indexOfSelectedItem() < 1 || chosen == m_title) {
        show(popUp, m_item);
        return std::nullopt;
    }
    return chosen;
}

}  // namespace app::prep
