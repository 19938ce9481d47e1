/*
 * Measures the light a simulated monitor emits and compares it with what its registers, host
 * patch, processing stages and pattern blocks should give. The fixture owns one monitor built from
 * the default lab description; tests write registers, set a patch and read the emission at the
 * instrument position. What a test writes stays in force until it is written again, so loops put
 * values back or rely on the last one. Tests that need another panel build a new monitor from an
 * altered description.
 */
#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../LabTestSupport.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"

namespace lab {
namespace {

constexpr int kInstrumentPosition = 6;

// GoogleTest builds a new fixture for each test, so registers and stages set in one test do not
// reach the next. Members are initialised in declaration order: description has to stay above
// monitor, which is built from it.
class OpticalModel : public ::testing::Test {
protected:
    // The patch stays on the screen after the call, so a later direct emissionAt sees the last
    // colour asked for here.
    Xyz emissionOf(int red, int green, int blue) {
        monitor->setHostPatch({red, green, blue});
        return monitor->emissionAt(kInstrumentPosition);
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller goes
    // on with the old register value.
    void write(std::uint8_t opcode, std::uint16_t value) {
        ASSERT_EQ(monitor->writeRegister(opcode, value), MonitorAnswer::Ok);
    }

    // Declared first, so it is constructed before the monitor and destroyed after it.
    platform::ScopedTimeScale noWaiting{0.0};
    LabDescription description = lab::testing::defaultLab();
    std::shared_ptr<VirtualMonitor> monitor = std::make_shared<VirtualMonitor>(description);
};

TEST_F(OpticalModel, DefaultLabIsA350NitPanelNear7000KelvinWithBlackNear02) {
    write(0x10, 100);
    const Xyz white = emissionOf(255, 255, 255);
    EXPECT_NEAR(white.Y, 350.0, 350.0 * 0.01);
    EXPECT_NEAR(lab::testing::mccamyCct(white), 7000.0, 150.0);
    EXPECT_NEAR(emissionOf(0, 0, 0).Y, 0.2, 0.02);
}

TEST_F(OpticalModel, WhiteLuminanceRisesStrictlyWithBrightnessAndStaysBelow2000) {
    // Starting from 0 also requires that brightness level 0 still gives some light.
    double previous = 0.0;
    for (int level = 0; level <= 100; level += 5) {
        SCOPED_TRACE(level);
        write(0x10, static_cast<std::uint16_t>(level));
        const double luminance = emissionOf(255, 255, 255).Y;
        EXPECT_GT(luminance, previous);
        EXPECT_LT(luminance, 2000.0);
        previous = luminance;
    }
}

TEST_F(OpticalModel, GainsScaleTheirOwnChannelAndSaturateAtTheTop) {
    write(0x10, 100);
    // Taken before any gain is written, as the reference for all three channels.
    const Xyz neutral = emissionOf(255, 255, 255);
    struct Case {
        std::uint8_t opcode;
        double Xyz::*component;
    } cases[] = {{0x16, &Xyz::X}, {0x18, &Xyz::Y}, {0x1A, &Xyz::Z}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.opcode});
        write(c.opcode, 40);
        const double lower = emissionOf(255, 255, 255).*c.component;
        write(c.opcode, 60);
        const double higher = emissionOf(255, 255, 255).*c.component;
        write(c.opcode, 100);
        const double highest = emissionOf(255, 255, 255).*c.component;
        // X, Y and Z of a white patch hold light from more than one channel, so the gain goes back
        // to 50 before the next channel is compared with neutral.
        write(c.opcode, 50);
        EXPECT_LT(lower, neutral.*c.component);
        EXPECT_GT(higher, neutral.*c.component);
        // Five times the step above unity gives less than four times the light step: the channel saturates.
        EXPECT_GT(highest, higher);
        EXPECT_LT(highest - neutral.*c.component, 4.0 * (higher - neutral.*c.component));
    }
    write(0x16, 0);
    write(0x18, 0);
    write(0x1A, 0);
    // The tolerance covers rounding only, so even a faint signal passing a zero gain fails.
    EXPECT_NEAR(emissionOf(255, 255, 255).Y, emissionOf(0, 0, 0).Y, 1e-9) << "zero gains leave only black";
}

TEST_F(OpticalModel, AGainStepOfThreeUnitsIsMeasurableAboveTheInstrumentNoise) {
    // The instrument is given the fixture's own monitor, so the registers and patches set below
    // change what it reads.
    VirtualInstrument instrument(monitor, description.instrument);
    // Reads whatever is on the screen, so the patch has to be set beforehand. If the noise of the
    // readings is independent, the mean of five has about 0.45 times the noise of one.
    const auto meanOf = [&](double Xyz::*component) {
        double sum = 0.0;
        for (int i = 0; i < 5; ++i) sum += instrument.measure().value().*component;
        return sum / 5.0;
    };
    // At about 100 cd/m^2 (the lowest level the white search works at) and at full brightness.
    for (const std::uint16_t level : {std::uint16_t{30}, std::uint16_t{100}}) {
        write(0x10, level);
        monitor->setHostPatch({255, 255, 255});
        // Makes sure the level is bright enough for the comparison; if the default panel became
        // darker at level 30, the test would stop here.
        ASSERT_GE(monitor->emissionAt(kInstrumentPosition).Y, 100.0);
        for (const std::uint8_t gain : {std::uint8_t{0x16}, std::uint8_t{0x18}, std::uint8_t{0x1A}}) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " gain " << int{gain});
            double Xyz::*component = gain == 0x16 ? &Xyz::X : gain == 0x18 ? &Xyz::Y : &Xyz::Z;
            write(gain, 50);
            const double before = meanOf(component);
            write(gain, 53);
            const double after = meanOf(component);
            write(gain, 50);
            // Noise of a single reading: a part proportional to the value plus a fixed floor. The
            // gain step has to exceed it tenfold.
            const double noise = description.instrument.relativeNoise * before + description.instrument.absoluteNoise;
            EXPECT_GT(after - before, 10.0 * noise);
            // An absolute minimum of 0.06, which still demands a visible step when the description
            // holds very little noise.
            EXPECT_GT(after - before, 0.2 * 3.0 / 10.0);
        }
    }
}

