/*
 * Drives the image preview with synthetic grey ramps and checks the returned code and the bytes it
 * writes. greyRamp builds the input, render runs it as a one-row image into a prefilled output
 * buffer, and levelOf picks one channel of one input level out of the result. Since the ramp holds
 * each level once, a rendered ramp is the complete lookup curve of each colour channel. Expected
 * values come from integer arithmetic on a ramp top, the output that input level 255 would reach
 * before clamping. The last tests cover refused arguments and the wrapper class, which reports
 * refusals with its own code.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "color/Preview.h"
#include "tintor/DIRIEngWrapper.h"

using namespace tintor;

namespace {

// Fills output buffers before a call, so a byte that still holds it was not written, such as alpha
// in a 32-bit image.
constexpr unsigned char kUntouched = 0xA5;

// A one-row image of every level 0..255, as grey pixels of `bytesPerPixel`
// bytes (blue, green, red, then alpha).
std::vector<unsigned char> greyRamp(int bytesPerPixel) {
    std::vector<unsigned char> image;
    for (int level = 0; level < 256; ++level) {
        for (int byte = 0; byte < bytesPerPixel; ++byte) {
            // Alpha runs opposite to the colours, so an alpha byte copied to the output, or one
            // mistaken for a colour, shows up as a wrong value instead of blending in.
            image.push_back(static_cast<unsigned char>(byte < 3 ? level : 255 - level));
        }
    }
    return image;
}

struct Rendered {
    std::int32_t result;
    std::vector<unsigned char> output;
};

// The call gets a private copy of the input because it takes a writable pointer; comparing the
// copy afterwards proves that nothing was written to the source. The output has the size of the
// input and starts out filled with kUntouched. The result code is returned unchecked, so each test
// must assert it before it trusts the output.
Rendered render(const std::vector<unsigned char>& input, int bytesPerPixel, _SMOCAParamSet target,
                _SMOCAParamSet reference) {
    std::vector<unsigned char> source = input;
    Rendered rendered{0, std::vector<unsigned char>(input.size(), kUntouched)};
    // A ramp of 768 bytes at 3 bytes per pixel, or 1024 at 4, gives a width of 256. An input size
    // that is not a multiple of bytesPerPixel would lose its tail here.
    const int width = static_cast<int>(input.size()) / bytesPerPixel;
    rendered.result = Kest_VEDU_Preview(source.data(), rendered.output.data(), width, 1, bytesPerPixel * 8,
                                        target, reference);
    EXPECT_EQ(source, input) << "the source is left alone";
    return rendered;
}

// Output level of channel `byte` (0 blue, 1 green, 2 red) for input level `level`
// of a rendered grey ramp.
int levelOf(const Rendered& rendered, int bytesPerPixel, int level, int byte) {
    return rendered.output[level * bytesPerPixel + byte];
}

TEST(Preview, TheSameSettingLeavesEveryColourByte) {
    const _SMOCAParamSet settings[] = {{200, 6500, 2.2F}, {120, 9300, 1.8F}, {250, 5000, 2.4F}, {80, 6600, 1.0F}};
    for (const auto& setting : settings) {
        for (int bytesPerPixel : {3, 4}) {
            SCOPED_TRACE(testing::Message() << setting.fBrightness << " cd/m², " << setting.fCCT << " K, "
                                            << bytesPerPixel << " bytes per pixel");
            const auto input = greyRamp(bytesPerPixel);
            const Rendered rendered = render(input, bytesPerPixel, setting, setting);
            ASSERT_EQ(rendered.result, 0);
            for (std::size_t i = 0; i < input.size(); ++i) {
                // With 3 bytes per pixel the remainder is 0, 1 or 2, so each byte counts as
                // colour. With 4, the remainder 3 marks alpha, which must keep the filler.
                const bool colour = static_cast<int>(i % bytesPerPixel) < 3;
                EXPECT_EQ(rendered.output[i], colour ? input[i] : kUntouched) << i;
            }
        }
    }
}

// Both brightnesses are capped at 240, so 250 over 200 lifts every ramp top to
// 255 + 40/2 = 275: levels rise by 275/255 and saturate from 65025/275 = 236 on.
TEST(Preview, ABrighterTargetSaturatesTheTopLevels) {
    const Rendered rendered = render(greyRamp(3), 3, {250, 6500, 2.2F}, {200, 6500, 2.2F});
    ASSERT_EQ(rendered.result, 0);
    for (int byte = 0; byte < 3; ++byte) {
        SCOPED_TRACE(byte);
        EXPECT_EQ(levelOf(rendered, 3, 0, byte), 0);
        EXPECT_EQ(levelOf(rendered, 3, 100, byte), 107);  // 27500/255 = 107.8
        EXPECT_EQ(levelOf(rendered, 3, 235, byte), 253);  // 64625/255 = 253.4
        // Level 236 scales to 64900/255 = 254.5, which would be cut to 254 in the way of the two
        // levels above. It is expected at 255 because saturation starts at the truncated index
        // 236, so the loop must begin there and not at 237.
        for (int level = 236; level < 256; ++level) EXPECT_EQ(levelOf(rendered, 3, level, byte), 255) << level;
    }
    // A cap of 240 makes 300 over 240 no change at all.
    const Rendered capped = render(greyRamp(3), 3, {300, 6500, 2.2F}, {240, 6500, 2.2F});
    EXPECT_EQ(capped.output, greyRamp(3));
}

TEST(Preview, ColourTemperatureMovesEachChannelByItsLevel) {
    struct Case {
        const char* why;
        float target;
        float reference;
        int blue, green, red;  // output of input level 255, then of level 100
        int blue100, green100, red100;
    };
    // A channel's top is 255 plus its target level minus its reference level, and level 100 gives
    // top × 100 / 255 cut to an integer. In the first case red is 29600/255 = 116.1, green
    // 27900/255 = 109.4 and blue 24800/255 = 97.3. Tops above 255 still steepen the middle of the
    // ramp, although level 255 itself is clamped.
    const Case cases[] = {
        // Red 255 against 214 (top 296), green 247 against 223 (279), blue 248 against 255 (248).
        {"6500 K shown on a 9300 K image", 6500, 9300, 248, 255, 255, 97, 109, 116},
        // Only green differs: 249 on the lower branch against 251 on the upper one.
        {"6600 K against 6601 K", 6600, 6601, 255, 253, 255, 100, 99, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Rendered rendered = render(greyRamp(3), 3, {200, c.target, 2.2F}, {200, c.reference, 2.2F});
        ASSERT_EQ(rendered.result, 0);
        EXPECT_EQ(levelOf(rendered, 3, 255, 0), c.blue);
        EXPECT_EQ(levelOf(rendered, 3, 255, 1), c.green);
        EXPECT_EQ(levelOf(rendered, 3, 255, 2), c.red);
        EXPECT_EQ(levelOf(rendered, 3, 100, 0), c.blue100);
        EXPECT_EQ(levelOf(rendered, 3, 100, 1), c.green100);
        EXPECT_EQ(levelOf(rendered, 3, 100, 2), c.red100);
    }
}

// Target gamma 4.4 over reference 2.2 squares the normalised level: 255 (i/255)².
TEST(Preview, GammaRatioBendsTheLevels) {
    const Rendered rendered = render(greyRamp(3), 3, {200, 6500, 4.4F}, {200, 6500, 2.2F});
    ASSERT_EQ(rendered.result, 0);
    for (int level = 0; level < 256; ++level) {
        // The integer division cuts the fraction as the preview does: level 100 gives 10000/255 =
        // 39.2, so 39. Both ends are fixed points, 0 and 255. Green alone is checked, as equal
        // temperatures shift no channel.
        EXPECT_EQ(levelOf(rendered, 3, level, 1), level * level / 255) << level;
    }
}

// A full brightness decrease with opposed temperatures drives the blue ramp top
// below 0 (161 + 255 − 255 − 240 = −79): blue goes black, nothing is read
// outside the tables.
TEST(Preview, ARampTopBelowZeroGivesBlack) {
    const Rendered rendered = render(greyRamp(4), 4, {0, 4000, 2.2F}, {240, 20000, 2.2F});
    ASSERT_EQ(rendered.result, 0);
    for (int level = 0; level < 256; ++level) EXPECT_EQ(levelOf(rendered, 4, level, 0), 0) << level;
    // Green must keep some light at full level; otherwise an output that is black throughout would
    // also pass the loop above.
    EXPECT_GT(levelOf(rendered, 4, 255, 1), 0);
}

TEST(Preview, ExtremeSettingsStayInRange) {
    const float huge = std::numeric_limits<float>::max();
    // The first two settings exceed what an int can hold, so they must be limited before any
    // conversion. The third has a negative gamma, which makes the exponent negative, and 0 raised
    // to a negative power is infinite. All three have to render instead of being refused, and only
    // the result code is compared.
    const _SMOCAParamSet settings[] = {{-huge, -huge, 2.2F}, {huge, huge, 2.2F}, {0, 0, -3.0F}};
    for (const auto& setting : settings) {
        const Rendered rendered = render(greyRamp(3), 3, setting, {200, 6500, 2.2F});
        EXPECT_EQ(rendered.result, 0);
    }
}

TEST(Preview, RefusesImagesItCannotServeAndLeavesTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const _SMOCAParamSet reference{200, 6500, 2.2F};
    struct Case {
        const char* why;
        int width, height, bitsPerPixel;
        _SMOCAParamSet target;
        _SMOCAParamSet reference;
    };
    // The size cases are chosen to defeat 32-bit arithmetic. 46341 × 46341 is 2147488281, just
    // past the largest int; 65536 × 65536 is 2^32, which wraps to 0 and would look like an empty
    // image; and 268435455 bytes per pixel times 16 pixels is 4294967280. A reference gamma of 0
    // would be a divisor in the gamma ratio.
    const Case cases[] = {
        {"16 bits per pixel", 4, 2, 16, reference, reference},
        {"8 bits per pixel", 4, 2, 8, reference, reference},
        {"no bits per pixel", 4, 2, 0, reference, reference},
        {"negative bits per pixel", 4, 2, -24, reference, reference},
        {"zero width", 0, 2, 24, reference, reference},
        {"negative height", 4, -2, 24, reference, reference},
        {"width x height x 3 beyond 2^31", 46341, 46341, 24, reference, reference},
        {"width x height beyond 2^31", 65536, 65536, 32, reference, reference},
        {"bytes per pixel x pixels beyond 2^31", 16, 1, std::numeric_limits<int>::max(), reference, reference},
        {"NaN brightness", 4, 2, 24, {nan, 6500, 2.2F}, reference},
        {"NaN colour temperature", 4, 2, 24, reference, {200, nan, 2.2F}},
        {"zero reference gamma", 4, 2, 24, reference, {200, 6500, 0.0F}},
        {"NaN gamma", 4, 2, 24, {200, 6500, nan}, reference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // 32 bytes suffice for 4 × 2 pixels even at 4 bytes each, but not for the huge sizes, so
        // those must be refused before a pixel is touched.
        std::vector<unsigned char> input(32, 40);
        std::vector<unsigned char> output(32, kUntouched);
        EXPECT_EQ(Kest_VEDU_Preview(input.data(), output.data(), c.width, c.height, c.bitsPerPixel, c.target,
                                    c.reference),
                  kPreviewRefused);
        EXPECT_EQ(output, std::vector<unsigned char>(32, kUntouched));

        DIRIEngWrapper wrapper;
        // The wrapper takes the two settings before the dimensions, unlike the function above. It
        // turns each of these refusals into 361 and must leave the output alone as well.
        EXPECT_EQ(wrapper.CallPreviewAlgorithm(input.data(), output.data(), c.target, c.reference, c.width, c.height,
                                               c.bitsPerPixel),
                  361);
        EXPECT_EQ(output, std::vector<unsigned char>(32, kUntouched));
    }
}

TEST(Preview, TheWrapperRendersInPlace) {
    DIRIEngWrapper wrapper;
    std::vector<unsigned char> image = greyRamp(4);
    // The reference result has to be computed first, because the wrapper call overwrites image. It
    // is rendered as 256 × 1 while the wrapper gets the same 256 pixels as 16 × 16, which works
    // because each pixel is mapped on its own.
    const Rendered expected = render(image, 4, {250, 9300, 1.8F}, {200, 6500, 2.2F});
    EXPECT_EQ(wrapper.CallPreviewAlgorithm(image.data(), image.data(), {250, 9300, 1.8F}, {200, 6500, 2.2F}, 16, 16,
                                           32),
              0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Alpha is left out of the comparison: in place it keeps the ramp's values, whereas the
        // separate output holds the filler there.
        if (i % 4 < 3) {
            EXPECT_EQ(image[i], expected.output[i]) << i;
        }
    }
}

}  // namespace
