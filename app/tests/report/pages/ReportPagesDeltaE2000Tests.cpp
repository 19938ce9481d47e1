#include "PagesTestKit.h"
#include <array>

namespace app::report::testing {
namespace {

struct PublishedPair {
    std::array<double, 3> first;   // L*, a*, b*
    std::array<double, 3> second;
    double deltaE2000;
};

// Sharma, Wu and Dalal (2005), CIEDE2000 test data, Table 1: pairs that
// exercise the hue wrap, the mean-hue rule and lightness-only differences.
const PublishedPair kPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

class ReportPagesDeltaE2000 : public PagesTest {};

// The published differences of the pairs (the engine's own colour-difference
// tests check it against them), stored as a run stores them, print rounded to
// three decimals.
TEST_F(ReportPagesDeltaE2000, PrintsThePublishedTestPairsToThreeDecimals) {
    RunFixture run = pagesFixture(kLut1dBasic);
    for (std::size_t pair = 0; pair < std::size(kPairs); ++pair) {
        run.result->stValidationColorPatchesInfo[pair + 1].fdE2000 = float(kPairs[pair].deltaE2000);
    }
    const QStringList rows = tableRows(pageText(writeReport(run), 3), 8);
    ASSERT_EQ(rows.size(), 45);
    for (std::size_t pair = 0; pair < std::size(kPairs); ++pair) {
        SCOPED_TRACE(pair);
        const QString printed = rows[int(pair) + 1].split(u' ').back();
        ASSERT_EQ(printed.section(u'.', 1).size(), 3) << qPrintable(printed);
        // Within half a unit of the third decimal; a published value ending
        // in 5 may round either way.
        EXPECT_LE(std::abs(printed.toDouble() - kPairs[pair].deltaE2000), 0.0005 + 1e-9) << qPrintable(printed);
    }
}

}  // namespace
}  // namespace app::report::testing
