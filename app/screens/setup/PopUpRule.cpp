/*
 * Fills pop-ups with titles and item data, and reports a pick only when it differs from the entry
 * already shown. The shown entry is kept as two dynamic properties on the pop-up itself, written
 * after each fill and each new pick, and pickedData() compares the selection with them.
 */
#include "screens/setup/PopUpRule.h"

#include <QAction>
#include <QVariant>

#include "widgets/KestPopUpButton.h"

namespace app::setup {

namespace {
constexpr const char* kShownTitle = "shownTitle";
constexpr const char* kShownData = "shownData";
}  // namespace

// The type is compared too because QVariant's == converts between numeric types: an int 1 and a
// double 1.0 would count as equal.
bool isSameItemData(const QVariant& a, const QVariant& b) { return a.metaType() == b.metaType() && a == b; }

void fillWithData(app::widgets::KestPopUpButton& popUp, const QStringList& titles, const QList<QVariant>& data,
                  const QString& selected) {
    popUp.fillWithChoices(titles, selected);
    for (qsizetype i = 0; i < data.size(); ++i) {
        // The separator takes index 0, so data[0] belongs to item 1.
        if (QAction* item = popUp.itemAtIndex(static_cast<int>(i) + 1)) item->setData(data[i]);
    }
    rememberShownTitle(popUp);
}

void fillWithCodes(app::widgets::KestPopUpButton& popUp, const QStringList& titles, const QList<int>& codes,
                   const QString& selected) {
    QList<QVariant> data;
    for (const int code : codes) data.append(code);
    fillWithData(popUp, titles, data, selected);
}

void rememberShownTitle(app::widgets::KestPopUpButton& popUp) {
    popUp.setProperty(kShownTitle, popUp.title());
    const QAction* shown = popUp.selectedItem();
    popUp.setProperty(kShownData, shown != nullptr ? shown->data() : QVariant());
}

std::optional<QVariant> pickedData(app::widgets::KestPopUpButton& popUp) {
    const QAction* picked = popUp.selectedItem();
    if (picked == nullptr) return std::nullopt;
    // Two entries may share a title (a profile described like a standard gamut): the item data tells them apart.
    if (picked->text() == popUp.property(kShownTitle).toString() &&
        isSameItemData(picked->data(), popUp.property(kShownData))) {
        return std::nullopt;
    }
    // The title is set first because rememberShownTitle() reads it back from the pop-up. Asking
    // again without a new pick then answers nothing.
    popUp.setTitle(picked->text());
    rememberShownTitle(popUp);
    return picked->data();
}

std::optional<int> pickedCode(app::widgets::KestPopUpButton& popUp) {
    const auto data = pickedData(popUp);
    if (!data) return std::nullopt;
    return data->toInt();
}

}  // namespace app::setup
