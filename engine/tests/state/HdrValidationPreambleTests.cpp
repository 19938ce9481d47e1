#include <algorithm>

#include "StateFixture.h"
#include "runs/HdrValidationPreamble.h"

namespace {

using namespace tintor;

// The patch kind the preamble chooses, and the monitor ids it reads for the
// bit format of a PQ run on internal patterns (the extended id only where the
// monitor reports one).
TEST_F(StateTest, HdrPreambleReadsTheMonitorIdsForThePqBitFormat) {
    const struct {
        const char* what;
        std::int32_t option;
        bool internal;
        std::uint16_t monitorIdWord;  // bit 15: an extended id follows
        std::int32_t patchMode;
        std::int32_t level;
        bool readsId;
        bool readsExtendedId;
    } cases[] = {
        {"PQ on internal patterns", 1, true, 0x2500, 3, 10000, true, false},
        {"PQ signal on internal patterns, extended id", 3, true, 0x8000, 3, 10000, true, true},
        {"HLG on internal patterns", 4, true, 0x2500, 1, 0, false, false},
        {"PQ on host patches", 1, false, 0x2500, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useScaler(21);
        monitor.reads.clear();
        monitor.registers[0xEF] = c.monitorIdWord;
        sTargets.eHDROption = c.option;
        stCalibrationInput.bIsInternalPatternMonitor = c.internal;
        stAPIColorPatchType patch;
        patch.nPatternRange = 7;
        ASSERT_TRUE(runHdrValidationPreamble(patch));
        EXPECT_EQ(patch.nPatchMode, c.patchMode);
        EXPECT_EQ(patch.nPatternLevel, c.level);
        if (c.patchMode == 3) {
            EXPECT_EQ(patch.nPatternRange, 0) << "the monitors' bit format";
        }
        const auto read = [&](std::int32_t opcode) {
            return std::count(monitor.reads.begin(), monitor.reads.end(), opcode) > 0;
        };
        EXPECT_EQ(read(0xEF), c.readsId);
        EXPECT_EQ(read(0xA1), c.readsExtendedId);
    }
    stCalibrationInput = AlgorithmInput{};
}

}  // namespace
