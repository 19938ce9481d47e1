/*
 * Checks the light a simulated monitor emits for HDR patterns, with and without calibration blocks
 * sent to it beforehand. The usual path is to build a monitor from a lab description, send a PQ or
 * HLG block, show a grey 10-bit pattern, and compare its luminance with a value worked out from
 * the block. A block applies only to patterns that match its curve, its level and the picture
 * mode, so the tests change one of these at a time. Luminances of host-drawn white and black serve
 * as the limits to which HDR light is clipped.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "lab/monitor/HdrRendering.h"
#include "lab/monitor/HdrTransferFunctions.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"

namespace lab {
namespace {

using platform::panelink::BlockTransfer;

// Header words written to register 0xE6 ahead of a block, saying which curve the block is for.
// They are different numbers from the pattern kinds below, and a pattern uses a block only if the
// two name the same curve.
constexpr std::uint16_t kPqClipping = 6;
constexpr std::uint16_t kPqSignal = 14;
constexpr std::uint16_t kHlg = 22;
constexpr int kClippingKind = 1;
constexpr int kSignalKind = 2;
constexpr int kHlgKind = 3;
// Range codes choose the full scale of a pattern's code: 1023 for ten bits, 65535 for sixteen and
// 255 for eight.
constexpr std::uint8_t kTenBitRange = 0;
constexpr std::uint8_t kSixteenBitRange = 1;
constexpr std::uint8_t kEightBitRange = 2;

using NitTable = std::array<std::array<std::uint16_t, 2>, 12>;

// A rolled-off table: the identity up to 100 cd/m2, then down to 500 cd/m2 at 10000.
constexpr NitTable kRollOff{{{0, 0}, {2, 2}, {10, 10}, {33, 33}, {55, 55}, {100, 100}, {200, 180}, {300, 240},
                             {1000, 400}, {2000, 450}, {4000, 480}, {10000, 500}}};

// Reports a missing file with a non-fatal failure, since GoogleTest's fatal assertions cannot be
// used in a function that returns a value. The test then goes on with a default description, so
// look at this failure first.
LabDescription hdrLab(const char* file) {
    const auto load = loadLabDescription(labDataFolder() / file);
    if (!load) ADD_FAILURE() << load.error;
    return load ? *load.description : LabDescription{};
}

// Words go into blocks high byte first: 1000 is 0x03E8 and is stored as 0x03, 0xE8. The block must
// already reach to offset + 1, as nothing here makes it grow.
void putWord(std::vector<std::uint8_t>& block, std::size_t offset, std::uint16_t word) {
    block[offset] = static_cast<std::uint8_t>(word >> 8);
    block[offset + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

class HdrPatterns : public ::testing::Test {
protected:
    // Must come first in a test, because the monitor pointer is null until then. Brightness is set
    // to the curve's maximum so that the panel's peak is available.
    void useLab(const LabDescription& description) {
        monitor = std::make_shared<VirtualMonitor>(description);
        write(0x10, description.panel.brightnessCurve.maximumLevel);
    }
    // A failed fatal assertion in a helper leaves only the helper; the calling test continues.
    void write(std::uint8_t opcode, std::uint16_t value) {
        ASSERT_EQ(monitor->writeRegister(opcode, value), MonitorAnswer::Ok);
    }
    // The transfer: header word on 0xE6, then the block through its callback.
    void sendBlock(std::uint16_t header, const std::vector<std::uint8_t>& block) {
        // The header goes first, as the block itself is sent without it. The status read back from
        // the same register tells whether the monitor took the block, and 2 means it did.
        write(0xE6, header);
        const auto transfer = header == kHlg ? BlockTransfer::HlgPanelInformation : BlockTransfer::PqPanelInformation;
        ASSERT_EQ(monitor->receiveBlock(transfer, block, 1, 0), MonitorAnswer::Ok);
        std::uint16_t status = 0, maximum = 0;
        ASSERT_EQ(monitor->readRegister(0xE6, status, maximum), MonitorAnswer::Ok);
        ASSERT_EQ(status, 2) << "the block was not taken";
    }
    void sendPq(std::uint16_t header, std::uint16_t maxCll, const NitTable& table) {
        // Twelve pairs of source and target start at byte 42, four bytes apart. The last pair
        // takes bytes 86 to 89 and so fills the 90 bytes exactly; a thirteenth would run past the
        // end.
        std::vector<std::uint8_t> block(90, 0);
        putWord(block, 0, maxCll);
        for (std::size_t k = 0; k < table.size(); ++k) {
            putWord(block, 42 + 4 * k, table[k][0]);
            putWord(block, 44 + 4 * k, table[k][1]);
        }
        sendBlock(header, block);
    }
    void sendHlg(std::uint16_t systemGammaCode) {
        std::vector<std::uint8_t> block(46, 0);
        putWord(block, 42, systemGammaCode);
        sendBlock(kHlg, block);
    }
    // The light of a grey 10-bit pattern, cd/m^2.
    double greyLight(int kind, std::uint16_t level, std::uint16_t code, std::uint8_t range = kTenBitRange) {
        // The pattern stays on screen after the luminance is returned, which lets a test read the
        // full XYZ of the same pattern afterwards.
        const auto block = encodeTenBitGrey(code, range, level, static_cast<std::uint8_t>(kind), 0);
        EXPECT_EQ(monitor->receiveBlock(BlockTransfer::TenBitPattern, block, 2, 0), MonitorAnswer::Ok);
        return monitor->emissionAt(6).Y;
    }
    // The 16-bit code of the PQ signal of a content luminance.
    static std::uint16_t pqCode(double luminance) {
        // Sixteen bits keep rounding of the signal small, so a content luminance can be checked
        // closely. 100 cd/m2 has a signal near 0.508 and a code of about 33300.
        return static_cast<std::uint16_t>(std::lround(hdr::pqSignal(luminance) * 65535.0));
    }
    // The light of a host-drawn grey (no internal pattern over it).
    double hostGrey(int code) {
        // The internal pattern covers the host patch, so it is removed first; otherwise the
        // reading would still be that of the last HDR pattern.
        monitor->clearInternalPattern();
        monitor->setHostPatch({code, code, code});
        return monitor->emissionAt(6).Y;
    }
    double sdrWhite() { return hostGrey(255); }
    double sdrBlack() { return hostGrey(0); }

    platform::ScopedTimeScale noWaiting{0.0};
    std::shared_ptr<VirtualMonitor> monitor;
};

TEST(HdrToneMap, IsStraightBetweenItsPointsInSourceOrderAndFlatOutsideThem) {
    // Out of order and with 100 given twice. Between 10 and 100 the first of the two applies, so
    // 55, halfway, gives 20 + 0.5 * 80 = 60. Above 100 the second applies, so 550, halfway to
    // 1000, gives 150 + 0.5 * 250 = 275.
    const std::vector<transfers::NitPair> unordered{{1000, 400}, {10, 20}, {100, 100}, {10000, 500}, {100, 150}};
    const struct {
        double source;
        double target;
    } cases[] = {
        {0.0, 20.0},      // below the lowest point: its target
        {10.0, 20.0},     {55.0, 60.0},
        {100.0, 150.0},   // a repeated source: the later point from there on
        {550.0, 275.0},   {1000.0, 400.0}, {5500.0, 450.0},
        {12000.0, 500.0},  // above the highest point: its target
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_NEAR(toneMappedLuminance(unordered, c.source), c.target, 1e-9);
    }
    EXPECT_DOUBLE_EQ(toneMappedLuminance({}, 321.0), 321.0) << "an empty table maps nothing";
}

TEST_F(HdrPatterns, APqBlockChangesTheLightAsItsTableSays) {
    useLab(hdrLab("hdr-pq-1000.json"));
    sendPq(kPqSignal, 1000, kRollOff);
    const struct {
        double content;
        double shown;
    } cases[] = {{100.0, 100.0}, {150.0, 140.0}, {650.0, 320.0}, {1000.0, 400.0}, {7000.0, 490.0}};
    // Apart from 100 and 1000, which are table points, the contents lie halfway between two
    // points. 650 lies between 300 and 1000, whose targets are 240 and 400, and so shows 320.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_NEAR(greyLight(kSignalKind, 1000, pqCode(c.content), kSixteenBitRange), c.shown, c.shown * 0.002);
    }
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 1023), 500.0, 0.5) << "full signal: the table's last target";
}

TEST_F(HdrPatterns, APatternWithoutABlockOfItsCurveAndMaxCllShowsTheSignalClippedAtThePanelPeak) {
    useLab(hdrLab("hdr-pq-1000.json"));
    // Taken before the first HDR pattern and used as the clipping limit. The brightness is not
    // changed later in this test, so it stays valid.
    const double peak = sdrWhite();
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 520), 100.2, 0.3) << "no block at all";
    sendPq(kPqSignal, 1000, kRollOff);
    const struct {
        const char* name;
        int kind;
        std::uint16_t level;
    } uncalibrated[] = {{"another MaxCLL", kSignalKind, 2000}, {"the other PQ curve", kClippingKind, 1000}};
    for (const auto& c : uncalibrated) {
        SCOPED_TRACE(c.name);
        // With the table applied, 650 would be shown as 320. Seeing 650 proves that a block for
        // another level or another curve is not borrowed.
        EXPECT_NEAR(greyLight(c.kind, c.level, pqCode(650.0), kSixteenBitRange), 650.0, 1.5);
        EXPECT_NEAR(greyLight(c.kind, c.level, 1023), peak, 1e-6) << "10000 cd/m2 clips at the panel's white";
    }
    sendPq(kPqClipping, 1000, kRollOff);
    EXPECT_NEAR(greyLight(kClippingKind, 1000, 1023), 500.0, 0.5) << "and its own block applies once received";
}

TEST_F(HdrPatterns, TheLightClipsAtThePanelsWhiteAndBlackAtTheBrightnessInUse) {
    useLab(hdrLab("hdr-pq-1000.json"));
    NitTable beyondThePanel = kRollOff;
    // Asks for 4000 cd/m2 at full signal, which is meant to lie beyond the panel, so that the
    // panel and not the table sets the limit.
    beyondThePanel[11] = {10000, 4000};
    sendPq(kPqSignal, 10000, beyondThePanel);
    for (const std::uint16_t level : {std::uint16_t{255}, std::uint16_t{128}, std::uint16_t{40}}) {
        SCOPED_TRACE(level);
        write(0x10, level);
        // White and black are measured again after each brightness change, because the limits move
        // with it.
        const double white = sdrWhite();
        const double black = sdrBlack();
        EXPECT_NEAR(greyLight(kSignalKind, 10000, 1023), white, 1e-6);
        EXPECT_NEAR(greyLight(kSignalKind, 10000, 0), black, 1e-9);
        // At a low brightness the panel may not reach 100 cd/m2, and the pattern would then be
        // clipped instead of shown at its absolute luminance.
        if (white > 100.0) {
            EXPECT_NEAR(greyLight(kSignalKind, 10000, 520), 100.2, 0.3) << "absolute below the peak";
        }
    }
}

TEST_F(HdrPatterns, TheCodeIsReadOnTheScaleOfItsRangeCode) {
    useLab(hdrLab("hdr-pq-1000.json"));
    // The same signal on three scales: 520 / 1023, 33297 / 65535 and 130 / 255 are all close to
    // 0.508. The eight-bit code lands at 0.5098, a little high, hence the wider tolerance of 2
    // cd/m2.
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 520, kTenBitRange), 100.0, 0.5);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 33297, kSixteenBitRange), 100.0, 0.1);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 130, kEightBitRange), 100.0, 2.0);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 255, kEightBitRange), greyLight(kSignalKind, 1000, 1023), 1e-9);
}

TEST_F(HdrPatterns, BlocksAreKeptPerPictureModeAndReplacedPerCurveAndMaxCll) {
    useLab(hdrLab("hdr-pq-1000.json"));
    const double peak = sdrWhite();
    sendPq(kPqSignal, 1000, kRollOff);
    write(0x15, 5);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 1023), peak, 1e-6) << "another picture mode holds no block";
    // Returning to the first picture mode brings the 500 back without sending the block again, so
    // leaving the mode does not discard it.
    write(0x15, 0);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 1023), 500.0, 0.5);

    NitTable brighter = kRollOff;
    brighter[11] = {10000, 700};
    sendPq(kPqSignal, 1000, brighter);
    // An HLG block sent last must disturb neither the PQ pattern nor the tone-map read below.
    sendHlg(152);
    EXPECT_NEAR(greyLight(kSignalKind, 1000, 1023), 700.0, 0.5) << "the later block of the curve and MaxCLL";

    // Twelve pairs make 24 words with source and target alternating, so index 23 is the last
    // target, the 700 of the replacing block.
    std::array<std::uint16_t, 24> pairs{};
    std::size_t count = 0;
    ASSERT_EQ(monitor->readTable({platform::panelink::TableRead::ToneMapping, 0}, pairs, count), MonitorAnswer::Ok);
    EXPECT_EQ(count, 24u);
    EXPECT_EQ(pairs[23], 700) << "the tone-map read gives the PQ block received last";
}

TEST_F(HdrPatterns, HlgFollowsTheBt2100EotfWithTheBlocksSystemGamma) {
    // A 1000 cd/m2 panel with no black and no flare is the BT.2100 reference display.
    LabDescription description = hdrLab("hdr-pq-1000.json");
    // The monitor is built from the description, so black and flare have to be set to zero before
    // it is created.
    description.panel.blackLuminance = 0.0;
    description.panel.flareLuminance = 0.0;
    useLab(description);
    sendHlg(152);  // 1.196
    EXPECT_NEAR(greyLight(kHlgKind, 0, 767), 203.0, 2.0) << "75 % is reference white (BT.2408)";
    EXPECT_NEAR(greyLight(kHlgKind, 0, 1023), 1000.0, 0.1);
    // At a gamma of about 1 the 75 % signal gives roughly 265 cd/m2 instead of 203, so a block
    // whose gamma was ignored would show here.
    sendHlg(127);  // 1.0: display light is scene light times the peak
    EXPECT_NEAR(greyLight(kHlgKind, 0, 767), 1000.0 * hdr::hlgSceneLight(767 / 1023.0), 0.5);
}

TEST_F(HdrPatterns, HlgWithoutABlockShowsTheReferenceDisplayClippedToThePanel) {
    useLab(hdrLab("hdr-hlg.json"));
    const double peak = sdrWhite();
    // The clipping check below means something only if the panel is dimmer than the 1000 cd/m2
    // reference display.
    ASSERT_LT(peak, 1000.0);
    EXPECT_NEAR(greyLight(kHlgKind, 0, 767), 203.0, 1.0) << "the reference display's 75 %";
    EXPECT_NEAR(greyLight(kHlgKind, 0, 1023), peak, 1e-6);

    sendHlg(141);  // the system gamma derived for 600 cd/m2, 1.11
    const double black = sdrBlack();
    EXPECT_NEAR(greyLight(kHlgKind, 0, 1023), peak, 1e-6);
    EXPECT_NEAR(greyLight(kHlgKind, 0, 0), black, 1e-9);
    const double calibrated = greyLight(kHlgKind, 0, 767);
    // With a block, the curve is scaled to this panel's peak: scene light raised to the block's
    // gamma, times the peak. The 1 % tolerance leaves room for the panel's black, which this
    // formula ignores.
    EXPECT_NEAR(calibrated, peak * std::pow(hdr::hlgSceneLight(767 / 1023.0), hdr::hlgSystemGammaOfCode(141)),
                peak * 0.01);
}

TEST_F(HdrPatterns, TheHdrPathShowsThePanelsOwnWhiteGainsIncludedAndKeepsItsChromaticity) {
    useLab(hdrLab("hdr-pq-1000.json"));
    // Uneven gains tint the white, so an HDR path that ignored them would show different X and Z
    // values.
    write(0x16, 44);
    write(0x1A, 56);
    // Called only to put white on the screen. The returned luminance is dropped because the next
    // line needs the whole XYZ.
    sdrWhite();
    const Xyz white = monitor->emissionAt(6);
    greyLight(kSignalKind, 1000, 1023);
    const Xyz hdrWhite = monitor->emissionAt(6);
    EXPECT_NEAR(hdrWhite.X, white.X, 1e-6);
    EXPECT_NEAR(hdrWhite.Z, white.Z, 1e-6);
    greyLight(kSignalKind, 1000, 520);
    const Xyz grey = monitor->emissionAt(6);
    // Dividing by the sum removes the luminance, so a grey near 100 cd/m2 can be compared with a
    // much brighter white by colour alone.
    const auto x = [](const Xyz& c) { return c.X / (c.X + c.Y + c.Z); };
    const auto y = [](const Xyz& c) { return c.Y / (c.X + c.Y + c.Z); };
    EXPECT_NEAR(x(grey), x(white), 2e-4);
    EXPECT_NEAR(y(grey), y(white), 2e-4);
}

}  // namespace
}  // namespace lab
