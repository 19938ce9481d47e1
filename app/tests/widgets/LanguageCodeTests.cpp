/*
 * Pins down how a preferred-language list becomes the numeric code the application runs with. The
 * parameterised tests set the list through UIHelper and read the code back. The plain tests call
 * the underlying helpers directly: the lookup by tag, the step that adds a script to Chinese
 * identifiers, and the suffix of the translation file. The preferred languages are static state,
 * so each parameterised case has to undo its setting.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QStringList>

#include "widgets/LanguageCode.h"
#include "widgets/PreferredLanguage.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

struct LanguageCase {
    QStringList preferredLanguages;
    LanguageCode expected;
    // GoogleTest finds this friend by argument-dependent lookup and uses it to print the
    // parameter, so a failure shows the languages and the expected code.
    friend void PrintTo(const LanguageCase& c, std::ostream* out) {
        *out << '"' << c.preferredLanguages.join(',').toStdString() << "\" -> " << c.expected;
    }
};

class WidgetsLanguageCode : public ::testing::TestWithParam<LanguageCase> {
protected:
    // Clears the list set by the case; it would otherwise stay in force for the tests that run
    // after it.
    void TearDown() override { UIHelper::setPreferredLanguages(std::nullopt); }
};

TEST_P(WidgetsLanguageCode, FollowsTheFirstPreferredLanguage) {
    UIHelper::setPreferredLanguages(GetParam().preferredLanguages);
    EXPECT_EQ(UIHelper::appLanguageAtRuntime(), GetParam().expected);
    // Of the codes in the table, just the two Chinese ones, 11 and 12, count as whitelisted.
    EXPECT_EQ(UIHelper::isWhitelistedLanguage(), GetParam().expected == 11 || GetParam().expected == 12);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WidgetsLanguageCode,
    ::testing::Values(LanguageCase{{"pt-BR"}, 9}, LanguageCase{{"pt-PT"}, 8}, LanguageCase{{"es-419"}, 2},
                      LanguageCase{{"zh-Hant-TW"}, 12}, LanguageCase{{"zh-Hans-CN"}, 11}, LanguageCase{{"en-GB"}, 0},
                      LanguageCase{{"de-AT"}, 1}, LanguageCase{{"ja-JP"}, 5}, LanguageCase{{"ru"}, 10},
                      // Case-sensitive: "DE" is not German.
                      LanguageCase{{"DE"}, 0},
                      // Only the first preferred language counts.
                      LanguageCase{{"en-GB", "de-DE"}, 0}, LanguageCase{{}, 0},
                      // Qt names Chinese locales without their script; the region gives it.
                      LanguageCase{{"zh-CN"}, 11}, LanguageCase{{"zh-TW"}, 12}, LanguageCase{{"zh-HK"}, 12}));

TEST(WidgetsLanguageCodeTable, TestsBrazilianPortugueseBeforePortuguese) {
    // "pt-BR" also contains "pt", so a lookup that tried plain Portuguese first would answer 8
    // here.
    EXPECT_EQ(languageCodeFor("pt-BR"), 9);
    EXPECT_EQ(languageCodeFor("pt-Latn-BR"), 8);  // the tag must occur as written
}

TEST(WidgetsLanguageCodeTable, LeavesIdentifiersWithAScriptOrOfOtherLanguagesAlone) {
    EXPECT_EQ(withChineseScript("zh-Hant-HK"), "zh-Hant-HK");
    EXPECT_EQ(withChineseScript("pt-BR"), "pt-BR");
    EXPECT_EQ(withChineseScript(""), "");
}

TEST(WidgetsLanguageCodeTable, NamesTheTranslationFileOfEachLanguage) {
    EXPECT_EQ(translationSuffixFor(9), "pt_BR");
    EXPECT_EQ(translationSuffixFor(0), "en");
    // A code outside the table falls back to English, the same answer as for code 0.
    EXPECT_EQ(translationSuffixFor(99), "en");
}

}  // namespace
}  // namespace app::widgets
