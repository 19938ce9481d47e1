/*
 * Checks the calibrator's protocol functions as plain calculations, with no device or transport.
 * Bytes become a correction record of nine matrix values and two offsets of three, then the record
 * and a panel matrix turn raw values into XYZ; small helpers pick panel matrices, unpack reports
 * and format version texts. Record tests build their bytes and the matching checksum with the
 * helpers at the top, so a refusal can be pinned on one cause.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "devices/KestCalibratorProtocol.h"

namespace kest = metrova::devices::kest_hid;

namespace {

// IEEE-754 binary64 values written out little-endian by hand.
constexpr std::array<std::uint8_t, 8> kOne{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
constexpr std::array<std::uint8_t, 8> kHalf{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F};
constexpr std::array<std::uint8_t, 8> kMinusTwo{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
constexpr std::array<std::uint8_t, 8> kQuietNan{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F};
// Finite but close to the largest double, about 1.8e308, so one such value passes a check for
// finite numbers while the sum of two overflows.
constexpr std::array<std::uint8_t, 8> kHuge{0xA0, 0xC8, 0xEB, 0x85, 0xF3, 0xCC, 0xE1, 0x7F};  // 1e308

// Writes one value into one of fifteen 8-byte slots: 0 to 8 are the matrix by rows, 9 to 11 the
// input offset, 12 to 14 the output offset. The bytes are taken and returned by value, so calls
// chain to fill several slots; index must stay below 15.
std::array<std::uint8_t, 120> recordWith(std::size_t index, const std::array<std::uint8_t, 8>& value,
                                         std::array<std::uint8_t, 120> bytes = {}) {
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(8 * index));
    return bytes;
}

std::uint8_t byteSum(const std::array<std::uint8_t, 120>& bytes) {
    unsigned sum = 0;
    for (std::uint8_t byte : bytes) sum += byte;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

}  // namespace

TEST(KestCalibratorRecord, DecodesLittleEndianValuesInTheirPlaces) {
    auto bytes = recordWith(0, kOne);              // M[0][0]
    bytes = recordWith(4, kHalf, bytes);           // M[1][1]
    bytes = recordWith(10, kMinusTwo, bytes);      // D for Y
    bytes = recordWith(14, kOne, bytes);           // O for Z
    const auto record = kest::decodeCorrectionRecord(bytes, byteSum(bytes));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->matrix, (std::array<double, 9>{1, 0, 0, 0, 0.5, 0, 0, 0, 0}));
    EXPECT_EQ(record->inputOffset, (std::array<double, 3>{0, -2, 0}));
    EXPECT_EQ(record->outputOffset, (std::array<double, 3>{0, 0, 1}));
}

TEST(KestCalibratorRecord, RefusesABadChecksumOrAValueThatIsNoNumber) {
    const auto bytes = recordWith(0, kOne);
    // 0xF0 + 0x3F is 0x12F, and its low byte 0x2F is the checksum.
    EXPECT_EQ(byteSum(bytes), (0xF0 + 0x3F) & 0xFF);
    EXPECT_FALSE(kest::decodeCorrectionRecord(bytes, static_cast<std::uint8_t>(byteSum(bytes) + 1)));
    // This record gets its own correct checksum, so the NaN alone must cause the refusal.
    const auto withNan = recordWith(7, kQuietNan, bytes);
    EXPECT_FALSE(kest::decodeCorrectionRecord(withNan, byteSum(withNan)));
}

TEST(KestCalibratorRecord, EepromPartsCoverTheRecordOnce) {
    std::array<int, kest::kCorrectionRecordSize> covered{};
    for (const kest::EepromPart& part : kest::kEepromParts) {
        EXPECT_LE(part.dataBytes, kest::kDataSize);
        for (std::size_t byte = 0; byte < part.dataBytes; ++byte) ++covered[part.recordOffset + byte];
    }
    for (int times : covered) EXPECT_EQ(times, 1);
    // The checksum byte sits in the last part too, so that part's record bytes must end before it.
    EXPECT_LT(kest::kEepromParts.back().dataBytes, kest::kChecksumDataIndex + 1);
}

// Expected values worked out by hand from P · (M · (raw − D) + O).
TEST(KestCalibratorXyz, FollowsTheCorrectionAndThePanelMatrix) {
    // For raw {15, 25, 40}, subtracting D gives {5, 5, 10}, multiplying by M {10, 15, 40}, and
    // adding O {11, 17, 43}.
    kest::CorrectionRecord diagonal;
    diagonal.matrix = {2, 0, 0, 0, 3, 0, 0, 0, 4};
    diagonal.inputOffset = {10, 20, 30};
    diagonal.outputOffset = {1, 2, 3};
    // Has terms off the diagonal. Raw {104, 58, 66} minus D is {100, 50, 50}, so Z is -100 + 100 -
    // 0.3 = -0.3, which is raised to the floor of 0.001.
    kest::CorrectionRecord mixing;
    mixing.matrix = {0.5, 0.25, 0, 0, 1, 0, -1, 0, 2};
    mixing.inputOffset = {4, 8, 16};
    mixing.outputOffset = {0.1, 0.2, -0.3};
    const struct {
        const char* name;
        kest::Xyz raw;
        const kest::CorrectionRecord& record;
        std::size_t panel;
        kest::Xyz expected;
    } cases[] = {
        {"identity panel", {15, 25, 40}, diagonal, kest::kIdentityPanelMatrix, {11, 17, 43}},
        {"first panel matrix", {15, 25, 40}, diagonal, 0, {10.65278, 18.17576, 43.7306}},
        {"crosstalk, Z below zero", {104, 58, 66}, mixing, kest::kIdentityPanelMatrix, {62.6, 50.2, 0.001}},
        {"all below zero", {0, 0, 0}, diagonal, kest::kIdentityPanelMatrix, {0.001, 0.001, 0.001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<kest::Xyz> xyz = kest::correctedXyz(c.raw, c.record, kest::panelMatrix(c.panel));
        ASSERT_TRUE(xyz.has_value());
        EXPECT_NEAR(xyz->X, c.expected.X, 1e-9);
        EXPECT_NEAR(xyz->Y, c.expected.Y, 1e-9);
        EXPECT_NEAR(xyz->Z, c.expected.Z, 1e-9);
    }
}

// A record that passes its checksum but whose finite values overflow the
// arithmetic (M row 1 of 1e308) gives no reading rather than inf and NaN.
TEST(KestCalibratorXyz, RecordOfHugeValuesGivesNoReading) {
    // Both values sit in the first matrix row, so raw {1, 1, 1} adds 1e308 twice and X becomes
    // infinite.
    auto bytes = recordWith(0, kHuge);
    bytes = recordWith(1, kHuge, bytes);
    const auto record = kest::decodeCorrectionRecord(bytes, byteSum(bytes));
    ASSERT_TRUE(record.has_value()) << "each value is finite and the checksum matches";
    EXPECT_FALSE(kest::correctedXyz({1, 1, 1}, *record, kest::panelMatrix(kest::kIdentityPanelMatrix)));
    EXPECT_FALSE(kest::correctedXyz({1, 1, 1}, *record, kest::panelMatrix(0)));
}

TEST(KestCalibratorPanels, BacklightTypesSelectTheirMatrices) {
    // Several types can share one index, as 18, 30 and 33 do, and types such as 22, 34, 0 and -1
    // get index 0.
    const struct {
        int panelType;
        std::size_t index;
    } cases[] = {{13, 1}, {14, 2}, {15, 3}, {21, 3}, {16, 4}, {17, 5}, {18, 6}, {30, 6}, {33, 6}, {19, 14},
                 {20, 14}, {24, 8}, {25, 9}, {26, 10}, {27, 11}, {28, 12}, {29, 13}, {22, 0}, {23, 0}, {34, 0},
                 {0, 0}, {12, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panelType);
        EXPECT_EQ(kest::panelMatrixIndex(c.panelType), c.index);
    }
    EXPECT_EQ(kest::panelMatrix(0)[0], 0.95099);  // index 0 is a real matrix, not the identity
    EXPECT_EQ(kest::panelMatrix(1), (kest::Matrix3{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(kest::panelMatrix(5), kest::panelMatrix(1));
    EXPECT_EQ(kest::panelMatrix(9), kest::panelMatrix(8));
    EXPECT_EQ(kest::panelMatrix(13), kest::panelMatrix(12));
    EXPECT_EQ(kest::panelMatrix(15), kest::panelMatrix(2));
    EXPECT_EQ(kest::panelMatrix(14)[8], 0.93585);
}

TEST(KestCalibratorReports, CountsAndVersionTexts) {
    kest::Report reply{};
    reply[0] = kest::kSensorData;
    const std::uint8_t data[8] = {0x01, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80};
    std::copy(std::begin(data), std::end(data), reply.begin() + 1);
    // Counts start after the reply code in byte 0, low byte first: 0x34, 0x12 gives 0x1234. The
    // last one, 0x8000, shows that they stay unsigned.
    EXPECT_EQ(kest::sensorCounts(reply), (std::array<std::uint16_t, 4>{1, 0x1234, 0xFFFF, 0x8000}));

    EXPECT_EQ(kest::commandReport(0x31)[0], 0x31);
    // Only two digits are shown: 123 gives 1.2 and the last digit is dropped.
    EXPECT_EQ(kest::firmwareVersionText(123), "FW Version 1.2");
    EXPECT_EQ(kest::firmwareVersionText(std::nullopt), "FW Read Error");
    EXPECT_EQ(kest::interfaceVersionText(), "API Version 2.0");
}
