#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "TransferMonitor.h"
#include "tone/GammaTablePacking.h"

// The PCM post table built from channel tables, sent to a Realtek monitor and
// read back by the lab's frame decoder.
namespace {

using namespace tintor;
using lab::transfers::GammaFrameFamily;

class PcmPostTable : public TransferTest {
protected:
    // The three channels as the monitor stored them.
    std::array<std::vector<std::uint16_t>, 3> sendAndDecode(Table red, Table green, Table blue) {
        connect(kScalerRealtek);
        EXPECT_EQ(Kest_VEDU_WriteUnCompressedPostLUTData_PCMMode_Realtek(red.data(), green.data(), blue.data()), 0);
        EXPECT_TRUE(decoded().faults().empty()) << decoded().faults().front();
        const auto* table = decoded().gammaTables().find(GammaFrameFamily::RealtekPostPcm, 4);
        if (table == nullptr) {
            ADD_FAILURE() << "no PCM post table received";
            return {};
        }
        return table->channels;
    }
    static Table constant(std::uint16_t value) {
        Table table;
        table.fill(value);
        return table;
    }
};

// Rows of the default PCM post table; a zero table keeps 80 % of them, a full
// one (16383, or more, which counts as 16383) moves 80 % of the way down to them.
TEST_F(PcmPostTable, EveryChannelMovesEightyPercentTowardTheDefaultTable) {
    const auto channels = sendAndDecode(constant(16383), constant(0), constant(40000));
    ASSERT_EQ(channels[0].size(), 1091u);
    struct Row {
        std::size_t position;
        int defaultValue;
    };
    for (const Row row : {Row{0, 0}, Row{8, 145}, Row{100, 3485}, Row{600, 12186}, Row{1023, 15887},
                          Row{1090, 16383}}) {
        SCOPED_TRACE(row.position);
        const int fromFull = 16383 + static_cast<int>(std::floor(0.8 * (row.defaultValue - 16383)));
        EXPECT_EQ(channels[0][row.position], fromFull);
        EXPECT_EQ(channels[1][row.position], static_cast<int>(std::floor(0.8 * row.defaultValue)));
        EXPECT_EQ(channels[2][row.position], fromFull);
    }
}

// With t[k] = 40k the table's own share at a position is a fifth of the entry
// at its input code: code 3 at position 79, four positions per code from there,
// code 255 at 1087 and after it; the start rises from code 0 to code 3.
TEST_F(PcmPostTable, PositionsFollowTheInputCodes) {
    Table linear{};
    for (std::size_t k = 0; k < linear.size(); ++k) linear[k] = static_cast<std::uint16_t>(40 * k);
    const auto defaults = sendAndDecode(constant(0), constant(0), constant(0))[0];
    const auto channels = sendAndDecode(linear, constant(0), linear);
    ASSERT_EQ(defaults.size(), 1091u);
    ASSERT_EQ(channels[0].size(), 1091u);
    const auto share = [&](std::size_t position) { return channels[0][position] - defaults[position]; };
    for (std::size_t position = 79; position <= 1087; ++position) {
        const double code = 3.0 + (static_cast<double>(position) - 79.0) / 4.0;
        ASSERT_EQ(share(position), 0.2 * 40.0 * code) << position;
    }
    for (std::size_t position = 1088; position < 1091; ++position) EXPECT_EQ(share(position), 0.2 * 40 * 255);
    EXPECT_EQ(share(0), 0);
    for (std::size_t position = 1; position < 79; ++position) {
        const double code = 3.0 * static_cast<double>(position) / 79.0;
        ASSERT_NEAR(share(position), 0.2 * 40.0 * code, 1.0) << position;
    }
    EXPECT_EQ(channels[2], channels[0]);
    EXPECT_EQ(channels[1], defaults);
}

TEST_F(PcmPostTable, OtherScalersAreRefusedWithoutTraffic) {
    Table table{};
    for (const std::int32_t scaler : {kScalerMStar, kScalerQuarnet, kScalerMStar21}) {
        SCOPED_TRACE(scaler);
        connect(scaler);
        EXPECT_EQ(Kest_VEDU_WriteUnCompressedPostLUTData_PCMMode_Realtek(table.data(), table.data(), table.data()),
                  -12);
        EXPECT_TRUE(monitor().writes.empty());
    }
}

}  // namespace
