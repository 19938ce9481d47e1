#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace app::widgets {

// The user's first preferred language as an identifier in the form the
// language table expects ("pt-BR", "zh-Hans-CN"); empty when the list is empty.
QString firstPreferredLanguage();

// Replaces the system's list of preferred languages (tests); std::nullopt
// returns to the system's list.
void setPreferredLanguagesOverride(std::optional<QStringList> languages);

// A Chinese identifier without its script ("zh-CN", "zh-TW") gets the script of
// its region ("zh-Hans-CN", "zh-Hant-TW"); other identifiers are returned as given.
QString withChineseScript(const QString& languageIdentifier);

}  // namespace app::widgets