TEST_F(OpticalModel, ToneResponseIsNearGamma235DiffersPerChannelAndIsNotAPurePowerLaw) {
    write(0x10, 100);
    const double black = emissionOf(0, 0, 0).Y;
    // Light above black as a share of the range from black to full. With black left in, the
    // exponent found at dark codes would come out too low.
    const auto normalised = [&](int red, int green, int blue, double full) {
        return (emissionOf(red, green, blue).Y - black) / (full - black);
    };
    const double white = emissionOf(255, 255, 255).Y;
    // If light is signal to the power g, then g is log(light) / log(signal). Code 128 is a signal
    // of 0.502, where a gamma of 2.35 gives a share of about 0.198.
    const double greyGamma = std::log(normalised(128, 128, 128, white)) / std::log(128.0 / 255.0);
    EXPECT_NEAR(greyGamma, 2.35, 0.15);

    // The colour arguments are flags: non-zero lights that channel. The full level is that of the
    // same channel alone, so a primary is compared with itself. The code is truncated (0.5 gives
    // 127, 0.1 gives 25), and the exponent is worked out from that code, not from the signal asked
    // for, so the truncation does not skew it.
    const auto channelGamma = [&](int red, int green, int blue, double signal) {
        const double full = emissionOf(red ? 255 : 0, green ? 255 : 0, blue ? 255 : 0).Y;
        const int code = static_cast<int>(signal * 255.0);
        return std::log(normalised(red ? code : 0, green ? code : 0, blue ? code : 0, full)) /
               std::log(code / 255.0);
    };
    EXPECT_GT(std::fabs(channelGamma(1, 0, 0, 0.5) - channelGamma(0, 0, 1, 0.5)), 0.05);
    // A pure power law has the same exponent everywhere.
    EXPECT_GT(std::fabs(channelGamma(0, 1, 0, 0.1) - channelGamma(0, 1, 0, 0.8)), 0.05);
}

