/*
 * Asks for fonts by type number or by face name and checks which installed face the font system
 * picks. QFontInfo is used for this because a QFont only repeats what was requested. The results
 * therefore depend on the fonts installed where the tests run. They also depend on the preferred
 * languages, which tests set before asking for a font by type and clear afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <cstdint>

#include <QFontDatabase>
#include <QFontInfo>

#include "LogCapture.h"
#include "widgets/FontProvider.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

struct FontTypeCase {
    std::int64_t fontType;
    const char* family;
    const char* styleName;
    // GoogleTest finds this function by argument-dependent lookup and uses it to show the
    // parameter as "type 2" instead of its raw bytes.
    friend void PrintTo(const FontTypeCase& c, std::ostream* out) {
        *out << "type " << c.fontType;
    }
};

class WidgetsFontType : public ::testing::TestWithParam<FontTypeCase> {
protected:
    // English is fixed here because a Chinese preference would replace these faces with the system
    // font.
    void SetUp() override { UIHelper::setPreferredLanguages(QStringList{"en-GB"}); }
    // TearDown runs even when a test body stops early, so the language does not carry over into
    // later tests.
    void TearDown() override { UIHelper::setPreferredLanguages(std::nullopt); }
};

// Judged by the face the font system actually resolved, at the asked size in pixels.
TEST_P(WidgetsFontType, ResolvesToItsInstalledFaceAtTheAskedPixelSize) {
    const QFontInfo resolved(UIHelper::getDesiredTypeFace(18, GetParam().fontType));
    EXPECT_EQ(resolved.family(), GetParam().family);
    EXPECT_EQ(resolved.styleName(), GetParam().styleName);
    EXPECT_EQ(resolved.pixelSize(), 18);
}

// Types 3 and -1 lie outside the three faces and resolve to the same Book face as type 0.
INSTANTIATE_TEST_SUITE_P(Table, WidgetsFontType,
                         ::testing::Values(FontTypeCase{0, "DejaVu Sans", "Book"},
                                           FontTypeCase{1, "DejaVu Sans", "ExtraLight"},
                                           FontTypeCase{2, "DejaVu Sans", "Bold"},
                                           FontTypeCase{3, "DejaVu Sans", "Book"},
                                           FontTypeCase{-1, "DejaVu Sans", "Book"}));

// These are the names asked for, not the installed faces they resolve to: type 2 is requested as
// "Kest Smart UI Bold" and drawn in DejaVu Sans Bold.
TEST(WidgetsFontType, NamesTheFamilyForEveryTypeBeyondTheThreeFaces) {
    EXPECT_EQ(fontNameForType(3), "Kest Smart UI");
    EXPECT_EQ(fontNameForType(-1), "Kest Smart UI");
    EXPECT_EQ(fontNameForType(2), "Kest Smart UI Bold");
}

TEST(WidgetsFontType, GivesChineseTheSystemFontWithoutTheWeight) {
    // The system font may be known by an alias, so its family is resolved through QFontInfo as
    // well before the two are compared.
    const QString systemFamily = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    for (const char* language : {"zh-Hans-CN", "zh-Hant-TW"}) {
        // A plain TEST does not run the fixture's SetUp or TearDown, so this test sets and clears
        // the languages itself.
        UIHelper::setPreferredLanguages(QStringList{language});
        for (const std::int64_t fontType : {0, 1, 2, 3}) {
            SCOPED_TRACE(std::string(language) + " type " + std::to_string(fontType));
            const QFont font = UIHelper::getDesiredTypeFace(13, fontType);
            EXPECT_EQ(QFontInfo(font).family(), systemFamily);
            EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
            // Type 2 is the telling case, since it resolves to Bold under English.
            EXPECT_FALSE(QFontInfo(font).bold());
        }
    }
    UIHelper::setPreferredLanguages(std::nullopt);
}

TEST(WidgetsFontType, HasChineseGlyphsInstalled) {
    bool hasNotoCjk = false;
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        // Matches by prefix because the family names end in a region, as in "Noto Sans CJK SC".
        hasNotoCjk = hasNotoCjk || family.startsWith("Noto Sans CJK");
    }
    EXPECT_TRUE(hasNotoCjk);
}

TEST(WidgetsFontFaces, MapsTheTitleAndMeasuringFaces) {
    const QFontInfo title(fontNamed("Kest Display11_Light", 18));
    EXPECT_EQ(title.family(), "DejaVu Sans");
    EXPECT_EQ(title.styleName(), "ExtraLight");
    const QFontInfo measuring(fontNamed("Helvetica", 12));
    EXPECT_EQ(measuring.family(), "Liberation Sans");
    EXPECT_EQ(measuring.pixelSize(), 12);
}

TEST(WidgetsFontFaces, FallsBackToTheSystemFontAtTheAskedSizeAndLogsOnce) {
    // The capture starts before the first lookup, so the one message expected from the three
    // lookups falls within it.
    testing::LogCapture log;
    const QString systemFamily = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    for (int i = 0; i < 3; ++i) {
        const QFontInfo resolved(fontNamed("Kest Missing Face", 15));
        EXPECT_EQ(resolved.family(), systemFamily);
        EXPECT_EQ(resolved.pixelSize(), 15);
    }
    EXPECT_EQ(log.count("Kest Missing Face"), 1);
}

// Halves round up, so 12.5 gives 13. Results stay between 1 and 4096: Qt needs a pixel size above
// zero, and converting NaN or 1e12 straight to int would be undefined.
TEST(WidgetsFontFaces, KeepsPixelSizesWhole) {
    EXPECT_EQ(pixelSizeForPoints(12.4), 12);
    EXPECT_EQ(pixelSizeForPoints(12.5), 13);
    EXPECT_EQ(pixelSizeForPoints(0), 1);
    EXPECT_EQ(pixelSizeForPoints(-3), 1);
    EXPECT_EQ(pixelSizeForPoints(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(pixelSizeForPoints(1e12), 4096);
}

}  // namespace
}  // namespace app::widgets
