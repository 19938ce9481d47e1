/*
 * Runs the reading helper, the single-channel search and the minute search against the lab panel,
 * and compares the codes the lab recorded with the best code they report. Each test passes the
 * fields of one SearchState by reference, so that state carries the latest reading and the best so
 * far from call to call. A code already in the store's iterative log is answered from there. A
 * test that runs a second search must therefore mark where its own recorded codes begin and, if
 * entries were logged, clear the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "FakePanel.h"
#include "Lut3DLabSupport.h"
#include "lut3d/ChannelSearch.h"
#include "lut3d/CubeLut.h"
#include "lut3d/Lut3DNodes.h"
#include "lut3d/SearchReadings.h"

// The oscillation searches on the distorted lab panel: what the lab's
// instrument read, and how near the best code's colour comes to the target.
namespace {

using namespace tintor;

std::tuple<int, int, int> asTuple(const _SMCColorRGB& c) { return {c.iRed, c.iGreen, c.iBlue}; }

// The search state of one requested code, as the oscillator keeps it.
struct SearchState {
    double X = 0.0, Y = 0.0, Z = 0.0, dE = 0.0;
    // Starts at the largest double so that the first successful reading becomes the best whatever
    // its difference; still finding this value means no reading has succeeded.
    double bestDE = std::numeric_limits<double>::max();
    _SMCColorRGB bestRGB;
    _sMCColorXYZ bestXYZ;
    _sMCColorXYZ measured;
    _SMCColorRGB current;
    C_XYZ_DELTA_E record;
    std::string key;
};

class OscillationSearch : public Lut3DStoreLabTest {
protected:
    // The qualified call reaches the form with an explicit target, which this member's own name
    // hides.
    double labDeltaE(const _SMCColorRGB& sought, const _SMCColorRGB& shown) {
        return Lut3DLabTest::labDeltaE(target, sought, shown);
    }

    // Results land in s and stay there, so a second search competes with the first one's best
    // unless the test resets s.
    std::int32_t channelSearch(const _SMCColorRGB& from, T_E_CHANNEL_TO_CHANGE channel, std::int32_t& count) {
        return CorrectChannelIteratively(from.iRed, from.iGreen, from.iBlue, channel, s.X, s.Y, s.Z, s.dE, s.bestDE,
                                         s.bestRGB, s.bestXYZ, requested, s.measured, target, target.stWhite, count,
                                         stAPIColorPatchType{});
    }

    // The set drops repeats, so the sizes agree only when no code occurs twice.
    static bool allDifferent(const std::vector<_SMCColorRGB>& codes) {
        std::set<std::tuple<int, int, int>> seen;
        for (const auto& code : codes) seen.insert(asTuple(code));
        return seen.size() == codes.size();
    }

    const _SMCClrInform target = srgbTarget(2.2);
    const _SMCColorRGB requested{160, 96, 64};
    SearchState s;
};

TEST_F(OscillationSearch, ALoggedCodeIsNeitherShownNorMeasuredAgain) {
    CInterpolationUtility utility;
    const auto read = [&](int r, int g, int b) {
        return DisplayReadColorHelper(s.key, utility, &store, r, g, b, s.record, s.current, s.X, s.Y, s.Z, s.dE,
                                      s.bestDE, s.bestRGB, s.bestXYZ, requested, s.measured, target, target.stWhite,
                                      stAPIColorPatchType{});
    };
    ASSERT_EQ(read(150, 100, 70), 0);
    const double first[] = {s.X, s.Y, s.Z, s.dE};
    EXPECT_TRUE(sameCode(s.bestRGB, {150, 100, 70}));
    ASSERT_EQ(read(180, 100, 70), 0);
    const double secondDeltaE = s.dE;
    const int labReadings = readings();
    const int shown = patchesShown();

    // The third call repeats the first code; with the counts taken just before, a new reading or a
    // new patch would show at once.
    ASSERT_EQ(read(150, 100, 70), 0);
    EXPECT_EQ(readings(), labReadings) << "taken from the log";
    EXPECT_EQ(patchesShown(), shown) << "not shown either";
    // The log keeps X, Y and Z as float but the colour difference as double, so the coordinates
    // are compared after the same narrowing and dE exactly.
    EXPECT_EQ(s.X, double(float(first[0]))) << "at float precision";
    EXPECT_EQ(s.Z, double(float(first[2])));
    EXPECT_EQ(s.dE, first[3]);
    EXPECT_TRUE(sameCode(s.current, {180, 100, 70})) << "the code last shown";
    EXPECT_TRUE(sameCode(s.bestRGB, first[3] < secondDeltaE ? _SMCColorRGB{150, 100, 70} : _SMCColorRGB{180, 100, 70}));
    EXPECT_NEAR(first[3], labDeltaE(requested, {150, 100, 70}), 1e-9) << "the colour difference of the lab's reading";

    // An equal colour difference does not take the best.
    const _SMCColorRGB best = s.bestRGB;
    // This made-up log entry carries exactly the best difference so far. Reading 1 2 3 takes it
    // from the log and the best must stay, so only a strictly smaller difference replaces it.
    const C_XYZ_DELTA_E same{1.0F, 1.0F, 1.0F, s.bestDE};
    store.UpdateIterativeRGBLog(utility.ConvertToString(1, 2, 3), same);
    ASSERT_EQ(read(1, 2, 3), 0);
    EXPECT_TRUE(sameCode(s.bestRGB, best));
}

TEST_F(OscillationSearch, AFailedReadingIsReportedAndNotLogged) {
    CInterpolationUtility utility;
    const auto read = [&](int r, int g, int b) {
        return DisplayReadColorHelper(s.key, utility, &store, r, g, b, s.record, s.current, s.X, s.Y, s.Z, s.dE,
                                      s.bestDE, s.bestRGB, s.bestXYZ, requested, s.measured, target, target.stWhite,
                                      stAPIColorPatchType{});
    };
    failReadings(true);
    EXPECT_EQ(read(10, 20, 30), -71);
    // Presence is asked by count, since GetIterativeRGBLog would itself store a zero entry for the
    // absent key.
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount("10 20 30"), 0);
    EXPECT_EQ(s.bestDE, std::numeric_limits<double>::max());
    EXPECT_EQ(s.dE, 0.0) << "the state's colour difference as it was";

    // Logged, the code would come back from the log with that colour
    // difference of 0 and be taken for a perfect match it never showed.
    failReadings(false);
    const int before = readings();
    ASSERT_EQ(read(10, 20, 30), 0);
    EXPECT_EQ(readings(), before + 1) << "measured now";
    EXPECT_NEAR(s.bestDE, labDeltaE(requested, {10, 20, 30}), 1e-9);
    EXPECT_GT(s.bestDE, 10.0);
}

TEST_F(OscillationSearch, AFailedReadingDoesNotStopTheSearches) {
    failReadings(true);
    std::int32_t count = -1;
    EXPECT_EQ(channelSearch({150, 100, 70}, T_E_CHANNEL_GREEN, count), -71) << "the last reading's result";
    EXPECT_GT(count, 5) << "the search went on to its end";
    EXPECT_EQ(readCodes().back().iGreen, 255) << "a failed reading counts as one equal to the one before";
    EXPECT_EQ(s.bestDE, std::numeric_limits<double>::max());

    // Readings fail from the third on: the minute search still sweeps every channel.
    failReadings(false);
    // The state is reset but the log needs no clearing, since the failed readings above left
    // nothing in it.
    s = SearchState{};
    const std::size_t first = readCodes().size();
    // Positions count from 1 over all recorded codes, failed ones included: with 40 recorded so
    // far the argument is 43, so readings 41 and 42 succeed and the rest fail.
    failFromReading(int(first) + 3);
    CInterpolationUtility utility;
    std::int32_t R = 150, G = 100, B = 70;
    EXPECT_EQ(Kest_VEDU_3DLUT_Minute_Correction(R, G, B, s.key, utility, &store, s.record, s.current, s.X, s.Y, s.Z,
                                                s.dE, s.bestDE, s.bestRGB, s.bestXYZ, requested, s.measured, target,
                                                target.stWhite, 0.0, stAPIColorPatchType{}),
              -71);
    const std::vector<_SMCColorRGB> read(readCodes().begin() + long(first), readCodes().end());
    failFromReading(0);
    failReadings(false);
    ASSERT_GT(read.size(), 3U);
    // Red is swept last, after blue and green, so a changed red shows that the failures stopped
    // neither of the earlier sweeps.
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const _SMCColorRGB& c) { return c.iRed != 150; }))
        << "the red sweep ran";
    EXPECT_TRUE(sameCode(s.bestRGB, labDeltaE(requested, read[0]) < labDeltaE(requested, read[1]) ? read[0] : read[1]))
        << "the best of the two codes measured";
}

TEST_F(OscillationSearch, AChannelSearchReadsEachCodeOnceAndImprovesTheStart) {
    const _SMCColorRGB start{160, 60, 64};
    std::int32_t count = 0;
    ASSERT_EQ(channelSearch(start, T_E_CHANNEL_GREEN, count), 0);
    const std::vector<_SMCColorRGB>& read = readCodes();
    EXPECT_EQ(readings(), int(read.size()));
    EXPECT_TRUE(allDifferent(read)) << "each code measured once";
    EXPECT_GT(count, int(read.size())) << "the oscillation around the best came from the log";
    EXPECT_TRUE(sameCode(read.front(), start));
    for (const _SMCColorRGB& code : read) {
        EXPECT_EQ(code.iRed, 160);
        EXPECT_EQ(code.iBlue, 64);
    }
    EXPECT_EQ(s.bestRGB.iRed, 160);
    EXPECT_LT(labDeltaE(requested, s.bestRGB), labDeltaE(requested, start));
    for (const _SMCColorRGB& code : read) {
        EXPECT_LE(labDeltaE(requested, s.bestRGB), labDeltaE(requested, code) + 1e-9) << "the best code read";
    }
}

TEST_F(OscillationSearch, AChannelAtItsLimitEndsAfterFiveUnimprovedReadings) {
    std::int32_t count = 0;
    // Blue cannot rise above 255, so each round asks for the same code: the first reading improves
    // on the initial maximum and five more bring no gain, 1 + 5 = 6 rounds with a single
    // measurement.
    ASSERT_EQ(channelSearch({160, 96, 255}, T_E_CHANNEL_BLUE, count), 0);
    EXPECT_EQ(readings(), 1) << "the same code from the log";
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(sameCode(s.bestRGB, {160, 96, 255}));
}

TEST_F(OscillationSearch, AChannelThatIsNoneIsRefused) {
    std::int32_t count = -1;
    // The cast makes a value that names no channel; it is refused before a reading, yet count is
    // still reset from -1 to 0.
    EXPECT_EQ(channelSearch({150, 100, 70}, static_cast<T_E_CHANNEL_TO_CHANGE>(7), count), -72);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readings(), 0);
}

TEST_F(OscillationSearch, TheMinuteSearchSweepsBlueGreenRedInUnitSteps) {
    struct Case {
        double threshold;
        bool oneReading;
    };
    // A threshold of 1000 is met by the first reading, while no colour difference can fall below
    // 0, so the second case runs through all its sweeps.
    for (const Case& c : {Case{1000.0, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.threshold);
        // Without this the second case would find 150 100 71 in the log, and the lab would not
        // record it as the first code.
        store.ClearIterativeRGBMap();
        s = SearchState{};
        const std::size_t before = readCodes().size();
        CInterpolationUtility utility;
        std::int32_t R = 150, G = 100, B = 70;
        ASSERT_EQ(Kest_VEDU_3DLUT_Minute_Correction(R, G, B, s.key, utility, &store, s.record, s.current, s.X, s.Y, s.Z,
                                                    s.dE, s.bestDE, s.bestRGB, s.bestXYZ, requested, s.measured, target,
                                                    target.stWhite, c.threshold, stAPIColorPatchType{}),
                  0);
        const std::vector<_SMCColorRGB> read(readCodes().begin() + long(before), readCodes().end());
        ASSERT_FALSE(read.empty());
        EXPECT_TRUE(sameCode(read.front(), {150, 100, 71})) << "one unit up on blue, the start not read";
        if (c.oneReading) {
            EXPECT_EQ(read.size(), 1U) << "below the threshold at once";
            continue;
        }
        EXPECT_TRUE(allDifferent(read));
        bool movedGreen = false, movedRed = false;
        for (const _SMCColorRGB& code : read) {
            const int changed = (code.iRed != 150) + (code.iGreen != 100) + (code.iBlue != 70);
            movedGreen = movedGreen || code.iGreen != 100;
            movedRed = movedRed || code.iRed != 150;
            EXPECT_LE(changed, 3);
        }
        EXPECT_TRUE(movedGreen && movedRed) << "all three channels swept";
        EXPECT_LT(labDeltaE(requested, s.bestRGB), labDeltaE(requested, {150, 100, 71}));
        // R, G and B are in-out arguments: they start the search and have moved with it when it
        // returns.
        EXPECT_FALSE(sameCode({R, G, B}, {150, 100, 70}));
    }
}

}  // namespace
