/*
 * Checks the picture preview that shows how a calibration target would look. The preview object
 * gets two suppliers, one for the brightness range and one for the picture; it builds lookup
 * tables from target, reference and range, then maps the pixels through them. The tests cover the
 * identity at the reference target, values worked out by hand, untouched alpha, refused input, and
 * extreme numbers fed directly to the table functions.
 */
#include "facade/TargetPreview.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <QColor>

namespace {

using app::facade::kPreviewReference;
using app::facade::makePreviewTables;
using app::facade::TargetPreview;

constexpr BrightnessRangeInfo kEvenRange{false, 200, 200};  // minimum / maximum = 1

// Every 8-bit value in each channel, with an alpha that differs per pixel.
QImage everySample() {
    // Row 0 gives the channels different values, so swapped channels show: x = 10 is (10, 245,
    // 70). As 7 is odd, x * 7 modulo 256 also takes every value from 0 to 255 once, which makes
    // the row reach every entry of a 256-entry table in each channel. Row 1 is grey with falling
    // alpha, row 2 white at half alpha.
    QImage image(256, 3, QImage::Format_RGBA8888);
    for (int x = 0; x < 256; ++x) {
        image.setPixelColor(x, 0, QColor(x, 255 - x, (x * 7) % 256, x));
        image.setPixelColor(x, 1, QColor(x, x, x, 255 - x));
        image.setPixelColor(x, 2, QColor(255, 255, 255, 128));
    }
    return image;
}

// Both lambdas capture by value, so the returned preview does not depend on the arguments staying
// alive. Any name but "picture" gives a null image, which is how the tests ask for a missing
// picture.
TargetPreview previewOf(QImage source, std::optional<BrightnessRangeInfo> range = kEvenRange) {
    return TargetPreview([range] { return range; }, [source](const std::string& name) {
        return name == "picture" ? source : QImage();
    });
}

TEST(TargetPreview, TheReferenceTargetLeavesEveryByteAsItWas) {
    const QImage source = everySample();
    // The second range has a minimum / maximum of 80 / 400 = 0.2, which shows that the identity
    // does not hinge on an even range.
    for (const BrightnessRangeInfo range : {kEvenRange, BrightnessRangeInfo{false, 80, 400}}) {
        const auto preview = previewOf(source, range).applyPreviewAlogOnImageName("picture", {200.0F, 6500.0F, 2.2F});
        ASSERT_TRUE(preview);
        ASSERT_EQ(preview->size(), source.size());
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                ASSERT_EQ(preview->pixelColor(x, y), source.pixelColor(x, y)) << x << "," << y;
            }
        }
    }
}

// Expected values worked out by hand from the mapping's integer rules.
TEST(TargetPreview, TargetsMapTheChannelsAsWorkedOutByHand) {
    struct Case {
        const char* what;
        _SMOCAParamSet target;
        int input;
        QColor expected;
    };
    // The expected values fit a scaling by top / 255 with the fraction dropped. At 4000 K input
    // 128 gives 128 * 221 / 255 = 110.9, so 110, and 128 * 168 / 255 = 84.3, so 84. With top 275,
    // input 100 gives 107.8, so 107, and 236 gives 254.5, so 254; 237 would give 255.6 and ends at
    // 255.
    const Case cases[] = {
        // Gamma 4.4 over 2.2: 255 * (128/255)^2 = 64.25.
        {"gamma squared", {200.0F, 6500.0F, 4.4F}, 128, QColor(64, 64, 64)},
        // 4000 K: green top 213 + 255 - 247 = 221, blue 161 + 255 - 248 = 168.
        {"warm white at 255", {200.0F, 4000.0F, 2.2F}, 255, QColor(255, 221, 168)},
        {"warm white at 128", {200.0F, 4000.0F, 2.2F}, 128, QColor(128, 110, 84)},
        // 300 cd/m2 is capped at 240: offset 20, top 275, knee 236.
        {"brighter at 100", {300.0F, 6500.0F, 2.2F}, 100, QColor(107, 107, 107)},
        {"brighter at 236", {300.0F, 6500.0F, 2.2F}, 236, QColor(254, 254, 254)},
        {"brighter past the knee", {300.0F, 6500.0F, 2.2F}, 237, QColor(255, 255, 255)},
        // 100 cd/m2: offset -100, top 155.
        {"darker at 255", {100.0F, 6500.0F, 2.2F}, 255, QColor(155, 155, 155)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage source(1, 1, QImage::Format_RGBA8888);
        source.setPixelColor(0, 0, QColor(c.input, c.input, c.input, 77));
        const auto preview = previewOf(source).applyPreviewAlogOnImageName("picture", c.target);
        ASSERT_TRUE(preview);
        QColor expected = c.expected;
        expected.setAlpha(77);
        EXPECT_EQ(preview->pixelColor(0, 0), expected);
    }
}

TEST(TargetPreview, AlphaIsCopiedFromTheSourceAndTheSourceStaysUnchanged) {
    const QImage source = everySample();
    // QImage shares its pixels between plain copies, so only a deep copy can reveal that the
    // source was written to.
    const QImage copy = source.copy();
    const auto preview = previewOf(source).applyPreviewAlogOnImageName("picture", {120.0F, 9300.0F, 1.8F});
    ASSERT_TRUE(preview);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) EXPECT_EQ(preview->pixelColor(x, y).alpha(), source.pixelColor(x, y).alpha());
    }
    EXPECT_EQ(source, copy);
}

