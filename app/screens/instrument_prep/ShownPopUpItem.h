#pragma once

#include <optional>

#include <QString>

namespace app::widgets {
class KestPopUpButton;
}

namespace app::prep {

// The item a panel's pop-up shows (item 0 is the separator, -1 none) and its
// title, kept while the user's pick is judged.
class ShownPopUpItem {
public:
    // Selects and shows `item`, or nothing for -1.
    void show(widgets::KestPopUpButton& popUp, int item);
    // The title the user picked when it is a new one; a pick of the shown
    // title or of the separator puts the shown item back and gives nothing.
    std::optional<QString> newPick(widgets::KestPopUpButton& popUp);

    int item() const { return m_item; }
    const QString& title() const { return m_title; }

private:
    int m_item = -1;
    QString m_title;
};

}  // namespace app::prep
