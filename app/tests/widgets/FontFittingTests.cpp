/*
 * Checks how titles and texts are shrunk to fit, first through functions that take widths as
 * numbers, then through real buttons that measure their own titles. Push button fitting also takes
 * a function giving the width at a size, so the tests pass in a simple linear one and need no
 * installed font. The last test changes the preferred languages, a setting shared beyond the test,
 * and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QStringList>

#include "widgets/CustomImageCheckButton.h"
#include "widgets/FontFitting.h"
#include "widgets/KestCustomButton.h"
#include "widgets/Localiser.h"
#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

// A system font whose titles are `perPoint` pixels wide per point of size.
auto systemFontOfWidth(double perPoint, std::vector<double>* sizesTried = nullptr) {
    // The vector is held by pointer, so it must outlive the returned function. With a null pointer
    // the sizes are not recorded.
    return [perPoint, sizesTried](double points) {
        if (sizesTried) sizesTried->push_back(points);
        return perPoint * points;
    };
}

// The overflow is the width at 18 less the button's 100, and it picks the first size to try. From
// there the size drops a point at a time until the system font's width fits: 125 is 25 over, so 15
// is tried, and 15 × 5 = 75 fits.
TEST(WidgetsTitleFitting, PushButtonStartsFromTheOverflowAtEighteen) {
    struct Case {
        double widthAt18;
        double perPointInSystemFont;
        double size;
    };
    const Case cases[] = {
        {80, 5, 13},    // fits at 18: drawn at 13
        {100, 5, 13},   // exactly as wide as the button
        {110, 5, 16},   // up to 20 too wide: 16, whose system width 80 fits
        {110, 6.5, 15}, // 16 → 104, 15 → 97.5
        {125, 5, 15},   // 20 to 30 too wide: 15
        {131, 5, 14},   // over 30 too wide: 14
        {131, 7.5, 13}, // 14 → 105, 13 → 97.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthAt18);
        EXPECT_EQ(pushButtonTitleSize(100, c.widthAt18, systemFontOfWidth(c.perPointInSystemFont)), c.size);
    }
}

TEST(WidgetsTitleFitting, PushButtonShrinkingStopsAtSixPixels) {
    std::vector<double> sizesTried;
    // No title fits a width of 0, so only the lower limit ends the search. The overflow of 50
    // starts it at 14, and at 6 the title is still 18 wide.
    EXPECT_EQ(pushButtonTitleSize(0, 50, systemFontOfWidth(3, &sizesTried)), kSmallestShrinkSize);
    // Calling front() or back() on an empty vector is undefined, so the test must stop here if
    // nothing was tried.
    ASSERT_FALSE(sizesTried.empty());
    EXPECT_EQ(sizesTried.front(), 14);
    EXPECT_EQ(sizesTried.back(), 6);
}

TEST(WidgetsTitleFitting, TabAndCheckButtonThresholds) {
    // The limits belong to the larger size: 20 over still gives 16, and 30 over still gives 15. No
    // width function is passed, so even 400 stays at 14.
    const std::pair<double, double> tabCases[] = {{100, 18}, {101, 16}, {120, 16}, {121, 15},
                                                  {130, 15}, {131, 14}, {400, 14}};
    for (const auto& [widthAt18, size] : tabCases) {
        SCOPED_TRACE(widthAt18);
        EXPECT_EQ(tabButtonTitleSize(100, widthAt18), size);
    }
    // A title 150 wide at 20 in buttons of 120, 140 and 150.
    EXPECT_EQ(checkButtonTitleSize(120, 150), 13);
    EXPECT_EQ(checkButtonTitleSize(140, 150), 17);
    // A title exactly as wide as its button counts as fitting and keeps the full 20.
    EXPECT_EQ(checkButtonTitleSize(150, 150), 20);
}

TEST(WidgetsTitleFitting, JapaneseTutorialTitle) {
    struct Case {
        const char* title;
        const char* language;
        bool isJapaneseTutorial;
    };
    // The language matches in either case and with a region after it, but "jav" shows that sharing
    // the first two letters is not enough. "Start" fails on the title alone.
    const Case cases[] = {{"Tutorial", "ja", true},     {"Tutorial", "JA", true},  {"Tutorial", "ja-JP", true},
                          {"Tutorial", "jav", false},   {"Tutorial", "en", false}, {"Start", "ja", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.language);
        EXPECT_EQ(isJapaneseTutorialTitle(QString::fromLatin1(c.title), QStringLiteral("Tutorial"),
                                          QString::fromLatin1(c.language)),
                  c.isJapaneseTutorial);
    }
}

TEST(WidgetsTitleFitting, TextFieldThresholds) {
    struct Case {
        double textWidth;
        double textHeight;
        double size;
    };
    // A field 100 × 20 whose own font is 20.
    const Case cases[] = {{500, 20, 20}, {201, 21, 12}, {200, 21, 15}, {121, 21, 15},
                          {120, 21, 16}, {101, 21, 16}, {100, 21, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textWidth);
        // A text no taller than the field keeps its size however wide it is, as 500 × 20 shows.
        // Once it is taller, the width decides: 201 is over twice the field and gives 12, 121 is
        // over 1.2 times and gives 15, 101 gives 16, and 100 keeps 20.
        EXPECT_EQ(textFieldTextSize(20, c.textWidth, c.textHeight, 100, 20), c.size);
    }
}

TEST(WidgetsTitleFitting, ButtonsMeasureTheirOwnTitles) {
    KestCustomButton zeroWidth;
    zeroWidth.resize(0, 30);
    zeroWidth.setText(QStringLiteral("Calibrate the display"));
    EXPECT_EQ(zeroWidth.titleSize(), kSmallestShrinkSize);

    KestCustomButton wide;
    wide.resize(300, 30);
    wide.setText(QStringLiteral("OK"));
    // A title that fits at 18 is drawn at 13, as in the table for push buttons.
    EXPECT_EQ(wide.titleSize(), 13);

    CustomImageCheckButton check;
    check.resize(400, 20);
    check.setText(QStringLiteral("Remind me"));
    EXPECT_EQ(check.titleSize(), 20);
}

TEST(WidgetsTitleFitting, TutorialTitleDrawsAtElevenInJapanese) {
    KestCustomButton button;
    button.resize(300, 30);
    button.setXibLocKey(QStringLiteral("T_TUTORIAL"));
    EXPECT_EQ(button.text(), localizedString(QStringLiteral("T_TUTORIAL")));
    EXPECT_EQ(button.titleSize(), 13);
    UIHelper::setPreferredLanguages(QStringList{QStringLiteral("ja-JP")});
    const QString japaneseTutorial = localizedString(QStringLiteral("T_TUTORIAL"));
    // The string is looked up again after the language change, so the button holds the title that
    // the Japanese rule compares against.
    button.setText(japaneseTutorial);
    EXPECT_EQ(button.titleSize(), kJapaneseTutorialTitleSize);
    // The EXPECT checks above do not leave the function when they fail, so this reset is still
    // reached.
    UIHelper::setPreferredLanguages(std::nullopt);
}

}  // namespace
}  // namespace app::widgets