TEST(TargetPreview, RefusedSettingsAndMissingPicturesGiveNoImage) {
    const QImage source = everySample();
    struct Case {
        const char* what;
        std::optional<std::string> name;
        _SMOCAParamSet target;
        std::optional<BrightnessRangeInfo> range;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row spoils one thing in a request that otherwise succeeds, so a refusal can be traced
    // to that one value.
    const Case cases[] = {
        {"no name", std::nullopt, {200.0F, 6500.0F, 2.2F}, kEvenRange},
        {"no such picture", "missing", {200.0F, 6500.0F, 2.2F}, kEvenRange},
        {"brightness -1", "picture", {-1.0F, 6500.0F, 2.2F}, kEvenRange},
        {"temperature -1", "picture", {200.0F, -1.0F, 2.2F}, kEvenRange},
        {"negative gamma", "picture", {200.0F, 6500.0F, -0.1F}, kEvenRange},
        {"brightness not a number", "picture", {nan, 6500.0F, 2.2F}, kEvenRange},
        {"gamma not a number", "picture", {200.0F, 6500.0F, nan}, kEvenRange},
        {"range maximum 0", "picture", {200.0F, 6500.0F, 2.2F}, BrightnessRangeInfo{false, 0, 0}},
        {"no range", "picture", {200.0F, 6500.0F, 2.2F}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(previewOf(source, c.range).applyPreviewAlogOnImageName(c.name, c.target));
    }
    // Values between -1 and 0 truncate to 0 and pass.
    EXPECT_TRUE(previewOf(source).applyPreviewAlogOnImageName("picture", {-0.5F, -0.9F, 2.2F}));
}

// Run in the sanitizer build: no overflow, every table value a valid index.
TEST(TargetPreview, ExtremeTargetsKeepEveryTableInRange) {
    // 2.1e9 still fits a 32-bit int, whose limit is about 2.147e9, while FLT_MAX and infinity do
    // not; converting those to int directly would be undefined behaviour. Unlike a value that is
    // not a number, infinity must still yield tables.
    const float extremes[] = {0.0F, 0.5F, 1.0F, 6500.0F, 1.0e6F, 2.1e9F, FLT_MAX, std::numeric_limits<float>::infinity()};
    const float gammas[] = {0.0F, 0.01F, 2.2F, 100.0F, FLT_MAX};
    const BrightnessRangeInfo ranges[] = {kEvenRange, {false, 65535, 1}, {false, 0, 65535}};
    for (const float brightness : extremes) {
        for (const float kelvin : extremes) {
            for (const float gamma : gammas) {
                for (const BrightnessRangeInfo& range : ranges) {
                    const auto tables = makePreviewTables({brightness, kelvin, gamma}, kPreviewReference, range);
                    ASSERT_TRUE(tables) << brightness << " " << kelvin << " " << gamma;
                    const QImage mapped = app::facade::applyPreviewTables(everySample(), *tables);
                    EXPECT_EQ(mapped.size(), everySample().size());
                }
            }
        }
    }
    // A reference gamma of 0 would be the divisor in the ratio of the gammas, 2.2 / 0, and tables
    // must come out all the same.
    EXPECT_TRUE(makePreviewTables({200.0F, 6500.0F, 2.2F}, {200.0F, 6500.0F, 0.0F}, kEvenRange));
}

}  // namespace
