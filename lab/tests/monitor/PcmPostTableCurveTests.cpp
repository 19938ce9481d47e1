#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "GammaTableValues.h"
#include "lab/monitor/GammaTableCurves.h"

// How the lab's gamma block reads a Realtek PCM post table: which input code
// each of its 1091 positions stands for.
namespace lab {
namespace {

using transfers::GammaFrameFamily;
using transfers::GammaTable;
using testing::kTopTableValue;

// A PCM post table whose value at position p is 15 p, so the output of an
// input shows the (fractional) position it was read at.
GammaTable positionTable() {
    std::vector<std::uint16_t> entries(1091);
    for (std::size_t p = 0; p < entries.size(); ++p) entries[p] = static_cast<std::uint16_t>(15 * p);
    GammaTable table;
    table.family = GammaFrameFamily::RealtekPostPcm;
    table.tableHeader = 4;
    table.channels = {entries, entries, entries};
    return table;
}

// Positions 0 to 79 cover codes 0 to 3; from there each code takes four
// positions, code 255 landing on position 1087.
TEST(PcmPostTableCurve, InputCodesReadTheirPositions) {
    const auto stage = makeGammaStage(positionTable(), 9);
    ASSERT_NE(stage, nullptr);
    struct Case {
        double code;
        double position;
    };
    for (const Case c : {Case{0.0, 0.0}, Case{1.5, 39.5}, Case{3.0, 79.0}, Case{4.0, 83.0}, Case{100.25, 468.0},
                         Case{128.0, 579.0}, Case{254.0, 1083.0}, Case{255.0, 1087.0}}) {
        SCOPED_TRACE(c.code);
        const Rgb out = stage->apply({c.code / 255.0, c.code / 255.0, c.code / 255.0});
        EXPECT_NEAR(out.red * kTopTableValue, 15.0 * c.position, 1e-6);
        EXPECT_EQ(out.green, out.red);
        EXPECT_EQ(out.blue, out.red);
    }
}

}  // namespace
}  // namespace lab