// Each primary takes its row's shares of the three channel drives; the rows add
// up to 1, so full white is the native white.
TEST_F(OpticalModel, CrosstalkMixesTheChannelDrivesAndKeepsTheNativeWhite) {
    // The two monitors differ only in the crosstalk matrix, so any difference in their light comes
    // from it.
    LabDescription mixed = description;
    mixed.panel.crosstalk = {{{0.8, 0.15, 0.05}, {0.1, 0.85, 0.05}, {0.0, 0.3, 0.7}}};
    VirtualMonitor crosstalk(mixed);
    const auto lightOf = [](VirtualMonitor& panel, int red, int green, int blue) {
        panel.setHostPatch({red, green, blue});
        return panel.emissionAt(kInstrumentPosition);
    };
    const Xyz black = emissionOf(0, 0, 0);
    const std::array<Xyz, 3> primaries{emissionOf(255, 0, 0), emissionOf(0, 255, 0), emissionOf(0, 0, 255)};
    const Xyz white = emissionOf(255, 255, 255);
    const Xyz mixedWhite = lightOf(crosstalk, 255, 255, 255);
    // Every tolerance is scaled by the Y of white, because a component near zero would leave no
    // room for rounding if it were scaled by itself.
    EXPECT_NEAR(mixedWhite.X, white.X, 1e-9 * white.Y);
    EXPECT_NEAR(mixedWhite.Y, white.Y, 1e-9 * white.Y);
    EXPECT_NEAR(mixedWhite.Z, white.Z, 1e-9 * white.Y);
    for (std::size_t channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        Xyz expected = black;
        for (std::size_t primary = 0; primary < 3; ++primary) {
            // Rows are primaries and columns are channels, so one channel reads down a column: a
            // red patch drives the primaries at 0.8, 0.1 and 0.0. Only the rows add up to 1; this
            // column gives 0.9.
            const double share = mixed.panel.crosstalk[primary][channel];
            const Xyz& light = primaries[primary];
            // Black is taken off each primary because expected already starts with it; otherwise
            // it would be counted again with every share.
            expected = expected + share * Xyz{light.X - black.X, light.Y - black.Y, light.Z - black.Z};
        }
        const Xyz seen = lightOf(crosstalk, channel == 0 ? 255 : 0, channel == 1 ? 255 : 0, channel == 2 ? 255 : 0);
        EXPECT_NEAR(seen.X, expected.X, 1e-9 * white.Y);
        EXPECT_NEAR(seen.Y, expected.Y, 1e-9 * white.Y);
        EXPECT_NEAR(seen.Z, expected.Z, 1e-9 * white.Y);
    }
}

class HalveSignal : public IProcessingStage {
public:
    Rgb apply(Rgb signal) const override { return {signal.red / 2, signal.green / 2, signal.blue / 2}; }
};

TEST_F(OpticalModel, ProcessingStagesApplyOnlyWhileTheirColourEngineSwitchIsOn) {
    struct Case {
        ColorPipeline::Stage stage;
        // Values for register 0xE8: the even one turns the stage on, the odd one after it turns it
        // off.
        std::uint16_t on, off;
    } cases[] = {
        {ColorPipeline::Stage::GammaBlockA, 0, 1}, {ColorPipeline::Stage::GammaBlockB, 2, 3},
        {ColorPipeline::Stage::GammaBlockC, 4, 5}, {ColorPipeline::Stage::Matrix, 6, 7},
        {ColorPipeline::Stage::ThreeDLut, 8, 9},
    };
    const double untouched = emissionOf(255, 255, 255).Y;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        monitor->setProcessingStage(c.stage, std::make_shared<HalveSignal>());
        // Off comes first, with the stage already installed, to show that the switch and not the
        // installation decides.
        write(0xE8, c.off);
        EXPECT_DOUBLE_EQ(emissionOf(255, 255, 255).Y, untouched);
        write(0xE8, c.on);
        // Half the signal through a gamma near 2.35 leaves about 0.2 of the light, well below the
        // bound; halving the light itself would only reach 0.5.
        EXPECT_LT(emissionOf(255, 255, 255).Y, 0.5 * untouched);
        // The switch stays on after the round, so the stage has to be removed or it would dim the
        // next one too.
        monitor->setProcessingStage(c.stage, nullptr);
    }
    // Switch 10 puts the 3D LUT back to identity.
    monitor->setProcessingStage(ColorPipeline::Stage::ThreeDLut, std::make_shared<HalveSignal>());
    // The last round left the 3D LUT switched on with 8, so the new stage would halve the signal
    // if 10 did not discard it.
    write(0xE8, 10);
    EXPECT_DOUBLE_EQ(emissionOf(255, 255, 255).Y, untouched);
}

