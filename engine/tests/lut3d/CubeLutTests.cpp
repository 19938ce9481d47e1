/*
 * Pins down how the one shared CCubeLUT behaves: its colour and target tables take only keys that
 * name a code, three numbers from 0 to 255, while the iterative log takes any string. Looking up
 * an absent key that a table can hold is not neutral, since it stores a zero value that later
 * counts as present, so the order of counts and lookups in a test matters. Clearing the log leaves
 * the tables alone, and several threads may use the store at once.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lut3d/CubeLut.h"
#include "lut3d/InterpolationUtility.h"

namespace {

using namespace tintor;

class CubeLutStore : public ::testing::Test {
protected:
    void SetUp() override { store.ClearAllTables(); }
    void TearDown() override { store.ClearAllTables(); }

    CCubeLUT& store = *CCubeLUT::getInstance();
};

TEST_F(CubeLutStore, ThereIsOneStoreAndALookupStoresTheZeroValue) {
    EXPECT_EQ(CCubeLUT::getInstance(), &store);
    EXPECT_EQ(CCubeLUT::instance, &store);
    EXPECT_EQ(store.GetColorDBKeyCount("0 32 255"), 0);
    const C_XYZ looked = store.GetColorDBLUT("0 32 255");
    EXPECT_EQ(looked.fX, 0.0F);
    EXPECT_EQ(store.GetColorDBKeyCount("0 32 255"), 1);

    store.UpdateColorDBLUT("0 32 255", {1.5F, 2.5F, 3.5F});
    store.UpdateColorDBLUT("0 32 255", {4.0F, 5.0F, 6.0F});
    EXPECT_EQ(store.GetColorDBLUT("0 32 255").fZ, 6.0F) << "overwritten";

    EXPECT_EQ(store.GetTargetLUT("1 2 3").nG, 0);
    store.UpdateTargetLUT("1 2 3", S_RGB(7, 8, 9));
    EXPECT_EQ(store.GetTargetLUT("1 2 3").nG, 8);
    EXPECT_EQ(store.GetColorDBKeyCount("1 2 3"), 0) << "the tables are apart";
}

TEST_F(CubeLutStore, TheLogTakesAnyKeyAndEmptiesAlone) {
    const CInterpolationUtility utility;
    const std::string odd = utility.ConvertToString(-1, 0, 7);
    store.UpdateIterativeRGBLog(odd, {1.0F, 2.0F, 3.0F, 0.25});
    store.UpdateIterativeRGBLog("10 20 30", {4.0F, 5.0F, 6.0F, 0.5});
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount(odd), 1);
    EXPECT_EQ(store.GetIterativeRGBLog(odd).dDeltaE, 0.25);
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount("9 9 9"), 0);
    // Called for its side effect; the value is dropped.
    store.GetIterativeRGBLog("9 9 9");
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount("9 9 9"), 1) << "a lookup stores the zero value";

    store.UpdateColorDBLUT("10 20 30", {1.0F, 1.0F, 1.0F});
    store.ClearIterativeRGBMap();
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount("10 20 30"), 0);
    EXPECT_EQ(store.GetIterativeRGBLogKeyCount(odd), 0);
    EXPECT_EQ(store.GetColorDBKeyCount("10 20 30"), 1) << "the LUTs stay";
}

TEST_F(CubeLutStore, KeysThatNameNoCodeHaveNoPlaceInTheLuts) {
    // One key for each way to miss the form: above 255, below 0, a leading zero, a number too few,
    // a doubled or trailing space, letters, and no text.
    for (const char* key : {"256 0 0", "-1 0 7", "00 1 2", "1 2", "1  2 3", "1 2 3 ", "a b c", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.UpdateColorDBLUT(key, {1.0F, 2.0F, 3.0F})) << "reported, not stored";
        EXPECT_EQ(store.GetColorDBLUT(key).fX, 0.0F);
        // Taken after the lookup, which for such a key leaves nothing behind.
        EXPECT_EQ(store.GetColorDBKeyCount(key), 0);
        EXPECT_FALSE(store.UpdateTargetLUT(key, S_RGB(1, 2, 3)));
        EXPECT_EQ(store.GetTargetLUT(key).nR, 0);
        EXPECT_TRUE(store.UpdateIterativeRGBLog(key, {1.0F, 2.0F, 3.0F, 0.5}));
    }
    EXPECT_TRUE(store.UpdateColorDBLUT("255 0 9", {1.0F, 2.0F, 3.0F}));
    EXPECT_EQ(store.GetColorDBLUT("255 0 9").fY, 2.0F);
    EXPECT_TRUE(store.UpdateTargetLUT("255 0 9", S_RGB(1, 2, 3)));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The sanitizers' allocators end the process instead of refusing.
TEST_F(CubeLutStore, AnUpdateWithoutRoomForItsTableIsReported) {
    // The threadsafe style runs the test program anew for the child, so the memory limit set below
    // stays out of the test process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto updateWithLittleMemory = [this] {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // Far less than the 200 MB of a table, more than the process has mapped.
        std::ifstream status("/proc/self/statm");
        std::size_t pages = 0;
        // The first number in statm is the process's mapped size in pages.
        status >> pages;
        limit.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64U << 20);
        setrlimit(RLIMIT_AS, &limit);
        const bool colorDB = store.UpdateColorDBLUT("1 2 3", {1.0F, 2.0F, 3.0F});
        const bool target = store.UpdateTargetLUT("1 2 3", S_RGB(1, 2, 3));
        const bool kept = store.GetColorDBKeyCount("1 2 3") == 0;
        // Leaves without destructors or exit handlers, which might need memory under the limit;
        // the code is 0 only if both updates failed and nothing was stored.
        std::_Exit(!colorDB && !target && kept ? 0 : 1);
    };
    EXPECT_EXIT(updateWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(CubeLutStore, ThreadsShareTheStore) {
    // Four threads store and look up overlapping codes; every code ends up
    // present with a value one of them stored.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            const CInterpolationUtility utility;
            for (int i = 0; i < 2000; ++i) {
                // i / 256 runs from 0 to 7 and t from 0 to 3, so green covers 0 to 10, and the
                // lookup one green higher meets codes another thread may be storing.
                const std::string key = utility.ConvertToString(i % 256, (i / 256) + t, 7);
                store.UpdateColorDBLUT(key, {float(t), 1.0F, 2.0F});
                store.GetColorDBLUT(utility.ConvertToString(i % 256, (i / 256) + t + 1, 7));
                store.GetColorDBKeyCount(key);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    const CInterpolationUtility utility;
    // Thread 3 stores green 10 only for red 0 to 207, since i ends at 1999; the codes from 208 up
    // are present through its lookups, as zeros, which the range below admits.
    for (int g = 0; g < 11; ++g) {
        for (int r = 0; r < 256; ++r) {
            const std::string key = utility.ConvertToString(r, g, 7);
            ASSERT_EQ(store.GetColorDBKeyCount(key), 1) << key;
            const float value = store.GetColorDBLUT(key).fX;
            EXPECT_TRUE(value >= 0.0F && value <= 3.0F) << key;
        }
    }
}

}  // namespace
