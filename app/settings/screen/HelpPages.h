#pragma once

#include <optional>

#include <QString>

namespace app::settings::screen {

// The help pages are opened from a per-user copy, never from the installed
// folder: the installed pages (all but lang/) are copied into a staging folder,
// the language's "Language.js" and "Images" from lang/<folder>/ over them, and
// the staging folder then replaces the copy `cacheFolder`. When any source is
// missing or a copy fails, the previous copy stays as it was. Without a
// language folder the previous copy is kept as it is (the pages of the last
// opening), or the installed pages are copied as they are when there is none.
// Answers the "Overview.html" to open; empty when there is none.
QString prepareHelpPages(const QString& installedFolder, const std::optional<QString>& languageFolder,
                         const QString& cacheFolder);

}  // namespace app::settings::screen
