/*
 * Finds the user's first language, from the override if one is set and otherwise from Qt's list
 * for the system, and completes a Chinese identifier with its script. The override is shared by
 * the whole process and is read and replaced under one mutex. An override holding an empty list
 * still counts as set and gives an empty identifier.
 */
#include "widgets/PreferredLanguage.h"

#include <mutex>

#include <QLocale>

namespace app::widgets {
namespace {

std::mutex g_overrideMutex;
std::optional<QStringList> g_override;

QStringList preferredLanguages() {
    {
        std::lock_guard lock(g_overrideMutex);
        if (g_override) return *g_override;
    }
    return QLocale::system().uiLanguages();
}

}  // namespace

QString firstPreferredLanguage() {
    const QStringList languages = preferredLanguages();
    return languages.isEmpty() ? QString() : withChineseScript(languages.first());
}

void setPreferredLanguagesOverride(std::optional<QStringList> languages) {
    std::lock_guard lock(g_overrideMutex);
    g_override = std::move(languages);
}

// Qt names a Chinese locale "zh-CN" where the table expects the script
// ("zh-Hans-CN"); the locale's own script fills the gap.
QString withChineseScript(const QString& languageIdentifier) {
    const QStringList parts = languageIdentifier.split(u'-');
    // split() returns at least one part, even for an empty identifier, so first() has an element
    // to read.
    if (parts.first() != u"zh" || languageIdentifier.contains(u"-Hans") || languageIdentifier.contains(u"-Hant")) {
        return languageIdentifier;
    }
    const QLocale locale(languageIdentifier);
    if (locale.language() != QLocale::Chinese) return languageIdentifier;
    QString script;
    if (locale.script() == QLocale::SimplifiedHanScript) script = QStringLiteral("Hans");
    else if (locale.script() == QLocale::TraditionalHanScript) script = QStringLiteral("Hant");
    else return languageIdentifier;
    QStringList withScript = parts;
    // Index 1 is the place right after the language: "zh", "TW" becomes "zh", "Hant", "TW". A bare
    // "zh" has one part, so the script is appended.
    withScript.insert(1, script);
    return withScript.join(u'-');
}

}  // namespace app::widgets
