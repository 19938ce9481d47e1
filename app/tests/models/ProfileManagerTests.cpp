/*
 * Tests the registry that stores model records by key and gamut records by code. The fixture fills
 * it with two models and one rejected duplicate, and the tests read records back through lookups
 * that return success and fill a record supplied by the caller. They pin that the first entry
 * wins, that keys match exactly, and that callers get independent copies.
 */
#include <gtest/gtest.h>

#include "models/ProfileManager.h"

namespace app::models {
namespace {

// The year tells the records apart. DICOM support is switched on so that the record also differs
// from a default one in a flag, which the copy test uses.
T_S_MONITOR_MODEL_INFORMATION recordOfYear(const char* year)
{
    T_S_MONITOR_MODEL_INFORMATION record;
    record.strMonitorReleaseDate = year;
    record.bDicomSupport = true;
    return record;
}

// SetUp runs before every test on a new registry, so changes made by one test do not reach the
// next.
class CatalogueRegistry : public testing::Test {
protected:
    void SetUp() override
    {
        registry.AddMonitorProfileInfo("27LVA05", recordOfYear("2019"));
        registry.AddMonitorProfileInfo("27LVA05-L2L", recordOfYear("2021"));
        registry.AddMonitorProfileInfo("27LVA05", recordOfYear("2023"));  // dropped: the key is taken
    }

    ProfileManager registry;
};

// The year 2019 shows that the later record did not replace the first, and the count of 2 shows
// that it was not stored beside it.
TEST_F(CatalogueRegistry, KeepsTheFirstRecordOfAModelKey)
{
    T_S_MONITOR_MODEL_INFORMATION found;
    ASSERT_TRUE(registry.GetMonitorProfileInformation("27LVA05", found));
    EXPECT_EQ(found.strMonitorReleaseDate, "2019");
    EXPECT_EQ(registry.modelCount(), 2u);
}

// The suffix is part of the key. A lookup that cut it off would return the 2019 record instead of
// the one from 2021.
TEST_F(CatalogueRegistry, ASuffixedKeyFindsItsOwnRecord)
{
    T_S_MONITOR_MODEL_INFORMATION found;
    ASSERT_TRUE(registry.GetMonitorProfileInformation("27LVA05-L2L", found));
    EXPECT_EQ(found.strMonitorReleaseDate, "2021");
}

// Callers may keep a fallback in the record they pass, so a failed lookup must not clear it. The
// misses cover different case, a trailing blank, a mere prefix, an unknown name, an empty key and
// an empty registry.
TEST_F(CatalogueRegistry, AMissLeavesTheCallersRecordUntouched)
{
    const T_S_MONITOR_MODEL_INFORMATION sentinel = recordOfYear("1999");
    const ProfileManager empty;
    struct Miss {
        const ProfileManager* registry;
        const char* key;
    };
    for (const Miss& miss : {Miss{&registry, "27lva05"}, Miss{&registry, "27LVA05 "}, Miss{&registry, "27LVA"},
                             Miss{&registry, "Unknown"}, Miss{&registry, ""}, Miss{&empty, "27LVA05"}}) {
        SCOPED_TRACE(miss.key);
        // Reset to the sentinel for each miss, so a change made by one lookup cannot hide or cause
        // a failure in another.
        T_S_MONITOR_MODEL_INFORMATION target = sentinel;
        EXPECT_FALSE(miss.registry->GetMonitorProfileInformation(miss.key, target));
        EXPECT_EQ(target, sentinel);
    }
}

TEST_F(CatalogueRegistry, AChangedCopyDoesNotChangeTheRegistry)
{
    T_S_MONITOR_MODEL_INFORMATION first;
    ASSERT_TRUE(registry.GetMonitorProfileInformation("27LVA05", first));
    first.bDicomSupport = false;
    first.stBrightnessInfo.listBrightness.push_back(1000);

    T_S_MONITOR_MODEL_INFORMATION second;
    ASSERT_TRUE(registry.GetMonitorProfileInformation("27LVA05", second));
    EXPECT_TRUE(second.bDicomSupport);
    // The stored record had no brightness values, so the 1000 added to the first copy would show
    // here if the list were shared.
    EXPECT_TRUE(second.stBrightnessInfo.listBrightness.empty());
}

TEST_F(CatalogueRegistry, KeepsTheFirstRecordOfAGamutCode)
{
    T_S_GAMUT_INFORMATION first;
    first.fGamma = 2.2f;
    T_S_GAMUT_INFORMATION second;
    second.fGamma = 2.6f;
    registry.AddGamut(GAMUT_SRGB, first);
    registry.AddGamut(GAMUT_SRGB, second);

    T_S_GAMUT_INFORMATION found;
    ASSERT_TRUE(registry.GetGamutInformation(GAMUT_SRGB, found));
    // Exact comparison of floats works here because the value is only stored and read back, with
    // no arithmetic in between.
    EXPECT_EQ(found.fGamma, 2.2f);
    EXPECT_EQ(registry.gamutCount(), 1u);
}

TEST_F(CatalogueRegistry, InitialisingEmptiesBothTables)
{
    // The fixture adds models only. Without this entry the gamut count would be zero already, and
    // the test would not show that the table is emptied.
    registry.AddGamut(GAMUT_SRGB, T_S_GAMUT_INFORMATION{});
    registry.initProfileManager();
    EXPECT_EQ(registry.modelCount(), 0u);
    EXPECT_EQ(registry.gamutCount(), 0u);
}

}  // namespace
}  // namespace app::models
