/*
 * Pins how matrix coefficients become the integer words of the different scaler formats. The tests
 * go from single coefficients to whole matrices and the checksum, covering rounding, the treatment
 * of negatives, the limits where values are held, and input that is not a number, which yields no
 * result instead of a word. Realtek deltas are also decoded again to show that the bytes keep the
 * value.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "lut3d/GamutMatrixEncoding.h"

namespace {

using namespace tintor;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct WordCase {
    double coefficient;
    std::optional<std::uint16_t> word;
};

// An empty optional in a case means the encoder must refuse the coefficient, so refusals and words
// go through the same comparison.
void expectWords(const std::vector<WordCase>& cases, std::optional<std::uint16_t> (*encode)(double)) {
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.coefficient);
        EXPECT_EQ(encode(c.coefficient), c.word);
    }
}

TEST(GamutMatrixEncoding, MStarWordsFollowTheMatrixType) {
    struct Case {
        double coefficient;
        std::uint32_t matrixType;
        std::uint16_t word;
    };
    // Type 1 is signed and type 0 sends negatives as 0. -0.25 * 1024 = -256 becomes 8192 - 256 =
    // 7936. Signed values are held at -4096 and 4095, unsigned ones at 8191, so 4.5 (4608) gives
    // 4095 and 9.0 (9216) gives 8191.
    const Case cases[] = {
        {1.0, 0, 1024},   {1.0, 1, 1024},  {0.95, 1, 973},     {0.0005, 1, 1},  // round half away from zero
        {-0.25, 1, 7936}, {-0.25, 0, 0},   {-0.0001, 1, 0},    {-1.0, 1, 7168},
        {4.5, 1, 4095},   {-4.5, 1, 4096}, {9.0, 0, 8191},     {-9.0, 0, 0},    // held at the 13-bit range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coefficient << " type " << c.matrixType);
        EXPECT_EQ(encodeMStarCoefficient(c.coefficient, c.matrixType), c.word);
    }
    EXPECT_FALSE(encodeMStarCoefficient(kNaN, 1).has_value());
}

TEST(GamutMatrixEncoding, UnsignedFormatsSendNegativesAsZeroAndHoldTheirTop) {
    expectWords({{0.95, 973}, {1.0, 1024}, {-0.5, 0}, {-2.0, 0}, {10.0, 8191}, {kNaN, std::nullopt}},
                encodeQ10UnsignedCoefficient);
    // Steps of 1/256 here: 0.95 * 256 = 243.2 gives 243, and the top is the full 16-bit word.
    expectWords({{0.95, 243}, {1.0, 256}, {-0.1, 0}, {1.0e6, 0xFFFF}, {kNaN, std::nullopt}}, encodeNovatekCoefficient);
}

TEST(GamutMatrixEncoding, TheOfferedVariantSendsNegativesAsFourteenBitTwosComplement) {
    // Negatives wrap at 16384, so -0.5 gives 16384 - 512 = 15872, and they are held at -1.0: -3.0
    // gives the same word as -1.0.
    expectWords({{-1.0, 15360}, {-0.5, 15872}, {-3.0, 15360}, {0.95, 973}, {20.0, 8191}, {kNaN, std::nullopt}},
                encodeKestCoefficient);
}

// The Realtek pair read back as the format describes it: bits 2..0 of the
// 12-bit word in bits 7..5 of the first byte, its sign in bit 0, bits 10..3 in
// the second byte; 2048 = 1.0.
double decodeRealtekDelta(std::uint16_t first, std::uint16_t second) {
    // For 65 and 243: 65 >> 5 = 2, 243 << 3 = 1944 and the sign bit adds 2048, together 3994 =
    // 0xF9A. Less 4096 that is -102, or about -0.0498.
    const int word = ((first >> 5) & 7) | (second << 3) | ((first & 1) << 11);
    return (word >= 0x800 ? word - 0x1000 : word) / 2048.0;
}

TEST(GamutMatrixEncoding, RealtekDeltasGiveTheDocumentedBytes) {
    struct Case {
        double delta;
        std::uint16_t first, second;
    };
    const Case cases[] = {
        {-0.05, 65, 243},       // w = 0xF9A
        {0.1, 160, 25},         // n = 205
        {-1.0 / 8192.0, 0, 0},  // rounds to 0: no sign
        {-1.0, 1, 0},           // 0x800
        {-3.0, 1, 0},           // held at -1.0
        {2.0, 224, 255},        // held at 2047/2048
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        const auto bytes = encodeRealtekDelta(c.delta);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ((*bytes)[0], c.first);
        EXPECT_EQ((*bytes)[1], c.second);
    }
    EXPECT_FALSE(encodeRealtekDelta(kNaN).has_value());
}

TEST(GamutMatrixEncoding, RealtekDeltasInsideTheRangeReadBackWithinHalfAStep) {
    // Stops below 2047/2048, the largest delta the format holds; beyond it the encoder clamps and
    // the half-step bound would not apply.
    for (double delta = -1.0; delta < 1.0 - 1.0 / 2048.0; delta += 0.0137) {
        SCOPED_TRACE(delta);
        const auto bytes = encodeRealtekDelta(delta);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ((*bytes)[0] & 0x1E, 0) << "bits 4..1 of the first byte stay clear";
        EXPECT_NEAR(decodeRealtekDelta((*bytes)[0], (*bytes)[1]), delta, 0.5 / 2048.0 + 1e-12);
    }
}

TEST(GamutMatrixEncoding, TheScaledUnitMatrixInEachFormat) {
    const S_MATRIX3X3 scaled{{0.95, 0, 0, 0, 0.95, 0, 0, 0, 0.95}};
    const MatrixWords q10{973, 0, 0, 0, 973, 0, 0, 0, 973};
    EXPECT_EQ(encodeMStarMatrix(scaled, 1), q10);
    EXPECT_EQ(encodeMatrix(scaled, encodeQ10UnsignedCoefficient), q10);
    RealtekMatrixWords realtek{};
    for (const std::size_t diagonal : {0U, 8U, 16U}) {
        realtek[diagonal] = 65;
        realtek[diagonal + 1] = 243;
    }
    EXPECT_EQ(encodeRealtekMatrix(scaled), realtek);
    // Realtek stores the difference from the unit matrix, so the unit matrix itself becomes
    // eighteen zero bytes.
    EXPECT_EQ(encodeRealtekMatrix(S_MATRIX3X3{{1, 0, 0, 0, 1, 0, 0, 0, 1}}), kRealtekUnitMatrix);
    // One coefficient that cannot be encoded voids the whole matrix.
    EXPECT_FALSE(encodeMStarMatrix(S_MATRIX3X3{{1, 0, 0, 0, kNaN, 0, 0, 0, 1}}, 1).has_value());
}

TEST(GamutMatrixEncoding, ChecksumIsTheXorOfTheValues) {
    // Equal values cancel in pairs, so three times 973 leaves 973.
    EXPECT_EQ(matrixChecksum(MatrixWords{973, 0, 0, 0, 973, 0, 0, 0, 973}), 973);
    EXPECT_EQ(matrixChecksum(std::vector<std::uint16_t>{0x00FF, 0xFF00, 0x0F0F}), 0xF0F0);
    EXPECT_EQ(matrixChecksum(kRealtekUnitMatrix), 0);
}

}  // namespace
