#pragma once

#include <optional>

#include <QString>

namespace app::settings::screen {

// The help language folder of a preferred-language identifier: the first row
// of the table whose code equals the identifier, ignoring case, or whose
// prefix begins it, case-sensitively ("en-GB" and "EN" give "English", "En-gb"
// nothing; "pt-BR-x" gives "Portuguese_Brazil", "pt" nothing). An empty
// identifier (no preferred language at all) gives "English".
std::optional<QString> helpLanguageFolder(const QString& language);

}  // namespace app::settings::screen
