/*
 * Checks which blocks a dump of the monitor's stored calibration data requests for a given kind,
 * scaler, model and option. The scripted monitor logs requests in a separate list per kind, and
 * the tests compare their number and fields with the result code. These lists grow over a test
 * unless it clears them, so some counts cover several dumps.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "HdrPanel.h"
#include "tone/CalibrationDataDump.h"

namespace {

using namespace tintor;

using CalibrationDataDump = HdrPanelTest;

// Field 2 of a tone-mapping request is the MaxCLL it asks for; the order of the requests is kept.
std::vector<int> clipPoints(const ScriptedMonitor& monitor) {
    std::vector<int> clips;
    for (const auto& request : monitor.toneMappingRequests) clips.push_back(request[2]);
    return clips;
}

TEST_F(CalibrationDataDump, ToneMapsOfEveryMaxCllTheModelSupports) {
    struct Case {
        const char* name;
        std::uint32_t scaler;
        std::uint32_t model;
        std::uint32_t option;
        std::int32_t result;
        std::vector<int> clips;
    };
    // The first MaxCLL depends on the model and option, while the other four are the same in each
    // supported case. An unsupported model or scaler gives -3 and no request.
    const Case cases[] = {
        {"monitor 36, option 1", 6, 36, 1, 0, {400, 1000, 2000, 4000, 10000}},
        {"monitor 55, option 2", 21, 55, 2, 0, {500, 1000, 2000, 4000, 10000}},
        {"extended 52", 6, 52, 1, 0, {350, 1000, 2000, 4000, 10000}},
        {"model outside the table", 6, 12, 1, -3, {}},
        {"scaler without tone maps", 5, 36, 1, -3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.toneMappingRequests.clear();
        EXPECT_EQ(Kest_VEDU_GetCalibrationData(51, kDumpToneMapping, c.scaler, c.model, c.option), c.result);
        EXPECT_EQ(clipPoints(monitor), c.clips);
        for (const auto& request : monitor.toneMappingRequests) {
            EXPECT_EQ(request[0], 51);
            // 12 pairs * 2 values * 2 bytes = 48.
            EXPECT_EQ(request[3], 48) << "12 pairs of 16-bit values";
        }
    }
}

TEST_F(CalibrationDataDump, FailedBlockFailsTheDumpButEveryBlockIsRead) {
    // Block calls: 0 the serial number, then the 1D LUT blocks.
    monitor.failingBlockCalls = {2};
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, kDump1DLut, 6, 36, 1), -2);
    // 256 / 60 rounds up to 5 blocks per channel, and 3 * 5 = 15. A dump that stopped at the
    // failure would have made fewer requests.
    ASSERT_EQ(monitor.lut1DRequests.size(), 15u) << "256 entries in blocks of 60, for three channels";
    EXPECT_EQ(monitor.lut1DRequests.back()[4], 3);
    EXPECT_EQ(monitor.lut1DRequests.back()[3], 3) << "the stored LUT kind";
}

TEST_F(CalibrationDataDump, TableSizesFollowTheScaler) {
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, kDump1DLut, 21, 36, 1), 0);
    // 1024 / 60 rounds up to 18 blocks per channel, the last one only partly filled.
    EXPECT_EQ(monitor.lut1DRequests.size(), 3u * 18u) << "1024 entries";
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, kDump3DLut, 21, 36, 1), 0);
    EXPECT_EQ(monitor.lut3DRequests.size(), 246u);
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, kDump3DLut, 20, 36, 1), -3);
    // Still the count of the dump before: scaler 20 is refused without a single request.
    EXPECT_EQ(monitor.lut3DRequests.size(), 246u);
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, kDumpMatrix, 5, 36, 1), 0);
    ASSERT_EQ(monitor.matrixRequests.size(), 1u);
    EXPECT_EQ(monitor.matrixRequests[0][1], 18);
    // A dump kind of 7 is refused with the same code as an unsupported scaler.
    EXPECT_EQ(Kest_VEDU_GetCalibrationData(27, 7, 6, 36, 1), -3);
}

TEST_F(CalibrationDataDump, FramedByTheMonitorsDumpState) {
    Kest_VEDU_GetCalibrationData(27, kDumpMatrix, 6, 36, 1);
    // At least two writes are needed for the first and the last to be different ones, the opening
    // 4 and the closing 5.
    ASSERT_GE(monitor.writes.size(), 2u);
    EXPECT_EQ(monitor.writes.front(), (std::pair<std::int32_t, std::uint16_t>{0xEB, 4}));
    EXPECT_EQ(monitor.writes.back(), (std::pair<std::int32_t, std::uint16_t>{0xEB, 5}));
}

}  // namespace
