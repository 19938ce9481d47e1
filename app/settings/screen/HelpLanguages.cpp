/*
 * Maps a language identifier to the name of a help folder by going through a fixed table, where
 * the first matching row wins and no match gives nothing.
 */
#include "screen/HelpLanguages.h"

#include <array>

namespace app::settings::screen {
namespace {

struct Row {
    const char* code;
    const char* prefix;
    const char* folder;
};

// Most prefixes end in a hyphen, so "en-" does not match "eng". The Chinese rows need the script
// part: "zh-Hans-CN" gives "Chinese_Simplified", "zh-CN" nothing.
constexpr std::array<Row, 13> kRows{{
    {"en", "en-", "English"},
    {"de", "de-", "German"},
    {"es", "es-", "Spanish"},
    {"fr", "fr-", "French"},
    {"it", "it-", "Italian"},
    {"ja", "ja-", "Japanese"},
    {"ko", "ko-", "Korean"},
    {"nl", "nl-", "Dutch"},
    {"pt-BR", "pt-BR", "Portuguese_Brazil"},
    {"pt-PT", "pt-PT-", "Portuguese"},
    {"ru", "ru-", "Russian"},
    {"zh-Hans", "zh-Hans", "Chinese_Simplified"},
    {"zh-Hant", "zh-Hant", "Chinese_Traditional"},
}};

}  // namespace

std::optional<QString> helpLanguageFolder(const QString& language) {
    if (language.isEmpty()) return QStringLiteral("English");
    for (const Row& row : kRows) {
        if (language.compare(QLatin1String(row.code), Qt::CaseInsensitive) == 0 ||
            language.startsWith(QLatin1String(row.prefix), Qt::CaseSensitive)) {
            return QString::fromLatin1(row.folder);
        }
    }
    return std::nullopt;
}

}  // namespace app::settings::screen
