/*
 * Holds two digit checks to the same answers over a shared table, then pins down how they treat
 * texts without characters.
 */
#include "engine/values/DigitTests.h"

#include <gtest/gtest.h>

namespace {

using namespace app::values;

TEST(DigitTests, AcceptOnlyDecimalDigitsOfAnyScript) {
    const std::pair<QString, bool> cases[] = {
        {"0123456789", true},
        {QString::fromUtf8("\u0661\u0662\u0663"), true},       // Arabic-Indic digits
        {QString::fromUtf8("\U0001D7CE\U0001D7CF"), true},     // mathematical bold digits, outside the basic plane
        {"12a", false},
        {"-1", false},
        {"1.5", false},
        {" 1", false},
        {QString::fromUtf8("\u00B2"), false},                  // superscript two is no decimal digit
        {QString::fromUtf8("\u2167"), false},                  // Roman numeral eight
    };
    // The mathematical digits take two UTF-16 units each in a QString, so a check of single units
    // would wrongly refuse them.
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(isNumeric(text), expected) << text.toStdString();
        EXPECT_EQ(isDecimalNumber(text), expected) << text.toStdString();
    }
}

// An empty text passes because it holds no character that fails, but isDecimalNumber must tell a
// null QString from an empty one.
TEST(DigitTests, TreatEmptyAndAbsentTextsAsSpecified) {
    EXPECT_TRUE(isNumeric(""));
    EXPECT_TRUE(isDecimalNumber(""));
    EXPECT_FALSE(isDecimalNumber(QString()));
}

}  // namespace
