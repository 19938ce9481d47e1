/*
 * The whole model catalogue is checked: its size, the shapes of its keys, the values common to its
 * records, and what happens to repeated or copied ones. Reads go through builtCatalogue(), which
 * is built once and shared as const. The test for the repeated key goes back to the raw rows and
 * builds both records itself. The last test makes its own manager, because it changes the registry
 * before building.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "CatalogueTestSupport.h"

namespace app::models {
namespace {

using namespace testing_support;

// Sorts a key by shape. regex_match must cover the whole key, and the number part admits no
// hyphen, underscore, bracket or space, so a key fits at most one form. "27LVQ06" is a model
// number; with "-L2L" added it would fit neither that form nor "-L2".
std::string keyForm(const std::string& key)
{
    static const std::string number = "[0-9]{2}LV[A-Z0-9]+";
    struct Form {
        const char* name;
        std::regex pattern;
    };
    static const Form forms[] = {
        {"model number", std::regex(number)},
        {"-L2L", std::regex(number + "-L2L")},
        {"-L2", std::regex(number + "-L2")},
        {"-RTK", std::regex(number + "-RTK")},
        {"_EMI", std::regex(number + "_EMI")},
        {"second number", std::regex(number + "\\(" + number + "\\)")},
        {"two words", std::regex("[A-Za-z0-9]+ [A-Za-z0-9]+")},
    };
    for (const Form& form : forms) {
        if (std::regex_match(key, form.pattern)) {
            return form.name;
        }
    }
    // This name is absent from the expected tally, so a key of a new shape makes the comparison
    // fail.
    return "unexpected form";
}

TEST(CatalogueConstruction, Holds99ModelsAnd13Gamuts)
{
    EXPECT_EQ(builtCatalogue().modelCount(), 99u);
    EXPECT_EQ(builtCatalogue().gamutCount(), 13u);
}

TEST(CatalogueConstruction, KeysTakeTheirFormsAsOften)
{
    std::map<std::string, int> forms;
    for (const std::string& key : builtCatalogue().modelKeys()) {
        ++forms[keyForm(key)];
        EXPECT_GE(key.size(), 6u) << key;
        EXPECT_LE(key.size(), 16u) << key;
    }
    // The counts add up to the 99 models: 87 + 5 + 2 + 1 + 2 + 1 + 1.
    const std::map<std::string, int> expected{{"model number", 87}, {"-L2L", 5}, {"-L2", 2}, {"-RTK", 1},
                                              {"_EMI", 2},          {"second number", 1}, {"two words", 1}};
    EXPECT_EQ(forms, expected);
}

TEST(CatalogueConstruction, EveryRecordHasAYearContrastChoicesAndNoModelId)
{
    for (const std::string& key : builtCatalogue().modelKeys()) {
        SCOPED_TRACE(key);
        T_S_MONITOR_MODEL_INFORMATION record;
        ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, record));
        EXPECT_TRUE(record.strModelID.empty());
        // A fatal check, so that std::stoi below is given four digits and cannot throw.
        ASSERT_TRUE(std::regex_match(record.strMonitorReleaseDate, std::regex("[0-9]{4}")));
        const int year = std::stoi(record.strMonitorReleaseDate);
        EXPECT_GE(year, 2013);
        EXPECT_LE(year, 2024);
        EXPECT_EQ(record.stContrastRatioInfo.dWhiteContrastRatio.size(), 8u);
        // Written as key:value in key order. Keys 1 to 6 hold ratios from 1000 down to 100, while
        // keys 0 and 7 hold 0.
        EXPECT_EQ(describe(record.stContrastRatioInfo.dWhiteContrastRatio),
                  "0:0,1:1000,2:500,3:400,4:300,5:200,6:100,7:0");
    }
}

TEST(CatalogueConstruction, TheKeyDefinedTwiceKeepsItsFirstRecord)
{
    std::map<std::string_view, std::vector<const ModelRow*>> rowsByKey;
    for (const ModelRow& row : catalogueModelRows()) {
        // Rows are added in catalogue order, so the first entry under a key is its earliest
        // definition.
        rowsByKey[row.modelKey].push_back(&row);
    }
    std::vector<std::string_view> twice;
    for (const auto& [key, rows] : rowsByKey) {
        if (rows.size() > 1) {
            twice.push_back(key);
        }
    }
    ASSERT_EQ(twice.size(), 1u);
    const auto& rows = rowsByKey[twice.front()];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(generationOf(*rows[0]), 1);
    const T_S_MONITOR_MODEL_INFORMATION first = buildCatalogueModel(*rows[0]);
    const T_S_MONITOR_MODEL_INFORMATION second = buildCatalogueModel(*rows[1]);
    // If both rows built equal records, the last check could not tell which one had been kept.
    ASSERT_NE(first, second);

    T_S_MONITOR_MODEL_INFORMATION stored;
    ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(std::string(twice.front()), stored));
    EXPECT_EQ(stored, first);
}

TEST(CatalogueConstruction, ASuffixedKeyHasARecordOfItsOwn)
{
    int compared = 0;
    for (const std::string& key : builtCatalogue().modelKeys()) {
        const auto dash = key.find('-');
        // The key is cut at its first hyphen to find its plain partner; keys without a hyphen, or
        // whose partner is not in the catalogue, are passed over.
        if (dash == std::string::npos) {
            continue;
        }
        T_S_MONITOR_MODEL_INFORMATION plain;
        T_S_MONITOR_MODEL_INFORMATION suffixed;
        if (!builtCatalogue().GetMonitorProfileInformation(key.substr(0, dash), plain)) {
            continue;
        }
        ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, suffixed));
        EXPECT_NE(plain, suffixed) << key;
        ++compared;
    }
    // Keeps the test from passing after comparing nothing. Eight keys carry a hyphen suffix, and
    // at least three of them must have a plain partner.
    EXPECT_GE(compared, 3);
}

TEST(CatalogueConstruction, AFetchedRecordIsACopy)
{
    const std::string key = builtCatalogue().modelKeys().front();
    T_S_MONITOR_MODEL_INFORMATION first;
    ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, first));
    T_S_MONITOR_MODEL_INFORMATION second;
    ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, second));
    EXPECT_EQ(first, second);
    // Emptying the list in one fetched record must not reach the catalogue, which the next fetch
    // confirms.
    first.stBrightnessInfo.listBrightness.clear();
    ASSERT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, second));
    EXPECT_FALSE(second.stBrightnessInfo.listBrightness.empty());
}

TEST(CatalogueConstruction, BuildingAgainStartsFromAnEmptyRegistry)
{
    MonitorModelProfileManager catalogue;
    // The first record under a key wins, so this blank one would survive the build if the registry
    // were not emptied first. The key belongs to the catalogue, so the count of 99 alone would not
    // reveal it; the record's content does.
    catalogue.GetProfilemanager().AddMonitorProfileInfo("27LVQ06", T_S_MONITOR_MODEL_INFORMATION{});
    catalogue.InitializeMonitorProfileInformation();
    T_S_MONITOR_MODEL_INFORMATION record;
    ASSERT_TRUE(catalogue.GetProfilemanager().GetMonitorProfileInformation("27LVQ06", record));
    EXPECT_TRUE(record.bIsSelectPictureModeSupported);
    EXPECT_EQ(catalogue.GetProfilemanager().modelCount(), 99u);
}

}  // namespace
}  // namespace app::models
