/*
 * Checks three text builders: the unique serial of a sensor from its raw values, the clock text of
 * the last calibration, and the path of a correction matrix file. The serial becomes part of that
 * file's name, so the empty serial that bad values produce must lead to no path at all. The path
 * tests work on real folders below the system's temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "usb/InstrumentTexts.h"

namespace {

using namespace app::usb;

// The list must not hold more values than the element has.
S_UniqueSerailNumberElement serial(std::initializer_list<double> values) {
    S_UniqueSerailNumberElement element;
    int index = 0;
    for (const double value : values) element.values[index++] = value;
    return element;
}

TEST(UniqueSerialText, JoinsTheBytesAndTheOddDigitsOfTheLastValue) {
    // The first six values give two hex digits each. The last is written as 01020304, of which
    // every second digit is kept: 1234.
    EXPECT_EQ(uniqueSerialText(serial({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x01020304})), "123456789ABC1234");
    // 0x123 is written as 123 and shortened to 13, so the text keeps its length.
    EXPECT_EQ(uniqueSerialText(serial({0x123, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x01020304})), "133456789ABC1234")
        << "a three-digit piece loses its second character";
    EXPECT_EQ(uniqueSerialText(serial({0x12, 0.0, 0x56, 0x78, 0x9A, 0xBC, 1})), "") << "e1 must be above 0";
    EXPECT_EQ(uniqueSerialText(serial({0x12, 0x34, -1.0, 0x78, 0x9A, 0xBC, 1})), "") << "e2 must be above 0";
    // 0x34.8p0 is a hexadecimal 52.5, which is cut to 52, or 0x34.
    EXPECT_EQ(uniqueSerialText(serial({0x12, 0x34.8p0, 0x56, 0x78, 0x9A, 0xBC, 0x01020304})), "123456789ABC1234")
        << "values are truncated toward zero";
}

TEST(LastCalibratedText, ShowsTwelveHourClockTimesWithNoonAsHour00) {
    // The hour is taken modulo 12: 23 becomes 11, while 12 and 0 both become 00 and differ only in
    // PM and AM.
    const std::pair<CalendarTime, const char*> cases[] = {
        {{2024, 5, 6, 12, 30}, "2024.05.06 PM 00:30"},
        {{2024, 5, 6, 9, 5}, "2024.05.06 AM 09:05"},
        {{2024, 5, 6, 0, 15}, "2024.05.06 AM 00:15"},
        {{2024, 12, 31, 23, 59}, "2024.12.31 PM 11:59"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(lastCalibratedText(time), text);
}

class CorrectionMatrixPath : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so the tests of this fixture do not share one.
        // Leftovers of an aborted run are removed first.
        m_root = std::filesystem::temp_directory_path() /
                 ("usb-matrix-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    std::filesystem::path m_root;
};

TEST_F(CorrectionMatrixPath, CreatesTheFolderOfModelAndSerial) {
    const auto path = correctionMatrixPath(m_root, "LV27E", "A1B2", "123456789ABC1234");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, m_root / "Calibration History" / "LV27E_A1B2" /
                         "COLOR_CALIBRATION_SENSOR_CorrectionMatrix_123456789ABC1234.txt");
    EXPECT_TRUE(std::filesystem::is_directory(path->parent_path()));
}

TEST_F(CorrectionMatrixPath, KeepsOutsideNamesInsideTheHistoryFolder) {
    const auto path = correctionMatrixPath(m_root, "../x", "../../etc", "1234");
    ASSERT_TRUE(path.has_value());
    // Two levels above the file lies the history folder itself, so the separators in the model and
    // serial have added no levels and led nowhere else.
    EXPECT_EQ(path->parent_path().parent_path(), m_root / "Calibration History");
    EXPECT_EQ(path->parent_path().filename().string().find('/'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_root / "x"));
}

TEST_F(CorrectionMatrixPath, AnEmptyUniqueSerialOrModelGivesNoPath) {
    EXPECT_FALSE(correctionMatrixPath(m_root, "LV27E", "A1B2", "").has_value()) << "no file shared by all sensors";
    // A model made only of dots is refused outright, while "../x" above still gives a folder.
    EXPECT_FALSE(correctionMatrixPath(m_root, "..", "A1B2", "1234").has_value());
    EXPECT_FALSE(std::filesystem::exists(m_root / "Calibration History" / "LV27E_A1B2"));
}

}  // namespace
