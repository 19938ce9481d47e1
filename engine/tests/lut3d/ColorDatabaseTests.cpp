/*
 * Follows the colour database through its stages: a grid of codes is read off the panel into the
 * store, absent codes are interpolated from it, each target code gets the nearest stored colour
 * within a window, and both tables are exported as text. The stages meet in the single CCubeLUT
 * store, under string keys made by gridKey. A lookup of an absent code stores a zero value for it,
 * so presence has to be asked with GetColorDBKeyCount before the value is read. The last test runs
 * the interpolation in the background and stops it by destroying the database.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FakePanel.h"
#include "Lut3DLabSupport.h"
#include "lut3d/ColorDatabase.h"
#include "lut3d/ColorDatabaseExport.h"
#include "lut3d/ColorDatabaseFill.h"
#include "lut3d/CubeLut.h"
#include "lut3d/InterpolationUtility.h"
#include "lut3d/Lut3DNodes.h"

namespace {

using namespace tintor;

// Binary mode hands over the bytes unchanged, which the exact comparison of rows ending in a bare
// carriage return relies on; a file that cannot be opened comes back as an empty string.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh store for each test.
class ColorDatabaseStore : public ::testing::Test {
protected:
    void SetUp() override { store.ClearAllTables(); }
    void TearDown() override { store.ClearAllTables(); }

    CCubeLUT& store = *CCubeLUT::getInstance();
};

class ColorDatabaseMeasuring : public Lut3DStoreLabTest {
protected:
    Kest_VEDU_3DLUTColorDB database;
};

TEST_F(ColorDatabaseMeasuring, TheStepSetsTheGridAndEachReadingIsStored) {
    struct Case {
        std::int32_t step;
        std::vector<int> levels;
    };
    // The levels are the multiples of the step up to 256, with 256 read as 255. Step 32 gives 0 to
    // 224 and then 255, nine levels; after 200 comes 400, so step 200 keeps two levels and reads
    // no white.
    const Case cases[] = {{32, {0, 32, 64, 96, 128, 160, 192, 224, 255}}, {128, {0, 128, 255}}, {200, {0, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        store.ClearAllTables();
        const std::size_t before = readCodes().size();
        ASSERT_EQ(database.readAndUpdateDataFromCalibratorToLUT(c.step, stAPIColorPatchType{}), 0);
        const std::vector<_SMCColorRGB> read(readCodes().begin() + long(before), readCodes().end());
        const std::size_t n = c.levels.size();
        ASSERT_EQ(read.size(), n * n * n);
        // With n levels, the code at index r * n * n + g * n + b has the level numbers r, g and b:
        // for step 128, n is 3 and index 9 is 128 0 0.
        EXPECT_TRUE(sameCode(read[1], {0, 0, c.levels[1]})) << "blue innermost";
        EXPECT_TRUE(sameCode(read[n * n], {c.levels[1], 0, 0})) << "red outermost";
        EXPECT_TRUE(sameCode(read.back(), {c.levels.back(), c.levels.back(), c.levels.back()}));
        for (const _SMCColorRGB& code : {read[0], read[n + 1], read.back()}) {
            const _sMCColorXYZ lab = measureOnLab(code.iRed, code.iGreen, code.iBlue);
            const C_XYZ stored = store.GetColorDBLUT(gridKey(code.iRed, code.iGreen, code.iBlue));
            EXPECT_EQ(stored.fX, float(lab.X));
            EXPECT_EQ(stored.fY, float(lab.Y));
            EXPECT_EQ(stored.fZ, float(lab.Z));
        }
    }
}

TEST_F(ColorDatabaseMeasuring, ASmallStepIsRefusedAndAFailedReadingKeepsTheEarlierOnes) {
    for (const std::int32_t step : {1, 0, -3}) {
        EXPECT_EQ(database.readAndUpdateDataFromCalibratorToLUT(step, stAPIColorPatchType{}), -72);
    }
    EXPECT_TRUE(readCodes().empty());

    // Step 128 has the levels 0, 128 and 255, so the readings run 0 0 0, 0 0 128, 0 0 255, 0 128 0
    // and, fifth, 0 128 128.
    failFromReading(5);
    EXPECT_EQ(database.readAndUpdateDataFromCalibratorToLUT(128, stAPIColorPatchType{}), -71);
    EXPECT_EQ(readCodes().size(), 5U) << "no reading after the failed one";
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(0, 128, 0)), 1) << "the fourth reading";
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(0, 128, 128)), 0) << "the fifth failed";
}

TEST_F(ColorDatabaseMeasuring, SmallStepsEndTheirLevelsAt255OrBelowIt) {
    // The first blue run of a step, read up to the reading after it (which fails).
    struct Case {
        std::int32_t step;
        int levels;
        int last;
    };
    // Step 2 has 128 multiples up to 254 and then 255, making 129; step 10 ends at 250, since 260
    // lies beyond 256; step 17 reaches 255 itself, as 15 * 17 = 255, making 16.
    for (const Case& c : {Case{2, 129, 255}, Case{10, 26, 250}, Case{17, 16, 255}}) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        // Calling the pair by hand ends the current round and opens a fresh one, so that recorded
        // codes and failure positions count from 1 again; the framework's own TearDown closes the
        // last round.
        TearDown();
        SetUp();
        // Failing just after the first blue run keeps the test short: step 2 alone would otherwise
        // take 129 cubed, 2146689 readings.
        failFromReading(c.levels + 1);
        EXPECT_EQ(database.readAndUpdateDataFromCalibratorToLUT(c.step, stAPIColorPatchType{}), -71);
        const std::vector<_SMCColorRGB>& read = readCodes();
        ASSERT_EQ(read.size(), std::size_t(c.levels) + 1);
        EXPECT_TRUE(sameCode(read[1], {0, 0, c.step}));
        EXPECT_TRUE(sameCode(read[std::size_t(c.levels) - 1], {0, 0, c.last}));
        EXPECT_TRUE(sameCode(read[std::size_t(c.levels)], {0, c.step, 0})) << "then green moves";
    }
}

using ColorDatabaseCompletion = ColorDatabaseStore;

TEST_F(ColorDatabaseCompletion, AbsentCodesTakeTheInterpolationOfTheirCellOf64) {
    // Trilinear interpolation reproduces a multilinear field exactly, the prism
    // one a linear field; both only through the corners of the cell of 64.
    const auto multilinear = [](int r, int g, int b) {
        // No channel appears in a term with a power above one, so the field is linear along each
        // axis, though the products bend it across them.
        return C_XYZ{float(0.5 * r + 0.001 * r * g), float(10.0 + 0.25 * g + 0.0001 * r * g * b),
                     float(0.3 * b + 0.002 * g * b)};
    };
    const auto linear = [](int r, int g, int b) { return C_XYZ{float(r + 2 * g), float(3 * b), float(g - r + 300)}; };
    struct Case {
        INTERPOLATE_ALGORITHM algorithm;
        C_XYZ (*field)(int, int, int);
    };
    for (const Case& c : {Case{INTERPOLATE_TRILINEAR, +multilinear}, Case{INTERPOLATE_PRISM, +linear}}) {
        SCOPED_TRACE(int(c.algorithm));
        store.ClearAllTables();
        // The corners are the multiples of 64 with 255 in place of 256, so the last cell is 63
        // wide: green 250 lies 58/63 of the way from 192 to 255.
        for (int r : {0, 64, 128, 192, 255}) {
            for (int g : {0, 64, 128, 192, 255}) {
                for (int b : {0, 64, 128, 192, 255}) store.UpdateColorDBLUT(gridKey(r, g, b), c.field(r, g, b));
            }
        }
        store.UpdateColorDBLUT(gridKey(70, 250, 100), {-1.0F, -1.0F, -1.0F});  // measured: stays
        Kest_VEDU_3DLUTColorDB database;
        // The box crosses red's cell border at 64 and reaches green's last code, 255. The result
        // is the end of the red range, 72, and not a count of codes: the box holds 12 * 6 * 6 =
        // 432, the measured one included.
        EXPECT_EQ(database.interpolatePoints(CInterpolationUtility(), &store, c.algorithm, 60, 72, 250, 256, 95, 101),
                  72);
        for (int r = 60; r < 72; ++r) {
            for (int g = 250; g < 256; ++g) {
                for (int b = 95; b < 101; ++b) {
                    if (r == 70 && g == 250 && b == 100) continue;
                    const C_XYZ expected = c.field(r, g, b), got = store.GetColorDBLUT(gridKey(r, g, b));
                    ASSERT_NEAR(got.fX, expected.fX, 1e-3 * (1.0 + std::abs(expected.fX))) << r << " " << g << " " << b;
                    ASSERT_NEAR(got.fY, expected.fY, 1e-3 * (1.0 + std::abs(expected.fY))) << r << " " << g << " " << b;
                    ASSERT_NEAR(got.fZ, expected.fZ, 1e-3 * (1.0 + std::abs(expected.fZ))) << r << " " << g << " " << b;
                }
            }
        }
        EXPECT_EQ(store.GetColorDBLUT(gridKey(70, 250, 100)).fX, -1.0F);
        EXPECT_EQ(store.GetColorDBKeyCount(gridKey(72, 250, 100)), 0) << "end exclusive";
    }
}

TEST_F(ColorDatabaseCompletion, OtherAlgorithmsStoreNothingAndMissingCornersCountAsZero) {
    Kest_VEDU_3DLUTColorDB database;
    EXPECT_EQ(
        database.interpolatePoints(CInterpolationUtility(), &store, INTERPOLATE_TRICUBIC_SPLINE, 0, 3, 0, 3, 0, 3), 3);
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(1, 1, 1)), 0);
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(0, 0, 0)), 0);

    // Only the upper corner of the cell 0..64 is known.
    store.UpdateColorDBLUT(gridKey(64, 64, 64), {64.0F, 128.0F, 32.0F});
    // The store argument is null here, yet the results turn up in the single store: which table is
    // filled does not hang on this argument.
    database.interpolatePoints(CInterpolationUtility(), nullptr, INTERPOLATE_TRILINEAR, 32, 33, 32, 33, 32, 33);
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(0, 0, 64)), 1) << "a missing corner is stored as zero";
    EXPECT_EQ(store.GetColorDBLUT(gridKey(0, 0, 64)).fX, 0.0F);
    // The middle of the cell weighs each corner by 1/2 * 1/2 * 1/2 = 1/8, and seven corners are
    // zero, leaving 128 / 8 = 16.
    EXPECT_NEAR(store.GetColorDBLUT(gridKey(32, 32, 32)).fY, 128.0F / 8.0F, 1e-4);
}

using TargetLutFill = ColorDatabaseStore;

TEST_F(TargetLutFill, TheNearestCandidateInTheWindowIsChosen) {
    const _SMCClrInform target = srgbTarget(2.2);
    const CInterpolationUtility utility;
    const auto targetOf = [&](int r, int g, int b) {
        const _sMCColorXYZ xyz = utility.RGB2XYZ({r, g, b}, target);
        return C_XYZ{float(xyz.X), float(xyz.Y), float(xyz.Z)};
    };
    // Every other candidate reads as zero (absent).
    store.UpdateColorDBLUT(gridKey(40, 150, 200), targetOf(64, 128, 192));  // inside the window of (64, 128, 192)
    store.UpdateColorDBLUT(gridKey(96, 128, 192), targetOf(64, 128, 192));  // 64 + 32: outside it
    store.UpdateColorDBLUT(gridKey(60, 10, 10), targetOf(64, 16, 16));      // two equally near for (64, 16, 16)
    store.UpdateColorDBLUT(gridKey(61, 10, 10), targetOf(64, 16, 16));
    store.UpdateColorDBLUT(gridKey(255, 255, 255), targetOf(255, 255, 255));  // never a candidate
    const auto chosen = [&](int r, int g, int b) {
        // One call looks at up to 64 * 64 * 64 = 262144 candidates, from 32 below the code to 31
        // above it in each channel, and leaves a zero entry for each absent one.
        fillTargetLutAt(store, target, r, g, b);
        const S_RGB code = store.GetTargetLUT(gridKey(r, g, b));
        return _SMCColorRGB{code.nR, code.nG, code.nB};
    };
    EXPECT_TRUE(sameCode(chosen(64, 128, 192), {40, 150, 200}));
    EXPECT_TRUE(sameCode(chosen(64, 16, 16), {60, 10, 10})) << "the first among equals";
    // White's exact colour is stored under 255 255 255, but the window 223 to 254 leaves 255 out;
    // its candidates are all absent and tie at zero, so the first wins.
    EXPECT_TRUE(sameCode(chosen(255, 255, 255), {223, 223, 223})) << "all candidates alike: the first, 223";
    EXPECT_TRUE(sameCode(chosen(64, 64, 64), {32, 32, 32})) << "the window starts 32 below";
    EXPECT_TRUE(sameCode(chosen(0, 0, 255), {0, 0, 223}));
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(95, 159, 223)), 1) << "candidates read are stored";
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(96, 159, 223)), 0) << "the window ends 31 above";
    // Present candidates (the zeros stored above) are judged as zero too.
    EXPECT_TRUE(sameCode(chosen(64, 64, 64), {32, 32, 32}));
}

TEST(TargetLutGrid, SeventeenLevelsPerChannelWith255AndRedInItsRange) {
    struct Case {
        std::int32_t rStart, rEnd;
        std::vector<int> reds;
    };
    // Red climbs in steps of 16 from its start, with 256 read as 255 and the end excluded: from
    // 224 to 260 that is 224, 240 and 255, while from 250 the next would be 266, past the end.
    for (const Case& c : {Case{0, 32, {0, 16}}, Case{224, 260, {224, 240, 255}}, Case{250, 256, {250}}}) {
        std::vector<_SMCColorRGB> codes;
        forEachTargetLutGridCode(c.rStart, c.rEnd, [&](int r, int g, int b) { codes.push_back({r, g, b}); });
        ASSERT_EQ(codes.size(), c.reds.size() * 17 * 17);
        EXPECT_TRUE(sameCode(codes[1], {c.reds[0], 0, 16})) << "blue innermost";
        EXPECT_TRUE(sameCode(codes[16], {c.reds[0], 0, 255}));
        EXPECT_TRUE(sameCode(codes[17], {c.reds[0], 16, 0}));
        EXPECT_TRUE(sameCode(codes.back(), {c.reds.back(), 255, 255}));
    }
}

using ColorDatabaseExport = ColorDatabaseStore;

TEST_F(ColorDatabaseExport, TheFilesAreByteExactOnAReducedRange) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lut3d-export-test";
    std::filesystem::remove_all(folder);
    const float values[] = {0.0000005F, 1234.5678F, 1e-7F, 100.0F, 0.3333333F, 2.0000005F, 65504.25F, 7.5e-4F};
    const ExportRange range{0, 2, 254, 256, 0, 3};
    int next = 0;
    for (int r = 0; r < 2; ++r) {
        for (int g = 254; g < 256; ++g) {
            for (int b = 0; b < 2; ++b, ++next) {  // b = 2 stays absent
                store.UpdateColorDBLUT(gridKey(r, g, b),
                                       {values[next % 8], values[(next + 3) % 8], values[(next + 5) % 8]});
                store.UpdateTargetLUT(gridKey(r, g, b), S_RGB(next, 255 - next, -next));
            }
        }
    }
    std::string expectedColorDB = "R,\tG,\tB,\t\tX,\t\tY,\t\tZ\r\r";
    std::string expectedTarget = "R,\tG,\tB,\tR',\tG',\tB'\r\r";
    // next starts over and moves on only for present codes, replaying the order in which the
    // values were stored.
    next = 0;
    for (int r = 0; r < 2; ++r) {
        for (int g = 254; g < 256; ++g) {
            for (int b = 0; b < 3; ++b) {
                char line[200];
                const bool present = b < 2;
                const double x = present ? values[next % 8] : 0.0, y = present ? values[(next + 3) % 8] : 0.0,
                             z = present ? values[(next + 5) % 8] : 0.0;
                std::snprintf(line, sizeof line, "%d,\t%d,\t%d,\t%f,\t%f,\t%f\r", r, g, b, x, y, z);
                expectedColorDB += line;
                std::snprintf(line, sizeof line, "%d,\t%d,\t%d,\t%d,\t%d,\t%d\r", r, g, b, present ? next : 0,
                              present ? 255 - next : 0, present ? -next : 0);
                expectedTarget += line;
                if (present) ++next;
            }
        }
    }
    std::string error;
    ASSERT_TRUE(writeColorDBExport(store, folder / "color.txt", range, error)) << error;
    ASSERT_TRUE(writeTargetLutExport(store, folder / "target.txt", range, error)) << error;
    EXPECT_EQ(readWhole(folder / "color.txt"), expectedColorDB);
    EXPECT_EQ(readWhole(folder / "target.txt"), expectedTarget);
    EXPECT_EQ(store.GetColorDBKeyCount(gridKey(1, 255, 2)), 1) << "an exported code is present afterwards";
    EXPECT_FALSE(std::filesystem::exists(folder / "color.txt.part"));

    // A folder that cannot be made: nothing written, and said so.
    std::ofstream(folder / "plain-file") << "x";
    EXPECT_FALSE(writeColorDBExport(store, folder / "plain-file" / "color.txt", range, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

TEST(ColorDatabaseExportFile, TheNameCountsSecondsSince2001OnTheDesktop) {
    using namespace std::chrono;
    const sys_days reference = year{2001} / January / 1;
    const auto at = [&](sys_days day, seconds extra) { return system_clock::time_point(day + extra); };
    EXPECT_EQ(exportFilePath("/d", kColorDBExportPrefix, at(reference, seconds(0))),
              std::filesystem::path("/d/ColorDB_3DLUT_Export0.txt"));
    const sys_days day = year{2024} / June / 19;
    const long expected = long((day - reference).count()) * 86400 + 43200;
    // The day is 8570 days after the reference, so the name carries 8570 * 86400 + 43200 =
    // 740491200; the extra 900 ms do not count.
    EXPECT_EQ(exportFilePath("/d", kTargetLutExportPrefix, at(day, seconds(43200)) + milliseconds(900)),
              std::filesystem::path("/d/Target_3DLUT_Export" + std::to_string(expected) + ".txt"))
        << "truncated toward zero";

    const char* saved = std::getenv("XDG_DESKTOP_DIR");
    // Copied at once, since setenv may overwrite or free the text that getenv pointed to; after
    // that, saved serves only to tell unset from empty.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_DESKTOP_DIR", "/srv/desk", 1);
    EXPECT_EQ(desktopFolder(), std::filesystem::path("/srv/desk"));
    setenv("XDG_DESKTOP_DIR", "relative/desk", 1);
    EXPECT_EQ(desktopFolder().filename(), "Desktop");
    EXPECT_TRUE(desktopFolder().is_absolute());
    if (saved != nullptr) {
        setenv("XDG_DESKTOP_DIR", previous.c_str(), 1);
    } else {
        unsetenv("XDG_DESKTOP_DIR");
    }
}

}  // namespace

namespace {

using namespace tintor;

std::size_t targetEntries(const CCubeLUT& store) {
    // Asks the table for its size without a lookup, which would add entries to what is being
    // counted.
    return store.reading([](const CodeTable<C_XYZ>&, const CodeTable<S_RGB>& target) { return target.size(); });
}

TEST_F(ColorDatabaseStore, AWaitLeavesTheObjectFreeAndDestroyingItStopsTheInterpolation) {
    {
        // Declared in its own block so that its destructor has run before the entries are counted.
        Kest_VEDU_3DLUTColorDB database;
        database.initiateInterpolation({1, 0, 0, 0, 0, 0, 0}, 6500.0, 2.2, 120.0, 100.0F, stAPIColorPatchType{});
        std::atomic<bool> waiting{false}, answered{false}, answeredDuringTheWait{false};
        std::thread waiter([&] {
            waiting = true;
            EXPECT_FALSE(database.waitForInterpolation(std::chrono::seconds(2))) << "the build takes longer";
            // Loaded right after the wait: had exportText been held up until the wait ended,
            // answered would still be false here.
            answeredDuringTheWait = answered.load();
        });
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the waiter is inside its wait
        EXPECT_EQ(database.exportText(), kTargetLutExportHeader);
        answered = true;
        // Joined inside the block, since the thread uses database and the flags by reference.
        waiter.join();
        EXPECT_TRUE(answeredDuringTheWait) << "the other method waited for the wait";
    }
    EXPECT_LT(targetEntries(store), std::size_t{17 * 17 * 17}) << "stopped before the fill was done";
}

}  // namespace
