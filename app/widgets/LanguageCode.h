#pragma once

#include <cstdint>
#include <string_view>

namespace app::widgets {

// The program's language codes: 0 for a language without its own texts,
// 1 German ... 12 Traditional Chinese.
using LanguageCode = std::int64_t;

// The code of a language identifier such as "pt-BR" or "zh-Hans-CN": the first
// row whose tag occurs in it (case-sensitively, "pt-BR" tested before "pt"), 0 when none does.
LanguageCode languageCodeFor(std::string_view languageIdentifier);

// Simplified or Traditional Chinese, whose texts use the system font.
bool isChineseLanguageCode(LanguageCode code);

// The suffix of the translation file of a code ("de", "pt_BR", "zh_Hans"); "en" for 0 and unknown codes.
std::string_view translationSuffixFor(LanguageCode code);

}  // namespace app::widgets
