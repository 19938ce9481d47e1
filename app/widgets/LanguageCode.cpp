/*
 * Maps language identifiers to numeric codes, and codes to translation file suffixes, through one
 * constant table that both lookups scan from the top.
 */
#include "widgets/LanguageCode.h"

#include <array>

namespace app::widgets {
namespace {

struct LanguageRow {
    std::string_view tag;
    LanguageCode code;
    std::string_view translationSuffix;
};

// Tested in this order.
constexpr std::array<LanguageRow, 12> kLanguageRows{{
    {"de", 1, "de"},
    {"es", 2, "es"},
    {"fr", 3, "fr"},
    {"it", 4, "it"},
    {"ja", 5, "ja"},
    {"ko", 6, "ko"},
    {"nl", 7, "nl"},
    {"pt-BR", 9, "pt_BR"},
    {"pt", 8, "pt"},
    {"ru", 10, "ru"},
    {"zh-Hans", 11, "zh_Hans"},
    {"zh-Hant", 12, "zh_Hant"},
}};

// These two must equal the codes in the zh-Hans and zh-Hant rows; nothing ties them together at
// compile time.
constexpr LanguageCode kSimplifiedChinese = 11;
constexpr LanguageCode kTraditionalChinese = 12;

}  // namespace

LanguageCode languageCodeFor(std::string_view languageIdentifier) {
    for (const LanguageRow& row : kLanguageRows) {
        // The tag may occur anywhere in the identifier: "pt-PT" misses the "pt-BR" row and gets 8
        // from "pt". With "pt" tested first, "pt-BR" would get 8 too.
        if (languageIdentifier.find(row.tag) != std::string_view::npos) return row.code;
    }
    return 0;
}

bool isChineseLanguageCode(LanguageCode code) {
    return code == kSimplifiedChinese || code == kTraditionalChinese;
}

std::string_view translationSuffixFor(LanguageCode code) {
    for (const LanguageRow& row : kLanguageRows) {
        if (row.code == code) return row.translationSuffix;
    }
    return "en";
}

}  // namespace app::widgets
