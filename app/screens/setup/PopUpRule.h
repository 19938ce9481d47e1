#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace app::widgets {
class KestPopUpButton;
}

// How the set-up tabs fill their pop-ups and take the user's pick.
namespace app::setup {

// Fills the pop-up by the library's one rule (separator, then one row per
// title), gives row i + 1 the code codes[i] as item data, selects and shows `selected`.
void fillWithCodes(app::widgets::KestPopUpButton& popUp, const QStringList& titles, const QList<int>& codes,
                   const QString& selected);
// As fillWithCodes, with any item data.
void fillWithData(app::widgets::KestPopUpButton& popUp, const QStringList& titles, const QList<QVariant>& data,
                  const QString& selected);
// Keeps the pop-up's title and its selected entry's item data as the entry
// shown, for the rule below.
void rememberShownTitle(app::widgets::KestPopUpButton& popUp);
// The code of the entry the user picked; nothing when none is selected or it
// is the entry already shown (its title and item data both). A new pick becomes the shown title.
std::optional<int> pickedCode(app::widgets::KestPopUpButton& popUp);
// As pickedCode, answering the entry's item data whatever it holds.
std::optional<QVariant> pickedData(app::widgets::KestPopUpButton& popUp);
// Item data equal in type and value (an entry's code never equals a file's path).
bool isSameItemData(const QVariant& a, const QVariant& b);

}  // namespace app::setup
