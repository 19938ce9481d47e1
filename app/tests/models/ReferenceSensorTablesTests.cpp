/*
 * Checks the lookup from a model name to the reference patches of a built-in sensor. The first
 * test fetches a table for each of six names, compares its patch levels with a fixed list, then
 * asks the shared catalogue whether the record of that name declares a sensor. The second passes
 * other names and expects an empty result.
 */
#include "models/ReferenceSensorTables.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

// The patch levels of entries 0 to 11 of the built-in sensor's correction.
constexpr std::array<std::array<int, 3>, 12> kListLevels{{{0, 0, 0},
                                                          {255, 0, 0},
                                                          {0, 255, 0},
                                                          {0, 0, 255},
                                                          {32, 32, 32},
                                                          {64, 64, 64},
                                                          {128, 128, 128},
                                                          {192, 192, 192},
                                                          {255, 255, 255},
                                                          {255, 255, 0},
                                                          {255, 0, 255},
                                                          {0, 255, 255}}};

// Six models share three tables (three, one and two models), each in list
// order with its white near 466 to 494 cd/m²; only models whose record says
// they have a built-in sensor are among them.
TEST(ReferenceSensorTables, SixModelsShareThreeTablesInListOrder)
{
    const char* const models[] = {"32LVX02", "27LVX03", "27LVX03-L2L", "27LVH03", "32LVH04", "27LVR05"};
    const ProfileManager& catalogue = testing_support::builtCatalogue();
    std::array<double, 6> whites{};
    for (std::size_t m = 0; m < std::size(models); ++m) {
        const auto table = referenceSensorTable(models[m]);
        // The loop below dereferences the table, so a missing one ends the test here.
        ASSERT_TRUE(table) << models[m];
        for (std::size_t entry = 0; entry < table->size(); ++entry) {
            const ReferencePatch& patch = (*table)[entry];
            // The outer parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((std::array<int, 3>{patch.red, patch.green, patch.blue}), kListLevels[entry])
                << models[m] << " entry " << entry;
            EXPECT_GT(patch.y, 0.0) << models[m] << " entry " << entry;
        }
        // Entry 8 of kListLevels is 255, 255, 255, so its y is the white luminance.
        whites[m] = (*table)[8].y;
        EXPECT_GE(whites[m], 466.0) << models[m];
        EXPECT_LE(whites[m], 494.0) << models[m];
        T_S_MONITOR_MODEL_INFORMATION record;
        ASSERT_TRUE(catalogue.GetMonitorProfileInformation(models[m], record)) << models[m];
        EXPECT_TRUE(record.bIsSupportedMeasuredValueOfReferenceSensor) << models[m];
    }
    // Equal whites stand for a shared table: models 0 to 2, model 3 alone, then models 4 and 5.
    EXPECT_EQ(whites[0], whites[1]);
    EXPECT_EQ(whites[1], whites[2]);
    EXPECT_NE(whites[2], whites[3]);
    EXPECT_NE(whites[3], whites[4]);
    EXPECT_EQ(whites[4], whites[5]);
}

TEST(ReferenceSensorTables, OtherModelsAndNamesThatOnlyLookAlikeHaveNone)
{
    // Lower case or a trailing space is enough to turn 27LVX03, which has a table, into a name
    // without one.
    for (const char* name : {"27LVX01", "27lvx03", "27LVX03 ", "", "Lumivane Lab"}) {
        EXPECT_FALSE(referenceSensorTable(name)) << '"' << name << '"';
    }
}

}  // namespace
}  // namespace app::models