TEST_F(OpticalModel, InstrumentSeesTheInternalPatternOnlyWhereItIsPlaced) {
    // A black host patch means that any bright reading comes from the internal pattern.
    monitor->setHostPatch({0, 0, 0});
    const double hostBlack = monitor->emissionAt(kInstrumentPosition).Y;
    struct Case {
        std::uint8_t position;
        // Position 0 fills the screen and 6 is where the instrument sits, so both are seen.
        // Position 2 comes last, after a visible pattern, and so also shows that a new block
        // replaces the one before.
        bool isSeen;
    } cases[] = {{0, true}, {6, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.position});
        const std::uint8_t block[7] = {255, 255, 255, 0, 0, 0, c.position};
        ASSERT_EQ(monitor->receiveBlock(platform::panelink::BlockTransfer::EightBitPattern, block, 1, 0),
                  MonitorAnswer::Ok);
        const double seen = monitor->emissionAt(kInstrumentPosition).Y;
        if (c.isSeen) EXPECT_GT(seen, 100.0);
        else EXPECT_DOUBLE_EQ(seen, hostBlack);
    }
    // Calibration control mode off ends the pattern; the screen shows the host patch again.
    const std::uint8_t block[7] = {255, 255, 255, 0, 0, 0, 6};
    // The loop ended on position 2, where the instrument already saw the host patch. Without a
    // visible pattern here, the light check below would pass even if the switch did nothing.
    monitor->receiveBlock(platform::panelink::BlockTransfer::EightBitPattern, block, 1, 0);
    write(0xE4, 3);
    EXPECT_FALSE(monitor->internalPattern().has_value());
    EXPECT_DOUBLE_EQ(monitor->emissionAt(kInstrumentPosition).Y, hostBlack);
}

// The peak-brightness level of the picture mode in use sets its white; the black stays.
TEST_F(OpticalModel, PeakLevelOfThePictureModeInUseSetsTheWhite) {
    description.panel.peakLevelLuminances = {200.0, 350.0, 500.0};
    description.panel.startPeakLevel = 0x100;
    // The fixture's monitor was built before the description was changed, so it has to be
    // replaced.
    monitor = std::make_shared<VirtualMonitor>(description);
    write(0x10, 100);
    std::uint16_t level = 0, maximum = 0;
    ASSERT_EQ(monitor->readPeakBrightness(27, level, maximum), MonitorAnswer::Ok);
    EXPECT_EQ(level, 0x100) << "a mode never written reports the start level";
    EXPECT_NEAR(emissionOf(255, 255, 255).Y, 200.0, 200.0 * 0.01);
    const double black = emissionOf(0, 0, 0).Y;

    // The expected values show the low byte choosing the entry in peakLevelLuminances while the
    // high byte leaves the light alone: 0x102 gives entry 2, 500. A low byte past the end takes
    // the last entry, so 0x007 gives 500 as well. The word is still read back whole.
    const struct {
        std::uint16_t word;
        double white;
    } levels[] = {{0x001, 350.0}, {0x102, 500.0}, {0x007, 500.0}, {0x000, 200.0}};
    for (const auto& row : levels) {
        SCOPED_TRACE(row.word);
        // Picture mode 27's level; the monitor shows mode 0 until 27 is selected.
        const std::uint8_t block[6] = {0x00, 0x1B, static_cast<std::uint8_t>(row.word >> 8),
                                       static_cast<std::uint8_t>(row.word & 0xFF), 0, 0};
        ASSERT_EQ(monitor->receiveBlock(platform::panelink::BlockTransfer::PictureModePeakBrightness, block, 1, 0),
                  MonitorAnswer::Ok);
        // Mode 0 has no level of its own and stays at the start level, 200, which shows that the
        // block changed mode 27 only.
        write(0x15, 0);
        EXPECT_NEAR(emissionOf(255, 255, 255).Y, 200.0, 200.0 * 0.01);
        write(0x15, 27);
        EXPECT_NEAR(emissionOf(255, 255, 255).Y, row.white, row.white * 0.01);
        EXPECT_NEAR(emissionOf(0, 0, 0).Y, black, 1e-9);
        ASSERT_EQ(monitor->readPeakBrightness(27, level, maximum), MonitorAnswer::Ok);
        EXPECT_EQ(level, row.word);
    }
}

TEST_F(OpticalModel, WithoutPeakLevelsTheLevelLeavesTheLightAlone) {
    write(0x10, 100);
    const double white = emissionOf(255, 255, 255).Y;
    // Level word 0x0102 for mode 0, the mode on show, so a monitor that applied it would change
    // its white at once.
    const std::uint8_t block[6] = {0x00, 0x00, 0x01, 0x02, 0, 0};
    ASSERT_EQ(monitor->receiveBlock(platform::panelink::BlockTransfer::PictureModePeakBrightness, block, 1, 0),
              MonitorAnswer::Ok);
    EXPECT_DOUBLE_EQ(emissionOf(255, 255, 255).Y, white);
    // Starts at 1, so the 0 expected below has to come from the call.
    std::uint16_t level = 1, maximum = 0;
    ASSERT_EQ(monitor->readPeakBrightness(5, level, maximum), MonitorAnswer::Ok);
    EXPECT_EQ(level, 0) << "a mode never written is at the normal level";
}

}  // namespace
}  // namespace lab
