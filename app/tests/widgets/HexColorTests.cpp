/*
 * Feeds a table of texts to the hex colour reader and checks each channel of the result. Text with
 * no leading hex digits, empty text and absent text all give opaque black.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <optional>

#include <QString>

#include "widgets/UIHelper.h"

namespace app::widgets {
namespace {

struct HexCase {
    // Absent text is a separate case from empty text, hence the optional.
    std::optional<QString> text;
    int red;
    int green;
    int blue;
    friend void PrintTo(const HexCase& c, std::ostream* out) {
        *out << (c.text ? '"' + c.text->toStdString() + '"' : std::string("no text"));
    }
};

class WidgetsHexColor : public ::testing::TestWithParam<HexCase> {};

TEST_P(WidgetsHexColor, ReadsRedGreenAndBlueFromTheLowTwentyFourBits) {
    const QColor colour = UIHelper::colorWithHexColorString(GetParam().text);
    EXPECT_EQ(colour.red(), GetParam().red);
    EXPECT_EQ(colour.green(), GetParam().green);
    EXPECT_EQ(colour.blue(), GetParam().blue);
    // Alpha stays full even for eight digits, so a leading FF is not read as opacity.
    EXPECT_EQ(colour.alphaF(), 1.0f);
}

// Short numbers fill from the blue end: "12 34" stops at the space and leaves 0x12 in blue.
INSTANTIATE_TEST_SUITE_P(
    Table, WidgetsHexColor,
    ::testing::Values(HexCase{QString("D7DDDE"), 215, 221, 222}, HexCase{QString("d7ddde"), 215, 221, 222},
                      HexCase{QString("  0xD7DDDE"), 215, 221, 222}, HexCase{QString("\t\n0XFF"), 0, 0, 255},
                      HexCase{QString("FF123456"), 0x12, 0x34, 0x56},  // bits 24-31 ignored
                      HexCase{QString("12 34"), 0, 0, 0x12},            // one integer only
                      HexCase{QString("0x"), 0, 0, 0}, HexCase{QString("zz"), 0, 0, 0},
                      HexCase{QString("1FFFFFFFF"), 255, 255, 255},  // beyond 32 bits: the largest value
                      HexCase{QString(""), 0, 0, 0}, HexCase{std::nullopt, 0, 0, 0}));

}  // namespace
}  // namespace app::widgets
