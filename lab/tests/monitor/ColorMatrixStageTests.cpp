/*
 * Checks the colour matrix of a virtual monitor by the light it produces. The tests first measure
 * plain patches without a matrix, then send one over the register protocol and compare the new
 * light with those references or with a prediction made from them. References therefore have to be
 * taken before the transfer, and a new monitor per case keeps matrices from leaking between cases.
 * Register status tells whether a transfer was taken (2) or rejected (1), while the measured light
 * shows whether the matrix is really in effect.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColorEngineTransfers.h"
#include "platform/Clock.h"
#include "platform/panelink/PanelinkBackend.h"

namespace lab {
namespace {

using testing::expectSameLight;
using testing::kColorEngineSwitch;
using testing::kColorMatrix;
using testing::kPictureMode;
using testing::labFile;
using testing::MeasuredMonitor;

// Works per component and does not clamp, so a difference from black may come out slightly
// negative.
Xyz minus(const Xyz& a, const Xyz& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// Q10 words (1024 = 1.0) with negatives in 13-bit two's complement.
std::vector<std::uint16_t> q10(const std::array<int, 9>& coefficients) {
    std::vector<std::uint16_t> words;
    // Adding 8192 gives the 13-bit two's complement: -1024 becomes 7168 and -205 becomes 7987.
    // Coefficients from -4096 to 4095 fit; nothing here checks that range.
    for (const int c : coefficients) words.push_back(static_cast<std::uint16_t>(c < 0 ? c + 8192 : c));
    return words;
}

class ColorMatrixStage : public ::testing::Test {
protected:
    platform::ScopedTimeScale noWaiting{0.0};
};

// The distorted panel takes signed matrix words; full codes leave the panel's
// own tone response out, so each case's light is that of a plain patch.
TEST_F(ColorMatrixStage, TheMatrixMixesTheChannelsLightRowByOutputChannel) {
    struct Case {
        const char* name;
        std::array<int, 9> matrix;
        std::array<int, 3> shown;
        std::array<int, 3> looksLike;
    };
    const Case cases[] = {
        {"red and green swapped", {0, 1024, 0, 1024, 0, 0, 0, 0, 1024}, {255, 0, 0}, {0, 255, 0}},
        {"red and green swapped, cyan", {0, 1024, 0, 1024, 0, 0, 0, 0, 1024}, {0, 255, 255}, {255, 0, 255}},
        {"red input lights red and green", {1024, 0, 0, 1024, 1024, 0, 0, 0, 1024}, {255, 0, 0}, {255, 255, 0}},
        {"green taken off red", {1024, -1024, 0, 0, 1024, 0, 0, 0, 1024}, {255, 255, 0}, {0, 255, 0}},
        {"blue input lights nothing", {1024, 0, 0, 0, 1024, 0, 0, 0, 0}, {0, 0, 255}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredMonitor lab(labFile("distorted-panel-6.json"));
        // The light of the lookalike patch is the reference, so it is measured while no matrix has
        // been sent yet.
        const Xyz expected = lab.measure(c.looksLike[0], c.looksLike[1], c.looksLike[2]);
        const double white = lab.measure(255, 255, 255).Y;
        lab.sendMatrix(q10(c.matrix));
        // Status 2 follows a transfer the monitor has taken; the rejection test below expects 1
        // instead.
        EXPECT_EQ(lab.status(kColorMatrix), 2);
        expectSameLight(lab.measure(c.shown[0], c.shown[1], c.shown[2]), expected, white);
    }
}

// A gamma block C table of its own per channel: a different power curve each.
class PowerCurves : public IProcessingStage {
public:
    // The powers leave 0 and 1 where they are, so black and full channels keep their light and
    // only the levels between them shift, differently per channel.
    Rgb apply(Rgb signal) const override {
        return {std::pow(signal.red, 0.8), std::pow(signal.green, 1.15), std::pow(signal.blue, 0.9)};
    }
};

// Below the panel's saturation its light above black is the sum of each
// channel's full light times that channel's linear share. The matrix mixes
// those shares, measured here from plain patches of one channel each, so the
// light it gives any patch can be predicted from measurements without it,
// also through a gamma block after the matrix.
TEST_F(ColorMatrixStage, TheMatrixMixesTheLinearLightOfEachChannel) {
    struct Case {
        const char* file;
        std::array<int, 9> matrix;
        std::array<int, 3> patch;
        bool hasGammaBlockC;
    };
    const Case cases[] = {
        {"default.json", {512, 0, 0, 0, 512, 0, 0, 0, 512}, {180, 120, 60}, false},
        {"default.json", {512, 307, 0, 0, 614, 205, 102, 0, 717}, {180, 120, 60}, false},
        {"default.json", {512, 307, 0, 0, 614, 205, 102, 0, 717}, {30, 200, 140}, false},
        {"default.json", {512, 307, 0, 0, 614, 205, 102, 0, 717}, {30, 200, 140}, true},
        {"distorted-panel-6.json", {820, -205, 0, 0, 922, 0, -102, 51, 820}, {200, 150, 100}, false},
        {"distorted-panel-6.json", {0, 410, 410, 410, 0, 410, 410, 410, 0}, {220, 90, 160}, false},
        {"distorted-panel-6.json", {0, 410, 410, 410, 0, 410, 410, 410, 0}, {220, 90, 160}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << " " << c.patch[0] << ", " << c.patch[1] << ", " << c.patch[2]
                                          << (c.hasGammaBlockC ? " with block C" : ""));
        MeasuredMonitor lab(labFile(c.file));
        const auto setGammaBlockC = [&] {
            if (c.hasGammaBlockC) lab.monitor->setProcessingStage(ColorPipeline::Stage::GammaBlockC, std::make_shared<PowerCurves>());
        };
        // The curves must be in place before the reference patches are measured, so that the
        // shares below already contain them.
        setGammaBlockC();
        const double white = lab.measure(255, 255, 255).Y;
        const Xyz black = lab.measure(0, 0, 0);
        std::array<Xyz, 3> full{};
        std::array<double, 3> share{};
        // One channel at a time is lit, first at full code and then at the patch's code. Black is
        // subtracted from both, because its light is present in every patch and would otherwise be
        // counted three times in the sum. The ratio of the two luminances is the channel's linear
        // share.
        for (std::size_t j = 0; j < 3; ++j) {
            std::array<int, 3> one{0, 0, 0};
            one[j] = 255;
            full[j] = minus(lab.measure(one[0], one[1], one[2]), black);
            one[j] = c.patch[j];
            share[j] = minus(lab.measure(one[0], one[1], one[2]), black).Y / full[j].Y;
            // Nearer to full light the panel saturates and the shares no longer add up linearly,
            // so such a patch would make the prediction itself wrong.
            ASSERT_LT(share[j], 0.85) << "below the panel's saturation";
        }
        Xyz expected = black;
        for (std::size_t row = 0; row < 3; ++row) {
            double mixed = 0.0;
            // Row 0 of {512, 307, 0, ...} gives 0.5 times red's share plus about 0.2998 times
            // green's. The result is the share of the row's output channel.
            for (std::size_t j = 0; j < 3; ++j) mixed += c.matrix[3 * row + j] / 1024.0 * share[j];
            // A negative sum has no light to stand for it, so the linear prediction would not
            // hold. With 820 and -205 the patch must keep red's share above a quarter of green's.
            ASSERT_GE(mixed, 0.0);
            expected = expected + mixed * full[row];
        }
        lab.sendMatrix(q10(c.matrix));
        setGammaBlockC();  // taking the matrix set the stages to what the picture mode holds
        expectSameLight(lab.measure(c.patch[0], c.patch[1], c.patch[2]), expected, white);
    }
}

// Half and a quarter of red in each scaler's own words: red's light above black
// halves from the first to the second, green and blue are untouched.
TEST_F(ColorMatrixStage, EveryScalerReadsItsOwnMatrixWords) {
    struct Case {
        const char* file;
        std::uint8_t opcode;
        std::vector<std::uint16_t> half;
        std::vector<std::uint16_t> quarter;
    };
    // The second argument is the word that stands for 1.0 on the scaler: 1024 for some, 256 for
    // others. Half of red is thus 512 or 128, and green and blue stay at unity.
    const auto diagonal = [](std::uint16_t red, std::uint16_t one) {
        return std::vector<std::uint16_t>{red, 0, 0, 0, one, 0, 0, 0, one};
    };
    // Realtek: the delta from the unit matrix, -0.5 is the 12-bit 0xC00 and
    // -0.75 0xA00: first byte (bits 2..0 << 5) | sign, second byte bits 10..3.
    std::vector<std::uint16_t> realtekHalf(18, 0), realtekQuarter(18, 0);
    // 0xC00 has bits 2..0 clear, so the first byte holds just the sign, 1; bits 10..3 give 0x80.
    // For 0xA00 the same steps give 1 and 0x40. Only red's diagonal entry is filled: zero deltas
    // leave the other eight at the unit matrix.
    realtekHalf[0] = 1;
    realtekHalf[1] = 0x80;
    realtekQuarter[0] = 1;
    realtekQuarter[1] = 0x40;
    const Case cases[] = {
        {"default.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"scaler-6.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"distorted-panel-6.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"scaler-20.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"scaler-21.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"scaler-13.json", kColorMatrix, diagonal(512, 1024), diagonal(256, 1024)},
        {"scaler-9.json", kColorMatrix, realtekHalf, realtekQuarter},
        {"scaler-18.json", kColorMatrix, diagonal(128, 256), diagonal(64, 256)},
        {"scaler-19.json", kColorMatrix, diagonal(128, 256), diagonal(64, 256)},
        {"scaler-19.json", testing::k3DLut, diagonal(128, 256), diagonal(64, 256)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << " on " << int{c.opcode});
        MeasuredMonitor lab(labFile(c.file));
        const double white = lab.measure(255, 255, 255).Y;
        // Black has to come off before halves and quarters are compared, since the matrix does not
        // scale the panel's black light.
        const Xyz black = lab.measure(0, 0, 0);
        const Xyz green = lab.measure(0, 255, 0);
        const Xyz blue = lab.measure(0, 0, 255);

        lab.sendMatrix(c.half, c.opcode);
        EXPECT_EQ(lab.status(c.opcode), 2);
        const Xyz half = minus(lab.measure(255, 0, 0), black);
        expectSameLight(lab.measure(0, 255, 0), green, white);
        expectSameLight(lab.measure(0, 0, 255), blue, white);
        // The second matrix must replace the first. If it were multiplied onto it, red would drop
        // to an eighth and twice the quarter reading would no longer equal the half.
        lab.sendMatrix(c.quarter, c.opcode);
        EXPECT_EQ(lab.status(c.opcode), 2);
        const Xyz quarter = minus(lab.measure(255, 0, 0), black);
        expectSameLight(half, {2 * quarter.X, 2 * quarter.Y, 2 * quarter.Z}, white);
        // Two dark readings would also satisfy the two-to-one comparison, so red must be clearly
        // lit.
        EXPECT_GT(half.Y, 0.01 * white);
    }
}

// The engine's gamut frame: prepare (5, 1, 3, 7) switches the matrix off, the
// matrix is written, finish (4, 0, 2, 6) switches it on.
TEST_F(ColorMatrixStage, TheMatrixLightsOnlyWhileItsSwitchIsOnAndInItsPictureMode) {
    MeasuredMonitor lab(labFile("distorted-panel-6.json"));
    const double white = lab.measure(255, 255, 255).Y;
    const Xyz red = lab.measure(255, 0, 0);
    const Xyz green = lab.measure(0, 255, 0);
    const std::array<int, 9> swap{0, 1024, 0, 1024, 0, 0, 0, 0, 1024};

    // The mode is chosen before the transfer, because the matrix is kept with the picture mode
    // that is active when it arrives.
    lab.write(kPictureMode, 27);
    for (const int value : {5, 1, 3, 7}) lab.write(kColorEngineSwitch, static_cast<std::uint16_t>(value));
    lab.sendMatrix(q10(swap));
    // The transfer has succeeded, but the switch is still off, so red stays red.
    expectSameLight(lab.measure(255, 0, 0), red, white);
    for (const int value : {4, 0, 2, 6}) lab.write(kColorEngineSwitch, static_cast<std::uint16_t>(value));
    expectSameLight(lab.measure(255, 0, 0), green, white);
    // The last values of the two sequences are enough alone: 7 takes the matrix out of the light,
    // and 6 brings it back without a new transfer.
    lab.write(kColorEngineSwitch, 7);
    expectSameLight(lab.measure(255, 0, 0), red, white);
    lab.write(kColorEngineSwitch, 6);

    lab.write(kPictureMode, 23);
    {
        SCOPED_TRACE("another picture mode holds no matrix");
        expectSameLight(lab.measure(255, 0, 0), red, white);
    }
    // Coming back to mode 27 brings the swap back, so the change of mode has hidden the matrix and
    // not erased it.
    lab.write(kPictureMode, 27);
    expectSameLight(lab.measure(255, 0, 0), green, white);

    // The buffer holds exactly one 3 x 3 matrix, and the count returned by the read limits the
    // comparison to the words delivered.
    std::array<std::uint16_t, 9> words{};
    std::size_t count = 0;
    platform::panelink::TableRequest request;
    request.table = platform::panelink::TableRead::Matrix;
    request.pictureModeValue = 27;
    ASSERT_EQ(lab.monitor->readTable(request, words, count), MonitorAnswer::Ok);
    EXPECT_EQ(std::vector<std::uint16_t>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count)),
              q10(swap));
}

TEST_F(ColorMatrixStage, AMalformedOrIncompleteMatrixIsRejectedAndTheLightStays) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> writes;
    };
    // Builds the whole write sequence: 0, the count 9, the values and their XOR. A flip of 0 keeps
    // the checksum valid, so the bad word is the only reason to reject. With a flip of 1 the unit
    // matrix's checksum 1024 is sent as 1025.
    const auto withChecksum = [](std::vector<std::uint16_t> values, std::uint16_t flip) {
        std::vector<std::uint16_t> writes{0, 9};
        writes.insert(writes.end(), values.begin(), values.end());
        writes.push_back(static_cast<std::uint16_t>(testing::xorOf(values) ^ flip));
        return writes;
    };
    const Case cases[] = {
        {"wrong checksum", withChecksum({1024, 0, 0, 0, 1024, 0, 0, 0, 1024}, 1)},
        {"a word above 13 bits", withChecksum({1024, 0, 0, 0, 8192, 0, 0, 0, 1024}, 0)},
        {"eighteen values announced", {0, 18, 1024, 0, 0}},
        {"stopped after four values", {0, 9, 1024, 0, 0, 0}},
        {"stray words", {1024, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredMonitor lab(labFile("distorted-panel-6.json"));
        const double white = lab.measure(255, 255, 255).Y;
        const Xyz green = lab.measure(0, 255, 0);
        // A swap is installed first because the first case carries a unit matrix: if that were
        // taken by mistake, red would light red again instead of green.
        lab.sendMatrix(q10({0, 1024, 0, 1024, 0, 0, 0, 0, 1024}));
        // The single writes are still answered Ok, as the helper asserts. The rejection shows up
        // only in the status and in the list of transfer faults.
        for (const std::uint16_t word : c.writes) lab.write(kColorMatrix, word);
        EXPECT_EQ(lab.status(kColorMatrix), 1);
        expectSameLight(lab.measure(255, 0, 0), green, white);  // the swap stays
        EXPECT_FALSE(lab.monitor->transferFaults().empty());
    }
}

}  // namespace
}  // namespace lab
