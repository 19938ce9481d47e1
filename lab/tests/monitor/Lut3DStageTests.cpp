/*
 * Checks the 17 x 17 x 17 colour LUT of a virtual monitor by measuring its light. Node mappings
 * are turned into delta words, sent as one block and compared with plain patches measured
 * beforehand. Taking a LUT and using it are separate steps: the transfer sets the status, and
 * switch value 8 puts the LUT into the light, 9 takes it out and 10 resets it to the identity.
 * Rejected transfers must leave the LUT in use untouched.
 */
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ColorEngineTransfers.h"
#include "platform/Clock.h"
#include "platform/panelink/PanelinkBackend.h"

namespace lab {
namespace {

using testing::deltaLut;
using testing::expectSameLight;
using testing::k3DLut;
using testing::kColorEngineSwitch;
using testing::labFile;
using testing::MeasuredMonitor;
using testing::NodeMapping;

using Codes = std::array<int, 3>;

// Multiplying by 1.0 turns the integer codes into doubles, which the braces of the array would
// otherwise refuse as a narrowing conversion.
const NodeMapping kSwapRedGreen = [](const Codes& in) { return std::array<double, 3>{1.0 * in[1], 1.0 * in[0], 1.0 * in[2]}; };

class Lut3DStage : public ::testing::Test {
protected:
    platform::ScopedTimeScale noWaiting{0.0};
};

// Trilinear interpolation reproduces a mapping that is linear in the codes, so
// a patch between the grid levels shows what the mapping makes of it. A single
// changed node spreads over its cells by the trilinear weights: node
// (192, 192, 192) red + 32 seen from (200, 196, 188) weighs 0.5 x 0.75 x 0.75.
TEST_F(Lut3DStage, TheLutMapsCodesTrilinearlyBetweenItsNodes) {
    struct Case {
        const char* name;
        NodeMapping mapping;
        std::vector<std::pair<Codes, Codes>> shownAndExpected;
    };
    const Case cases[] = {
        {"red and green swapped",
         kSwapRedGreen,
         {{{255, 0, 0}, {0, 255, 0}}, {{200, 40, 90}, {40, 200, 90}}, {{17, 250, 3}, {250, 17, 3}}}},
        {"blue halved",
         [](const Codes& in) { return std::array<double, 3>{1.0 * in[0], 1.0 * in[1], in[2] / 2.0}; },
         {{{0, 0, 200}, {0, 0, 100}}, {{30, 60, 250}, {30, 60, 125}}, {{10, 20, 254}, {10, 20, 127}}}},
        {"inverted",
         [](const Codes& in) { return std::array<double, 3>{255.0 - in[0], 255.0 - in[1], 255.0 - in[2]}; },
         {{{0, 0, 0}, {255, 255, 255}}, {{100, 150, 200}, {155, 105, 55}}}},
        {"one node moved",
         [](const Codes& in) {
             // The weights multiply to 0.28125, and 32 times that is 9, so red 200 is expected as
             // 209. On the node itself the full 32 applies, giving 224; at red 176, one whole grid
             // step away, nothing is added.
             const bool isNode = in == Codes{192, 192, 192};
             return std::array<double, 3>{in[0] + (isNode ? 32.0 : 0.0), 1.0 * in[1], 1.0 * in[2]};
         },
         {{{200, 196, 188}, {209, 196, 188}}, {{192, 192, 192}, {224, 192, 192}}, {{176, 192, 192}, {176, 192, 192}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredMonitor lab(labFile("scaler-6.json"));
        const double white = lab.measure(255, 255, 255).Y;
        // The expected light is collected for all patches before the LUT is sent, while codes
        // still show as themselves.
        std::vector<Xyz> expected;
        for (const auto& [shown, looksLike] : c.shownAndExpected) {
            expected.push_back(lab.measure(looksLike[0], looksLike[1], looksLike[2]));
        }
        lab.send3DLut(deltaLut(c.mapping));
        EXPECT_EQ(lab.status(k3DLut), 2);
        lab.write(kColorEngineSwitch, 8);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Expected values were stored in the order of the case's pairs, so the same index
            // finds the patch that belongs to them.
            const Codes& shown = c.shownAndExpected[i].first;
            SCOPED_TRACE(::testing::Message() << shown[0] << ", " << shown[1] << ", " << shown[2]);
            expectSameLight(lab.measure(shown[0], shown[1], shown[2]), expected[i], white);
        }
    }
}

TEST_F(Lut3DStage, TheLutLightsOnlyWhileItsSwitchIsOnAndValue10ResetsIt) {
    MeasuredMonitor lab(labFile("distorted-panel-6.json"));
    const double white = lab.measure(255, 255, 255).Y;
    const Xyz plain = lab.measure(200, 40, 90);
    const Xyz swapped = lab.measure(40, 200, 90);

    lab.send3DLut(deltaLut(kSwapRedGreen));
    expectSameLight(lab.measure(200, 40, 90), plain, white);  // off until switched on
    lab.write(kColorEngineSwitch, 8);
    expectSameLight(lab.measure(200, 40, 90), swapped, white);
    lab.write(kColorEngineSwitch, 9);
    expectSameLight(lab.measure(200, 40, 90), plain, white);
    lab.write(kColorEngineSwitch, 8);
    // The switch is turned on first, so the plain light that follows comes from the reset to the
    // identity and not from the LUT being off.
    lab.write(kColorEngineSwitch, 10);
    expectSameLight(lab.measure(200, 40, 90), plain, white);  // identity, switch still on

    // The picture mode holds the identity now: 14,739 zero words.
    std::vector<std::uint16_t> words(14739, 1);
    std::size_t count = 0;
    platform::panelink::TableRequest request;
    request.table = platform::panelink::TableRead::ThreeDLut;
    request.pictureModeValue = lab.monitor->activePictureMode();
    // The request counts nodes, 4913 of them, while the answer counts words, three per node.
    request.count = 17 * 17 * 17;
    ASSERT_EQ(lab.monitor->readTable(request, words, count), MonitorAnswer::Ok);
    EXPECT_EQ(count, 14739u);
    EXPECT_EQ(words, std::vector<std::uint16_t>(14739, 0));

    // No new 8 is written here: the switch has stayed on through the reset, so the LUT shows as
    // soon as it is taken.
    lab.send3DLut(deltaLut(kSwapRedGreen));
    expectSameLight(lab.measure(200, 40, 90), swapped, white);  // the same LUT sent again is taken again
}

TEST_F(Lut3DStage, AMalformedTransferIsRejectedAndTheLutInUseStays) {
    struct Case {
        const char* name;
        std::size_t word;
        std::uint16_t value;
        std::uint16_t checksumFlip;
    };
    // Word 0 is red of the black node: 0x0202 is the sign bit plus two halves, so the output would
    // be -1. Word 3 x 4912 is red of the last node, where 0x0002 adds 1 to 255 and gives 256. The
    // first case leaves the words as they are and spoils only the checksum.
    const Case cases[] = {
        {"wrong checksum", 0, 0, 0x0100},
        {"bits above the sign set", 7, 0x0400, 0},
        {"an output below code 0", 0, 0x0202, 0},
        {"an output above code 255", 3 * 4912, 0x0002, 0},
    };
    // An identity mapping gives zero words throughout, so the one word changed per case is its
    // only defect. If it were taken by mistake, the swap in use would visibly disappear.
    const auto identity = deltaLut([](const Codes& in) { return std::array<double, 3>{1.0 * in[0], 1.0 * in[1], 1.0 * in[2]}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredMonitor lab(labFile("scaler-6.json"));
        const double white = lab.measure(255, 255, 255).Y;
        const Xyz swapped = lab.measure(40, 200, 90);
        lab.send3DLut(deltaLut(kSwapRedGreen));
        lab.write(kColorEngineSwitch, 8);

        auto words = identity;
        words[c.word] = c.value;
        // The checksum is computed after the word was changed, so except in the first case it is
        // valid and the rejection must come from the word itself.
        lab.send3DLut(words, static_cast<std::uint16_t>(testing::xorOf(words) ^ c.checksumFlip));
        EXPECT_EQ(lab.status(k3DLut), 1);
        expectSameLight(lab.measure(200, 40, 90), swapped, white);
        EXPECT_FALSE(lab.monitor->transferFaults().empty());
    }
}

}  // namespace
}  // namespace lab
