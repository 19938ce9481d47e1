/*
 * Checks how the fifteen correction values are written to a text file, read back and judged fit
 * for use. Writing gives one line of fixed six-decimal numbers parted by semicolons, whatever the
 * locale. Reading is lenient about form but strict about content: the parser fills gaps with zero,
 * and the usability check then decides between Loaded and Unusable, while an absent file is
 * Missing. The last test checks that odd model names still lead to a folder directly inside the
 * calibration history.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "PrepTestKit.h"
#include "screens/instrument_prep/CorrectionMatrixFile.h"
#include "usb/InstrumentTexts.h"

namespace {

using app::prep::CorrectionValues;
using app::prep::StoredCorrection;

// Returns an empty folder each time, removing what an earlier call with the same name left. The
// process id in the path keeps test programs that run at the same time out of each other's files.
std::filesystem::path scratch(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / ("lumivane-prep-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The first nine values are the 3×3 matrix row by row; six further values follow it.
constexpr CorrectionValues kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr const char* kIdentityText =
    "1.000000;0.000000;0.000000;0.000000;1.000000;0.000000;0.000000;0.000000;1.000000;"
    "0.000000;0.000000;0.000000;0.000000;0.000000;0.000000";

}  // namespace

TEST(Screens, PreparationCorrectionFileHoldsTheIdentityAsOneLine) {
    // A decimal comma in the user's locale must not reach the file.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The text setlocale returns may be overwritten by its next call, so it is copied before the
    // locale changes.
    const std::string saved = before ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto file = scratch("identity") / "matrix.txt";
    ASSERT_TRUE(app::prep::saveCorrectionMatrix(file, kIdentity, nullptr));
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(prep_test::fileContents(file), kIdentityText);

    const auto read = app::prep::readCorrectionMatrix(file);
    EXPECT_EQ(read.state, StoredCorrection::Loaded);
    EXPECT_EQ(read.matrix.count, 15);
    EXPECT_EQ(read.matrix.values, kIdentity);
}

TEST(Screens, PreparationCorrectionFileReaderIsTolerant) {
    struct Case {
        const char* text;
        int count;
        std::vector<double> leading;  // the first values; the rest are 0.0
    };
    // Empty fields are skipped and not counted, so ";;  ;4;;" holds one value. A field that is not
    // a number does count, as 0.0, which keeps the later values in their places: "abc;2" gives 0
    // and 2. "7x" gives its leading number, non-finite words become 0.0, and whatever follows the
    // fifteenth value is dropped.
    const Case cases[] = {
        {"1.5; 2.5 ;\n3", 3, {1.5, 2.5, 3.0}},
        {";;  ;4;;", 1, {4.0}},
        {"abc;2", 2, {0.0, 2.0}},
        {"7x;-0.25;+3", 3, {7.0, -0.25, 3.0}},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20", 15,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"nan;inf;2", 3, {0.0, 0.0, 2.0}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = app::prep::parseCorrectionMatrix(c.text);
        EXPECT_EQ(parsed.count, c.count);
        for (int i = 0; i < 15; ++i) {
            // Entries beyond the parsed ones are checked too, since they must be 0.0 and not left
            // unset.
            const double expected = i < static_cast<int>(c.leading.size()) ? c.leading[i] : 0.0;
            EXPECT_EQ(parsed.values[i], expected) << "entry " << i;
        }
    }
}

TEST(Screens, PreparationCorrectionFileWithoutUsableNumbersIsNotLoaded) {
    const auto folder = scratch("unusable");
    // Three zeros parse well but correct nothing, so they are as unusable as an empty file; a
    // single non-zero value is enough for Loaded.
    const struct {
        const char* text;
        StoredCorrection state;
    } cases[] = {
        {"", StoredCorrection::Unusable},
        {" ; ;\n", StoredCorrection::Unusable},
        {"0;0;0.000000", StoredCorrection::Unusable},
        {"abc", StoredCorrection::Unusable},
        {"0;0;0.5", StoredCorrection::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the read below.
        std::ofstream(folder / "m.txt", std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(app::prep::readCorrectionMatrix(folder / "m.txt").state, c.state);
    }
    EXPECT_EQ(app::prep::readCorrectionMatrix(folder / "absent.txt").state, StoredCorrection::Missing);
}

TEST(Screens, PreparationOnlyFiniteNonZeroMatricesAreUsable) {
    CorrectionValues values{};
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(values));
    // One tiny value in the last place is enough. It stays there for the checks that follow, so
    // those fail only because of the value in place 3.
    values[14] = 1e-9;
    EXPECT_TRUE(app::prep::isUsableCorrectionMatrix(values));
    values[3] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(values));
    values[3] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(values));
}

// A matrix whose product with a reading the sensor can give overflows corrects
// nothing: a file of 1e308 values is as unusable as one of no number.
TEST(Screens, PreparationAMatrixThatCannotCorrectFinitelyIsUnusable) {
    const auto folder = scratch("overflow");
    CorrectionValues values{};
    values.fill(1e308);
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(values));
    std::string error;
    // Saving does not judge the values: it succeeds here, and the matrix is turned down only when
    // it is read.
    ASSERT_TRUE(app::prep::saveCorrectionMatrix(folder / "m.txt", values, &error)) << error;
    EXPECT_EQ(app::prep::readCorrectionMatrix(folder / "m.txt").state, StoredCorrection::Unusable);
    // An offset that the matrix scales beyond the range, or a row whose products sum beyond it.
    CorrectionValues offsets{2, 0, 0, 0, 1, 0, 0, 0, 1};
    // Place 9 is the first value after the matrix. It is added to the reading before the matrix
    // applies, so it becomes 2 · 1e308, above the largest double of about 1.8e308.
    offsets[9] = 1e308;
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(offsets));
    // The two entries add up to 2e301 for equal readings, which overflows only for readings above
    // about 9e6. The check therefore has to reckon with readings at least that large.
    CorrectionValues row{1e301, 1e301, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_FALSE(app::prep::isUsableCorrectionMatrix(row));
    // Large values alone are no reason to refuse: 1e290 · 1e10 is 1e300, which still leaves room.
    CorrectionValues large{1e290, 0, 0, 0, 1, 0, 0, 0, 1, 1e10, 0, 0, 0, 0, 0};
    EXPECT_TRUE(app::prep::isUsableCorrectionMatrix(large));
}

TEST(Screens, PreparationCorrectionFolderStaysInsideTheHistory) {
    const auto data = scratch("history");
    for (const char* model : {"../x", "a/../../b", ".."}) {
        SCOPED_TRACE(model);
        // The serial number contains a slash as well. If it were taken over unchanged it would add
        // a folder level, and the comparison of the parent folder below would fail.
        const auto path = app::usb::correctionMatrixPath(data, model, "SN/1", "0A0B");
        if (!path) continue;  // refused outright is as safe
        // weakly_canonical resolves ".." and links even where the last parts of the path do not
        // exist yet, so the two folders can be compared as they would really lie on disk.
        const auto history = std::filesystem::weakly_canonical(data / "Calibration History");
        const auto folder = std::filesystem::weakly_canonical(path->parent_path());
        EXPECT_EQ(folder.parent_path(), history);
        ASSERT_TRUE(app::prep::saveCorrectionMatrix(*path, kIdentity, nullptr));
        EXPECT_EQ(prep_test::fileContents(*path), kIdentityText);
    }
    EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "x"));
    // The loop skips names that are refused, so this makes sure that at least "../x" gets a path
    // and is really checked there.
    EXPECT_TRUE(app::usb::correctionMatrixPath(data, "../x", "1", "0A0B").has_value());
}
