/*
 * Uses the exported functions as a caller does: obtain a helper, call it through IProfex, release
 * it, then pass null to both functions.
 */
#include <gtest/gtest.h>

#include "profex/Profex.h"

namespace {

TEST(ProfexExports, HandsOutAndTakesBackAHelper) {
    IProfex* helper = nullptr;
    ASSERT_EQ(GetICMHandler(&helper), PROFEX_SUCCESS);
    // Fatal on null, because the next line dereferences the helper.
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->ReservedOperation2(), PROFEX_SUCCESS);
    EXPECT_EQ(ReleaseICMHandler(helper), PROFEX_SUCCESS);
}

TEST(ProfexExports, NullPointersAreRefusedOrIgnored) {
    EXPECT_EQ(GetICMHandler(nullptr), PROFEX_FAILURE);
    EXPECT_EQ(ReleaseICMHandler(nullptr), PROFEX_SUCCESS);
}

}  // namespace
