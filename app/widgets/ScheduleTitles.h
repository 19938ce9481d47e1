#pragma once

#include <optional>

#include <QString>

namespace app::widgets {

// The localisation key of a schedule period title as layouts write it
// ("Daily" -> "T_DAILY", ... "by 120 Days" -> "T_BY_120_DAYS"); the titles
// match exactly, letter case included. None for any other title.
std::optional<QString> scheduleTitleKey(const QString& title);

// A layout's menu-item title as shown: the localised text of a schedule
// period title, any other title unchanged.
QString localizedLayoutItemTitle(const QString& title);

}  // namespace app::widgets
