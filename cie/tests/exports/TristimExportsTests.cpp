/*
 * Checks how handlers are made and released: GetTristim delivers one through its pointer argument,
 * and ReleaseTristim takes it back with the same type. Both answer success even when there is
 * nothing to make or release, so a caller must test the pointer, not the status.
 */
#include <gtest/gtest.h>

#include "tristim/Tristim.h"

namespace {

TEST(TristimExports, OnlyTheCIE1931TypeYieldsAHandler) {
    for (const int type : {0, 2, 3}) {
        SCOPED_TRACE(type);
        ITristim* handler = nullptr;
        EXPECT_EQ(GetTristim(&handler, static_cast<T_E_CIETYPE>(type)), TRISTIM_SUCCESS);
        EXPECT_EQ(handler, nullptr);
    }

    ITristim* handler = nullptr;
    ASSERT_EQ(GetTristim(&handler, eCIEType1931), TRISTIM_SUCCESS);
    ASSERT_NE(handler, nullptr);
    float gamma = -1.0F;
    EXPECT_EQ(handler->GetGamma(gamma), TRISTIM_NOT_INITIALIZED);
    EXPECT_EQ(handler->InitCIEParameters(2.2F, eColorSystemDefault, eStandardObserverDefault, eColorSpaceSRGB, 500),
              TRISTIM_SUCCESS);
    EXPECT_EQ(ReleaseTristim(handler, eCIEType1931), TRISTIM_SUCCESS);
}

TEST(TristimExports, EachCallMakesANewHandlerAndNullReleaseIsHarmless) {
    ITristim* first = nullptr;
    ITristim* second = nullptr;
    GetTristim(&first, eCIEType1931);
    GetTristim(&second, eCIEType1931);
    // Compared while both are alive; after a release the second could get the first one's address.
    EXPECT_NE(first, second);
    ReleaseTristim(first, eCIEType1931);
    ReleaseTristim(second, eCIEType1931);
    EXPECT_EQ(ReleaseTristim(nullptr, eCIEType1931), TRISTIM_SUCCESS);
    EXPECT_EQ(GetTristim(nullptr, eCIEType1931), TRISTIM_SUCCESS);
}

}  // namespace
