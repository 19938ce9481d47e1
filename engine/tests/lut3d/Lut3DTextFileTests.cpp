/*
 * Follows a 17x17x17 text LUT from its lines on disk to the colour the virtual monitor shows. The
 * first tests write files and check how the reader turns lines into values and which files it
 * refuses. The next step turns values into nodes and packed delta words, with extreme numbers
 * limited on the way. The lab tests then load whole files through the public call and look at the
 * transferred blocks, the register writes and the measured colours. The lab's logs grow during a
 * test, so counts are compared with those taken just before the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Lut3DLabSupport.h"
#include "color/ColorRecords.h"
#include "lut3d/InitialPoints.h"
#include "lut3d/Lut3DFileLoader.h"
#include "lut3d/Lut3DTextFile.h"
#include "lut3d/Lut3DZeroLut.h"
#include "lut3d/MStarDeltaLut.h"
#include "monitor/ColorEngine.h"

namespace {

using namespace tintor;

// 17 levels per input channel and three outputs per node make 14739 values. The red output of node
// (r, g, b), in grid levels, is at 3 * (289 * r + 17 * g + b), with green and blue after it.
constexpr int kValues = 17 * 17 * 17 * 3;

// The last level would be 256, which is no 8-bit code, so it is held at 255. The last grid step is
// therefore 15 wide, from 240 to 255.
int gridCode(int level) { return std::min(16 * level, 255); }

// The file's lines for a LUT that gives node (r, g, b) (grid levels) the output `out`;
// nodes run with blue fastest.
std::vector<std::string> lutLines(const std::function<_SMCColorRGB(int, int, int)>& out) {
    std::vector<std::string> lines;
    for (int r = 0; r < 17; ++r) {
        for (int g = 0; g < 17; ++g) {
            for (int b = 0; b < 17; ++b) {
                const _SMCColorRGB code = out(gridCode(r), gridCode(g), gridCode(b));
                lines.push_back(std::to_string(code.iRed));
                lines.push_back(std::to_string(code.iGreen));
                lines.push_back(std::to_string(code.iBlue));
            }
        }
    }
    return lines;
}

std::vector<std::string> identityLines() {
    return lutLines([](int r, int g, int b) { return _SMCColorRGB{r, g, b}; });
}

// Gives each test its own temporary folder, named after the running test so that two tests do not
// meet in one place. SetUp deletes the folder before creating it, since a run that was cut short
// may have left files there.
class TextFileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lut3d-text-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const auto path = folder / name;
        // Binary mode keeps the line ends exactly as given, which the carriage-return case depends
        // on. The temporary stream closes at the end of this statement, so the file is complete
        // before a reader opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::filesystem::path writeLines(const std::string& name, const std::vector<std::string>& lines,
                                     const std::string& end = "\n") const {
        std::string text;
        // The last line gets its end as well, so a file written here always finishes with one.
        for (const std::string& line : lines) text += line + end;
        return write(name, text);
    }

    std::filesystem::path folder;
};

using Lut3DTextFile = TextFileFolder;

TEST_F(Lut3DTextFile, AWholeFileGivesItsValuesInFileOrder) {
    std::vector<std::string> lines = identityLines();
    lines[0] = "  +7\t";  // blanks around a signed code
    // Leading zeros do not make the number octal; it is read as decimal 7.
    lines[3] = "007";
    struct Case {
        const char* what;
        std::string text;
    };
    std::string unix, dos, unterminated;
    for (const std::string& line : lines) unix += line + "\n", dos += line + "\r\n";
    // Drops only the final line feed, so the last value ends at the end of the file.
    unterminated = unix.substr(0, unix.size() - 1);
    for (const Case& c : {Case{"line feeds", unix}, Case{"carriage return and line feed", dos},
                          Case{"no line end after the last value", unterminated}}) {
        SCOPED_TRACE(c.what);
        Lut3DTextFileValues values{};
        std::string error;
        ASSERT_TRUE(readLut3DTextFile(write("good.txt", c.text), values, error)) << error;
        EXPECT_EQ(values[0], 7) << "red output of input (0, 0, 0)";
        EXPECT_EQ(values[3], 7) << "red output of input (0, 0, 16)";
        EXPECT_EQ(values[5], 16) << "blue output of input (0, 0, 16)";
        EXPECT_EQ(values[3 * 17 * 17], 16) << "red output of input (16, 0, 0)";
        EXPECT_EQ(values[kValues - 1], 255);
    }
}

TEST_F(Lut3DTextFile, EachLineGivesTheNumberItStartsWith) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::vector<std::pair<int, std::int32_t>> expected;  // value index, value
    };
    // The lowest 32-bit value is written as -kMost - 1 below, because the literal 2147483648 does
    // not fit in a 32-bit int.
    constexpr std::int32_t kMost = 2147483647;
    const std::string piece(99, ' ');
    // Most cases also check a later value, which shows that the odd line used up exactly one
    // place. In the first case two empty lines go in before value 5, yet value 8 is still 32. In
    // the last one a 199-character line splits into pieces of 99, 99 and 1 characters that give 1,
    // 23 and 4; two lines are erased to make up for it, so value 23 is still 112.
    const Case cases[] = {
        {"empty lines are skipped", [](auto& l) { l[5] = "99"; l.insert(l.begin() + 5, {"", ""}); l.push_back(""); },
         {{4, 0}, {5, 99}, {8, 32}, {kValues - 1, 255}}},
        {"two numbers", [](auto& l) { l[6] = "12 34"; }, {{6, 12}, {8, 32}}},
        {"letters", [](auto& l) { l[7] = "abc"; }, {{7, 0}}},
        {"a line of blanks", [](auto& l) { l[7] = " \t "; }, {{7, 0}}},
        {"a fraction", [](auto& l) { l[8] = "12.5"; }, {{8, 12}}},
        {"digits then letters", [](auto& l) { l[8] = " -7x9"; }, {{8, -7}}},
        {"above 255 and negative", [](auto& l) { l[10] = "256", l[11] = "-1"; }, {{10, 256}, {11, -1}}},
        {"numbers beyond any integer", [](auto& l) { l[12] = "99999999999999999999", l[13] = "-3000000000"; },
         {{12, kMost}, {13, -kMost - 1}}},
        {"a line of 99 characters", [&](auto& l) { l[20] = "5" + piece.substr(1); }, {{20, 5}, {23, 112}}},
        {"a long line reads in pieces of 99",
         [&](auto& l) { l[20] = "1" + piece.substr(1) + "23" + piece.substr(2) + "4"; l.erase(l.begin() + 21, l.begin() + 23); },
         {{20, 1}, {21, 23}, {22, 4}, {23, 112}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = identityLines();
        c.change(lines);
        Lut3DTextFileValues values{};
        std::string error;
        ASSERT_TRUE(readLut3DTextFile(writeLines("odd.txt", lines), values, error)) << error;
        for (const auto& [index, value] : c.expected) EXPECT_EQ(values[index], value) << "value " << index;
    }
}

TEST_F(Lut3DTextFile, OnlyAFileOfOtherThanAllTheValuesIsRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        const char* expected;  // in the error
    };
    // The count is of values, not lines: 20000 empty lines hold none, while a line of letters
    // counts as a 0. Adding 99 blanks to the last line "255" makes 102 characters, so the 3 left
    // over form a second piece and value 14740.
    const Case cases[] = {
        {"short file", [](auto& l) { l.pop_back(); }, "holds 14738 values; 14739 are needed"},
        {"empty file", [](auto& l) { l.clear(); }, "holds 0 values"},
        {"only empty lines", [](auto& l) { l.assign(20000, ""); }, "holds 0 values"},
        {"long file", [](auto& l) { l.push_back("0"); }, "more than 14739 values"},
        {"a line of letters after the last value", [](auto& l) { l.push_back("end"); }, "more than 14739 values"},
        {"a long line that overflows the table", [](auto& l) { l.back() += std::string(99, ' '); },
         "more than 14739 values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = identityLines();
        c.change(lines);
        const auto file = writeLines("bad.txt", lines);
        Lut3DTextFileValues values{};
        // The marker -5 shows that a refused file leaves the caller's array alone, even the short
        // one, where 14738 values were read before the end came.
        values.fill(-5);
        std::string error;
        EXPECT_FALSE(readLut3DTextFile(file, values, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_TRUE(std::all_of(values.begin(), values.end(), [](int v) { return v == -5; })) << "values untouched";
    }
}

// A packed word holds twice the size of the delta, with 0x200 added when it is negative: +45 gives
// 0x5A, and -255 gives 0x200 + 0x1FE = 0x3FE. The first and the last node are used because they
// keep their places whichever channel runs fastest.
TEST(Lut3DTextFileNodes, ValuesFarOutsideTheCodesGiveTheHeldDeltas) {
    Lut3DTextFileValues values{};
    values.fill(0);
    // Subtracting the input 255 from this lowest integer would overflow 32 bits, so the value has
    // to be limited before or while the delta is formed.
    values[3 * 4912] = -2147483647 - 1;  // red of input (255, 255, 255)
    values[3 * 4912 + 1] = 300;
    values[0] = 2147483647;  // red of input (0, 0, 0)
    Lut3DNodeArray lut{};
    lut3DTextFileNodes(values, lut);
    MStarDeltaLut words{};
    packMStarDeltaLut(lut, words);
    EXPECT_EQ(words[0], 0x1FE) << "+255 at most";
    EXPECT_EQ(words[3 * 4912], 0x3FE) << "-255 at most";
    EXPECT_EQ(words[3 * 4912 + 1], 0x5A) << "300 - 255 = +45";
}

TEST_F(Lut3DTextFile, AFileThatCannotBeReadIsRefused) {
    // The second path is the folder itself, which exists but holds no text to read.
    for (const auto& path : {folder / "missing.txt", folder}) {
        Lut3DTextFileValues values{};
        std::string error;
        EXPECT_FALSE(readLut3DTextFile(path, values, error));
        EXPECT_NE(error.find("cannot be"), std::string::npos) << error;
    }
}

// The loader and the zero LUT on the distorted lab panel, with the 3D LUT stage on.
class Lut3DFileOnTheLab : public Lut3DLabTest {
protected:
    void SetUp() override {
        openDistortedPanel();
        folder = std::filesystem::temp_directory_path() /
                 ("lut3d-load-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        // The stage is switched on after the panel is opened, so this command reaches the monitor
        // the tests measure, and it is already in the write log when they start counting.
        ASSERT_EQ(Kest_VEDU_3DLUTEnable(1), 0);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Lut3DLabTest::TearDown();
    }

    std::filesystem::path lutFile(const std::function<_SMCColorRGB(int, int, int)>& out,
                                  const std::string& name = "Target3DLUT_RGB.txt") {
        const auto path = folder / name;
        std::ofstream file(path);
        for (const std::string& line : lutLines(out)) file << line << '\n';
        return path;
    }

    // Only the file, the write flag and the cube option vary between tests; the target stays sRGB
    // with a given white, gamma 2.2 and a luminance of 120. The call returns 0 on success and -72
    // when the file or the transfer fails.
    std::int32_t load(const std::filesystem::path& file, std::int32_t writeFlag = 1,
                      _T_E_INITIAL_CUBE_SIZE option = T_E_INITIAL_CUBE_9X9X9) {
        const stColorSpace srgb{1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        return Kest_VEDU_3DLUT_Load3DLUTFileWithValidation(srgb, 6500.0, 0.3127, 0.329, 2.2, 120.0, writeFlag, option,
                                                           100.0F, stAPIColorPatchType{}, file);
    }

    static void expectSameColor(const _sMCColorXYZ& a, const _sMCColorXYZ& b, const char* what) {
        // The tolerance is relative for bright colours and absolute near black: an expected 40
        // allows 4.1e-5, an expected 0 allows 1e-6.
        EXPECT_NEAR(a.X, b.X, 1e-6 * (1.0 + b.X)) << what;
        EXPECT_NEAR(a.Y, b.Y, 1e-6 * (1.0 + b.Y)) << what;
        EXPECT_NEAR(a.Z, b.Z, 1e-6 * (1.0 + b.Z)) << what;
    }

    std::filesystem::path folder;
};

TEST_F(Lut3DFileOnTheLab, TheMonitorShowsWhatTheFileMapsEachNodeTo) {
    // The reference colours are measured before any LUT is loaded, so they show the panel's own
    // answer to these codes. All the codes are grid levels, so no interpolation enters the
    // comparison.
    const _sMCColorXYZ red = measureOnLab(255, 0, 0), green = measureOnLab(0, 255, 0);
    const _sMCColorXYZ olive = measureOnLab(128, 64, 0), swapped = measureOnLab(64, 128, 0);
    // Red and green exchanged at every node.
    ASSERT_EQ(load(lutFile([](int r, int g, int b) { return _SMCColorRGB{g, r, b}; })), 0);
    ASSERT_EQ(lutBlocks().size(), 1U);
    // The file runs with blue fastest but the transfer with red fastest, so the loader has to
    // reorder the nodes. Exchanging red and green makes a missed reordering visible in these
    // words.
    const std::vector<std::uint16_t> words = lutBlocks().back();
    // Red fastest in the transfer: words 3..5 are input (16, 0, 0), shown as (0, 16, 0).
    EXPECT_EQ(words[3], 0x220) << "-16";
    // 16 doubled is 0x20, and the sign bit 0x200 makes the -16 before it 0x220.
    EXPECT_EQ(words[4], 0x020) << "+16";
    EXPECT_EQ(words[5], 0x000);
    expectSameColor(measureOnLab(255, 0, 0), green, "full red shows full green");
    expectSameColor(measureOnLab(0, 255, 0), red, "full green shows full red");
    expectSameColor(measureOnLab(128, 64, 0), swapped, "a grid point in the middle");
    expectSameColor(measureOnLab(64, 128, 0), olive, "and back");
}

TEST_F(Lut3DFileOnTheLab, TheGridCodesGiveTheZeroLutAndEitherResetShowsTheIdentity) {
    // The second colour lies between grid levels in all three channels, so it also shows that
    // interpolating zero deltas changes nothing.
    const _sMCColorXYZ before[] = {measureOnLab(255, 0, 0), measureOnLab(40, 200, 90)};
    const auto showsIdentity = [&](const char* what) {
        expectSameColor(measureOnLab(255, 0, 0), before[0], what);
        expectSameColor(measureOnLab(40, 200, 90), before[1], what);
    };
    const auto swap = lutFile([](int r, int g, int b) { return _SMCColorRGB{g, b, r}; }, "swap.txt");

    ASSERT_EQ(load(lutFile([](int r, int g, int b) { return _SMCColorRGB{r, g, b}; }, "grid.txt")), 0);
    ASSERT_EQ(Kest_VEDU_3DLUT_InitZeroLUT(true), 0);
    const auto blocks = lutBlocks();
    ASSERT_EQ(blocks.size(), 2U);
    // A file that maps each node to its own grid code has only zero deltas, so its block must
    // equal that of the zero LUT.
    EXPECT_EQ(blocks[0], blocks[1]);
    EXPECT_TRUE(std::all_of(blocks[1].begin(), blocks[1].end(), [](std::uint16_t w) { return w == 0; }));

    ASSERT_EQ(load(swap), 0);
    // Without a visible change here, the identity check after the reset would pass even if the
    // reset did nothing.
    ASSERT_FALSE(std::abs(measureOnLab(255, 0, 0).Y - before[0].Y) < 1e-6) << "the swap shows";
    ASSERT_EQ(Kest_VEDU_3DLUT_InitZeroLUT(true), 0);
    showsIdentity("full zero LUT");

    ASSERT_EQ(load(swap), 0);
    // Taken after the swap is loaded, so that the difference counts the reset's writes alone.
    const std::size_t writesBefore = application->monitor().writeLog().size();
    ASSERT_EQ(Kest_VEDU_3DLUT_InitZeroLUT(false), 0);
    const auto writes = application->monitor().writeLog();
    ASSERT_EQ(writes.size(), writesBefore + 1) << "the reset command alone";
    EXPECT_EQ(writes.back().opcode, 0xE8);
    EXPECT_EQ(writes.back().value, 10);
    // The five are the grid file, the full zero LUT, the swap, the second zero LUT and the second
    // swap.
    EXPECT_EQ(lutBlocks().size(), 5U) << "no block for the reset";
    showsIdentity("reset command");
}

TEST_F(Lut3DFileOnTheLab, ALutTheMonitorDoesNotApplyIsAFailure) {
    const auto file = lutFile([](int r, int g, int b) { return _SMCColorRGB{r, g, b}; });
    // Set after SetUp has opened the panel, so the fault meets only the two LUT transfers. With
    // every transfer failing, repeated attempts cannot help and both calls must report it.
    application->monitor().faults().failTransfers(lab::MonitorFaults::kAlways);
    EXPECT_EQ(load(file), -72);
    EXPECT_EQ(Kest_VEDU_3DLUT_InitZeroLUT(true), -72);
}

TEST_F(Lut3DFileOnTheLab, TheCubeOptionSetsTheGridLevelsAndNothingIsWrittenWithoutTheFlag) {
    const auto file = lutFile([](int r, int g, int b) { return _SMCColorRGB{b, g, r}; });
    struct Case {
        std::int32_t option;
        std::vector<int> levels;
    };
    // Option 1 gives nine levels in steps of 32, option 0 five in steps of 64, each with its final
    // 256 held at 255. The value 5 is no enumerator and falls back to the five levels.
    for (const Case& c : {Case{1, {0, 32, 64, 96, 128, 160, 192, 224, 255}}, Case{0, {0, 64, 128, 192, 255}},
                          Case{5, {0, 64, 128, 192, 255}}}) {
        // The levels are a global array, so those of the previous case are wiped first; otherwise
        // options 0 and 5, which expect the same levels, could not be told apart from no change.
        std::fill(std::begin(gnLevelOf3DLUTInitialPoints), std::end(gnLevelOf3DLUTInitialPoints), -1);
        const std::size_t writes = application->monitor().writeLog().size();
        const int readingsBefore = readings();
        EXPECT_EQ(load(file, 0, static_cast<_T_E_INITIAL_CUBE_SIZE>(c.option)), 0);
        EXPECT_EQ(std::vector<int>(gnLevelOf3DLUTInitialPoints, gnLevelOf3DLUTInitialPoints + c.levels.size()),
                  c.levels);
        EXPECT_EQ(application->monitor().writeLog().size(), writes) << "option " << c.option;
        EXPECT_EQ(readings(), readingsBefore) << "sRGB with a manual white measures nothing";
    }
    EXPECT_TRUE(lutBlocks().empty());
}

TEST_F(Lut3DFileOnTheLab, ARefusedFileChangesNothing) {
    // Three values are a well-formed start but far from 14739, so this file fails on its count and
    // the other one on opening.
    std::ofstream(folder / "short.txt") << "0\n0\n0\n";
    for (const auto& file : {folder / "short.txt", folder / "missing.txt"}) {
        // The file has to be accepted before the grid levels are set: the marker must survive, and
        // no register write or patch may happen either.
        std::fill(std::begin(gnLevelOf3DLUTInitialPoints), std::end(gnLevelOf3DLUTInitialPoints), -1);
        const std::size_t writes = application->monitor().writeLog().size();
        const int shown = patchesShown();
        EXPECT_EQ(load(file), -72);
        EXPECT_EQ(gnLevelOf3DLUTInitialPoints[0], -1);
        EXPECT_EQ(application->monitor().writeLog().size(), writes);
        EXPECT_EQ(patchesShown(), shown);
    }
    EXPECT_TRUE(lutBlocks().empty());
}

// The code is an integer here, ten times the gamma. A plain power such as 22 leaves the table at
// zeros, while 33 builds the sRGB curve and 32 the HLG curve.
TEST(Lut3DFileTargetCurve, OnlyTheSpecialCodesBuildACurve) {
    const ToneCurve power = lut3DFileTargetCurve(22, 120.0, 100.0F);
    EXPECT_TRUE(std::all_of(power.begin(), power.end(), [](double v) { return v == 0.0; }));
    // IEC 61966-2-1: code 128 decodes to 0.2158605.
    EXPECT_NEAR(lut3DFileTargetCurve(33, 120.0, 100.0F)[128], 0.2158605, 1e-6);
    const ToneCurve hlg = lut3DFileTargetCurve(32, 1000.0, 100.0F);
    EXPECT_DOUBLE_EQ(hlg[255], 1.0);
    EXPECT_GT(hlg[128], 0.0);
    EXPECT_LT(hlg[128], 0.2);
}

}  // namespace
