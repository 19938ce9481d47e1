/*
 * Sends known tables through the exported packers to a simulated monitor and compares the input
 * with what the lab's decoder makes of the writes. A parameterised test runs one row per
 * combination of scaler and packer: it connects the scaler, packs three curves, finds the decoded
 * table by family and header, and confirms its length before the row's check looks at the entries.
 * STM tables, the default PCM table, the full 3D LUT and the HDR blocks have tests of their own,
 * since their results need other comparisons. STM, for example, returns entries at reduced
 * resolution and is compared within a tolerance.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "TransferMonitor.h"
#include "frame/RunGlobals.h"
#include "monitor/LutFileCalibrationState.h"
#include "tone/LutFileTransfers.h"
#include "monitor/LutTransfer.h"
#include "tone/GammaTablePacking.h"

// Every frame family packed by the engine, sent through the callback table and
// decoded by the lab's monitor side, then compared with what was packed.
namespace {

using namespace tintor;
using lab::transfers::GammaFrameFamily;

// A rising power curve up to `top`, different per channel.
Table curve(std::uint16_t top, double exponent) {
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Entry 0 is 0 and entry 255 is exactly `top`, since 1 raised to any exponent is 1. The
        // curve never falls, and the checks that look for a value between two neighbours rely on
        // that.
        table[i] = static_cast<std::uint16_t>(std::lround(top * std::pow(static_cast<double>(i) / 255.0, exponent)));
    }
    return table;
}

struct Channels {
    Table red, green, blue;
    // Index 0 is red and 1 is green; any other index gives blue.
    const Table& operator[](int channel) const { return channel == 0 ? red : channel == 1 ? green : blue; }
};

Channels channelsUpTo(std::uint16_t top) {
    // The exponents differ so that a channel decoded in another's place would not match.
    return {curve(top, 2.2), curve(top, 2.0), curve(top, 2.4)};
}

// What the decoded entry k must be, and how far it may be from it.
struct Expectation {
    // Exact decoded length. The test asserts it before calling `check`, which can then index the
    // decoded vector directly.
    std::size_t entries;
    std::function<void(const Table& input, const std::vector<std::uint16_t>& decoded)> check;
};

// Compares decoded entry k with input entry stride * k + offset and stops quietly at the end of
// the shorter side, so it proves nothing about the length. With stride 8 and offset 7, k = 31 is
// input entry 255. A failed assertion returns from this function only, not from its caller.
void expectEntriesAt(const Table& input, const std::vector<std::uint16_t>& decoded, std::size_t stride,
                     std::size_t offset) {
    for (std::size_t k = 0; k < decoded.size() && stride * k + offset < input.size(); ++k) {
        ASSERT_EQ(decoded[k], input[stride * k + offset]) << "entry " << k;
    }
}

struct RoundTrip {
    const char* name;
    std::int32_t scaler;
    // Highest entry of the input curves. It must lie within the range of the scaler's LUT, because
    // a clamped entry would no longer equal the input it is compared with.
    std::uint16_t top;
    std::function<std::int32_t(Channels&)> pack;
    GammaFrameFamily family;
    // Header word of the red frame; the table found under it holds all three channels.
    std::uint16_t tableHeader;
    Expectation expectation;
};

class LutRoundTrip : public TransferTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(LutRoundTrip, DecodedTableMatchesThePackedOne) {
    const RoundTrip& trip = GetParam();
    connect(trip.scaler);
    Channels input = channelsUpTo(trip.top);

    ASSERT_EQ(trip.pack(input), 0);

    // front() is evaluated only when the expectation fails, and then the list has an element.
    EXPECT_TRUE(decoded().faults().empty()) << decoded().faults().front();
    const auto* table = decoded().gammaTables().find(trip.family, trip.tableHeader);
    ASSERT_NE(table, nullptr);
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(testing::Message() << "channel " << channel);
        ASSERT_EQ(table->channels[channel].size(), trip.expectation.entries);
        trip.expectation.check(input[channel], table->channels[channel]);
    }
}

const Expectation kWholeTable{256, [](const Table& in, const auto& out) { expectEntriesAt(in, out, 1, 0); }};
const Expectation kThirtyTwoSamples{32, [](const Table& in, const auto& out) { expectEntriesAt(in, out, 8, 7); }};
// Four expanded entries per table step: entry 4i is table entry i, the ones between lie between them.
void expectExpanded(const Table& in, const std::vector<std::uint16_t>& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out[4 * i], in[i]) << i;
        // Entry 255 has no right-hand neighbour; the loop below covers the positions after it.
        if (i + 1 == in.size()) break;
        for (std::size_t j = 1; j < 4; ++j) {
            ASSERT_GE(out[4 * i + j], in[i]) << i;
            ASSERT_LE(out[4 * i + j], in[i + 1]) << i;
        }
    }
    // The flat tail starts at 4 x 255 = 1020 and has four entries in a table of 1024 and five in
    // one of 1025, so one function serves both lengths.
    for (std::size_t j = 1020; j < out.size(); ++j) EXPECT_EQ(out[j], in[255]);
}
const Expectation kExpanded1024{1024, expectExpanded};
const Expectation kExpanded1025{1025, expectExpanded};

// Sample k sits at expanded entry 8k + 7, between table entries 2k + 1 and 2k + 2.
const Expectation kMStarSamples{128, [](const Table& in, const auto& out) {
    // Sample 127 stays out of the loop because 2k + 2 would be 256, past the table. Its position,
    // 1023, lies in the flat tail, so it must equal entry 255.
    for (std::size_t k = 0; k < 127; ++k) {
        ASSERT_GE(out[k], in[2 * k + 1]) << k;
        ASSERT_LE(out[k], in[2 * k + 2]) << k;
    }
    EXPECT_EQ(out[127], in[255]);
}};

const Expectation kRealtekWords{257, [](const Table& in, const auto& out) {
    // The 256 table entries are followed by one closing word, 1023, that does not depend on the
    // input.
    expectEntriesAt(in, out, 1, 0);
    EXPECT_EQ(out[256], 1023);
}};

// The pre table is the red channel's, for all three.
const Expectation kRealtekPre{129, [](const Table&, const auto& out) {
    // The input handed in belongs to the channel being checked, so red's curve is built again
    // here. Samples 0 to 127 are entries 0, 2, ..., 254; the helper stops there, as 2 x 128 is
    // past the table, and sample 128 is entry 255.
    const Table red = curve(65535, 2.2);
    expectEntriesAt(red, out, 2, 0);
    EXPECT_EQ(out[128], red[255]);
}};

std::int32_t withTables(std::int32_t (*packer)(std::uint16_t*, std::uint16_t*, std::uint16_t*), Channels& c) {
    return packer(c.red.data(), c.green.data(), c.blue.data());
}

// Header words repeat between families (68 in three of them), so the lookup needs the family as
// well as the header.
const RoundTrip kRoundTrips[] = {
    {"RealtekWordByWord", 9, 65535, [](Channels& c) { return withTables(Kest_VEDU_WriteLUTData_RealTek, c); },
     GammaFrameFamily::RealtekWords, 12, kRealtekWords},
    {"NovatekWordByWord", 18, 1023, [](Channels& c) { return withTables(Kest_VEDU_WriteLUTData_Novatek, c); },
     GammaFrameFamily::NovatekDeltas, 68, kThirtyTwoSamples},
    {"NovatekUsb", 19, 1023, [](Channels& c) { return withTables(Kest_VEDU_WriteLUTData_Novatek, c); },
     GammaFrameFamily::NovatekDeltas, 68, kThirtyTwoSamples},
    {"QuarnetDeltas", 6, 16383, [](Channels& c) { return withTables(Kest_VEDU_WriteLUTData_MStar_Quarnet, c); },
     GammaFrameFamily::QuarnetDeltas, 68, kThirtyTwoSamples},
    {"MStarCompressed", 5, 4095, [](Channels& c) { return withTables(Kest_VEDU_WriteLUTData_MStar, c); },
     GammaFrameFamily::MStarDeltas, 68, kMStarSamples},
    {"MStarUncompressed", 5, 4095,
     [](Channels& c) { return withTables(Kest_VEDU_WriteUnCompressedLUTData_MStar, c); },
     GammaFrameFamily::MStarUncompressed, 4, kExpanded1024},
    {"MStarUncompressed21", 21, 16383,
     [](Channels& c) { return withTables(Kest_VEDU_WriteUnCompressedLUTData_MStar, c); },
     GammaFrameFamily::MStarUncompressed, 4, kExpanded1024},
    {"QuarnetUncompressedHdr2With3DLut", 6, 16383,
     [](Channels& c) {
         // Both options are globals that outlive the call. They are set just before it and cleared
         // before returning, or later tests would run with them still on.
         eCurrentHDROption = 2;
         eCurrent3DLUToption = 4;
         const std::int32_t result = withTables(Kest_VEDU_WriteUnCompressedLUTData_MStar_Quarnet, c);
         eCurrentHDROption = eCurrent3DLUToption = 0;
         return result;
     },
     GammaFrameFamily::QuarnetUncompressed, 133, kWholeTable},
    {"RealtekPostOcgDicom", 9, 16383,
     [](Channels& c) {
         return Kest_VEDU_WriteUnCompressedPostLUTData_OCGMode_Realtek(c.red.data(), c.green.data(), c.blue.data(), 30);
     },
     GammaFrameFamily::RealtekPostOcg, 36, kExpanded1025},
    {"RealtekPre", 9, 65535,
     [](Channels& c) {
         return Kest_VEDU_WriteUnCompressedPreLUTData_Realtek(c.red.data(), c.green.data(), c.blue.data(), 22, false);
     },
     GammaFrameFamily::RealtekPre, 25, kRealtekPre},
};

// The row names become test names, so they have to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryFrameFamily, LutRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Anchor rows of the default PCM post table.
TEST_F(TransferTest, DefaultPcmPostTableArrivesInAllChannels) {
    connect(kScalerRealtek);
    ASSERT_EQ(Kest_VEDU_WriteCalculatedDefaultPostLUTData_PCMMode_Realtek(), 0);

    const auto* table = decoded().gammaTables().find(GammaFrameFamily::RealtekPostPcm, 4);
    ASSERT_NE(table, nullptr);
    // Pairs of position and expected value. From 74 to 75 the table rises by exactly 100, the
    // upper bound of the step check below.
    const std::pair<std::size_t, std::uint16_t> rows[] = {
        {0, 0},      {1, 30},      {8, 145},     {15, 288},     {22, 374},     {23, 413},     {50, 961},
        {51, 1014},  {74, 1805},   {75, 1905},   {76, 1998},    {100, 3485},   {200, 6500},   {400, 9845},
        {600, 12186}, {800, 14082}, {1000, 15712}, {1023, 15887}, {1087, 16361}, {1090, 16383}};
    for (int channel = 0; channel < 3; ++channel) {
        const auto& entries = table->channels[channel];
        ASSERT_EQ(entries.size(), 1091u);
        for (const auto& [position, value] : rows) EXPECT_EQ(entries[position], value) << position;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            // The subtraction is done in int, so a falling pair gives a negative number and fails
            // here instead of wrapping to a large one.
            ASSERT_GE(entries[i] - entries[i - 1], 6) << i;
            ASSERT_LE(entries[i] - entries[i - 1], 100) << i;
        }
    }
}

// STM: a 16-bit table with steep stretches, so that the extra stream carries part of it.
struct StmCase {
    const char* name;
    // The steep rise follows this entry: with 100 and one step, it lies between entries 100 and
    // 101.
    std::size_t steepFrom;
    std::size_t steepSteps;
    std::uint16_t steepRise;  // per table step
    bool hasExtraStream;
};

class StmRoundTrip : public TransferTest, public ::testing::WithParamInterface<StmCase> {};

TEST_P(StmRoundTrip, EntriesComeBackWithinTheirResolution) {
    const StmCase& c = GetParam();
    connect(kScalerSTM);
    Table input{};
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        // The highest entry in the cases below is 40 x 900 + 215 x 100 = 57500. The cap at 65535
        // keeps a steeper case from wrapping.
        input[i] = static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 65535));
        value += i >= c.steepFrom && i < c.steepFrom + c.steepSteps ? c.steepRise : 100;
    }
    // All channels carry the same curve, so `input` can be compared with each of the three decoded
    // ones.
    Table green = input;
    Table blue = input;

    ASSERT_EQ(Kest_VEDU_WriteLUTData_STM(input.data(), green.data(), blue.data()), 0);

    EXPECT_TRUE(decoded().faults().empty()) << decoded().faults().front();
    const auto* table = decoded().gammaTables().find(GammaFrameFamily::Stm, 1);
    ASSERT_NE(table, nullptr);
    for (int channel = 0; channel < 3; ++channel) {
        const auto& entries = table->channels[channel];
        ASSERT_EQ(entries.size(), 1024u);
        for (std::size_t i = 0; i < 256; ++i) {
            // 14-bit entries; 12-bit inside the extra stream's span.
            ASSERT_NEAR(entries[4 * i] * 4.0, input[i], 16.0) << i;
        }
    }
    // Red's header word is 1, and 32 is added when an extra stream goes with the main one. Looking
    // at red is enough, as the channels are equal.
    const bool sentExtra = std::any_of(monitor().writes.begin(), monitor().writes.end(),
                                       [](const auto& write) { return write.first == 0xE6 && write.second == 1 + 32; });
    EXPECT_EQ(sentExtra, c.hasExtraStream);
}

const StmCase kStmCases[] = {
    {"GentleCurve", 0, 0, 0, false},
    {"OneSteepStep", 100, 1, 3000, true},     // one wide group: mode 3
    {"FourSteepSteps", 60, 4, 2200, true},    // a few wide groups: mode 2 or 1
    {"LongSteepStretch", 20, 40, 900, true},  // more than eight wide groups: mode 0
};

INSTANTIATE_TEST_SUITE_P(Spans, StmRoundTrip, ::testing::ValuesIn(kStmCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TransferTest, Full3DLutArrivesValueForValue) {
    connect(kScalerQuarnet);
    std::vector<std::uint16_t> lut(kFull3DLutValues);
    // The values wrap at 65536, but 37 is odd and there are fewer than 65536 of them, so none
    // repeats and a shifted or swapped value shows up.
    for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = static_cast<std::uint16_t>(i * 37);

    // A count above the full LUT is accepted: the surplus of 5 is ignored, and 14739 is the count
    // written to the monitor.
    ASSERT_EQ(Send3DLUTFullData(lut.data(), static_cast<int>(lut.size() + 5)), 0);

    ASSERT_TRUE(decoded().lut3D().has_value());
    EXPECT_EQ(*decoded().lut3D(), lut);
    EXPECT_EQ(std::count(monitor().writes.begin(), monitor().writes.end(), std::make_pair(0xEC, std::uint16_t{14739})),
              1);
}

// HDR blocks with the encodings of luminance 0.05 (00 00 01 F4) and white x 0.3127 (00 00 0C 37).
TEST_F(TransferTest, HdrBlocksArriveThroughTheirCurvesCallback) {
    struct Case {
        std::uint32_t curve;
        std::size_t length;
        std::uint16_t header;
    };
    // Block length and header go with the curve: 90 bytes for curves 0 and 1, 46 for curve 2, and
    // headers 8 apart.
    for (const Case c : {Case{0, 90, 6}, Case{1, 90, 14}, Case{2, 46, 22}}) {
        SCOPED_TRACE(c.curve);
        connect(kScalerQuarnet);
        std::vector<std::uint8_t> block(c.length, 0);
        // Values are big-endian. 0x03E8 is 1000 in whole units, while 0x01F4 = 500 and 0x0C37 =
        // 3127 count units of 0.0001.
        block[0] = 0x03, block[1] = 0xE8;                           // MaxCLL 1000
        block[4] = 0x01, block[5] = 0xF4;                           // min luminance 0.05
        block[12] = 0x0C, block[13] = 0x37;                         // white x 0.3127
        block[42] = 0x00, block[43] = 152;                          // HLG gamma 1.2, PQ source nit 0 = 152

        ASSERT_EQ(Kest_VEDU_Write_HDR_Data_MStar_USB_Quarnet(block.data(), c.curve, static_cast<std::uint32_t>(c.length)), 0);

        ASSERT_EQ(decoded().hdrBlocks().size(), 1u);
        const auto& hdr = decoded().hdrBlocks().front();
        EXPECT_EQ(hdr.header, c.header);
        EXPECT_EQ(hdr.maxCll, 1000);
        EXPECT_DOUBLE_EQ(hdr.minLuminance, 0.05);
        EXPECT_DOUBLE_EQ(hdr.white.x, 0.3127);
        // Bytes 42 and 43 mean different things by curve: the system gamma code for curve 2, the
        // first tone-mapping source for curves 0 and 1. The one value 152 serves all three cases.
        if (c.curve == 2) {
            EXPECT_EQ(hdr.systemGammaCode, 152);
        } else {
            ASSERT_EQ(hdr.toneMapping.size(), 12u);
            EXPECT_EQ(hdr.toneMapping[0].sourceNits, 152);
        }
    }
}

}  // namespace
