/*
 * Tests the table that maps a monitor model to the file name of its reference profile. Rows come
 * from the referenceProfiles section of the product data, which readReferenceProfiles turns into
 * either a table or an error text. One test holds the shipped data against the model catalogue and
 * the profiles installed with the program; the others feed small sections through loadSection to
 * pin down the lookup and the refusals.
 */
#include "facade/ReferenceProfiles.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/ModelDefinitions.h"
#include "models/ProfileManager.h"
#include "profiles/DefaultProfileFolders.h"

#include "productdata/ProductData.h"

namespace {

using app::facade::readReferenceProfiles;
using lumivane::productdata::ProductData;

// Wraps the section in a minimal document. The check that parsing succeeded shows that a refusal
// seen by a test comes from readReferenceProfiles and not from malformed JSON.
app::facade::ReferenceProfilesLoad loadSection(const char* section) {
    const auto data = ProductData::parse(QByteArray(R"({"format": 1, "referenceProfiles": )") + section + "}",
                                         QStringLiteral("test"));
    EXPECT_TRUE(data) << data.error.toStdString();
    return readReferenceProfiles(*data.data);
}

// The shipped table: 47 rows of catalogue models over 11 reference profiles,
// each named after its reference model and gamut, and a twelfth for the rest;
// every one ships with the program. A model named twice keeps its first row.
TEST(ReferenceProfiles, TheShippedTableNamesAProfileForEveryRowAndADefault) {
    const auto shipped = ProductData::loadDefault();
    ASSERT_TRUE(shipped) << shipped.error.toStdString();
    const auto load = readReferenceProfiles(*shipped.data);
    ASSERT_TRUE(load.table) << load.error.toStdString();
    const app::facade::ReferenceProfiles& table = *load.table;
    EXPECT_EQ(table.rows().size(), 47U);
    app::models::ProfileManager catalogue;
    app::models::addCatalogueModels(catalogue);
    const std::vector<std::string> models = catalogue.modelKeys();
    const std::regex form("QEM_(.+)_LinearGamut_(sRGB|AdobeRGB|Native)\\.icc");
    auto isWellFormed = [&](const std::string& name) {
        std::smatch parts;
        // The whole name must fit the pattern, and the part captured between the fixed pieces must
        // itself be a catalogue model, so a misspelt model fails even when the name has the right
        // form.
        return std::regex_match(name, parts, form) &&
               std::find(models.begin(), models.end(), parts[1].str()) != models.end();
    };
    std::set<std::string> names;
    std::map<std::string, std::string> firstRows;
    for (const auto& row : table.rows()) {
        SCOPED_TRACE(row.modelName);
        EXPECT_NE(std::find(models.begin(), models.end(), row.modelName), models.end()) << "a catalogue model";
        names.insert(row.profileFileName);
        // emplace leaves an existing key alone, so the map keeps the first row of a repeated
        // model: 47 rows give 45 entries. The lookups below are compared with these first rows.
        firstRows.emplace(row.modelName, row.profileFileName);
    }
    EXPECT_EQ(names.size(), 11U);
    EXPECT_EQ(firstRows.size(), 45U) << "two models occur twice";
    for (const auto& [model, profile] : firstRows) EXPECT_EQ(table.profileNameFor(model), profile) << model;
    // This has to be checked before the default is inserted into the set, after which the count
    // would be 1. The loop that follows then covers all twelve names.
    EXPECT_EQ(names.count(table.defaultProfileName()), 0U) << "the default is a twelfth name";
    names.insert(table.defaultProfileName());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isWellFormed(name));
        EXPECT_TRUE(app::profiles::findDefaultProfile(name).has_value()) << "ships with the program";
    }
    EXPECT_EQ(table.profileNameFor(std::string("no such model")), table.defaultProfileName());
}

TEST(ReferenceProfiles, TheFirstRowWithTheExactModelNameWins) {
    const auto load = loadSection(R"({"default": "d.icc", "rows": [
        {"model": "LV27", "profile": "first.icc"},
        {"model": "LV27A", "profile": "a.icc"},
        {"model": "LV27", "profile": "second.icc"}]})");
    ASSERT_TRUE(load.table) << load.error.toStdString();
    struct Case {
        std::optional<std::string> model;
        const char* profile;
    };
    // The match is exact: "LV27A" does not stop at the "LV27" row before it, and neither a change
    // of case nor a trailing space is forgiven. An absent or empty model gets the default too, so
    // a lookup always yields a name.
    const Case cases[] = {{"LV27", "first.icc"}, {"LV27A", "a.icc"}, {"lv27", "d.icc"},
                          {"LV27 ", "d.icc"},    {std::nullopt, "d.icc"}, {"", "d.icc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.value_or("(none)"));
        EXPECT_EQ(load.table->profileNameFor(c.model), c.profile);
    }
}

TEST(ReferenceProfiles, ProfileNamesThatLeaveTheFolderOrAreNoIccFilesAreRefused) {
    // Each section has a single defect, so each rule is tested alone: a path upwards, a subfolder,
    // a wrong extension, an empty model name and a missing default. One bad row is enough to
    // refuse the whole table.
    const char* sections[] = {
        R"({"default": "../d.icc", "rows": []})",
        R"({"default": "d.icc", "rows": [{"model": "LV27", "profile": "sub/a.icc"}]})",
        R"({"default": "d.icc", "rows": [{"model": "LV27", "profile": "a.icm"}]})",
        R"({"default": "d.icc", "rows": [{"model": "", "profile": "a.icc"}]})",
        R"({"rows": [{"model": "LV27", "profile": "a.icc"}]})",
    };
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        const auto load = loadSection(section);
        EXPECT_FALSE(load.table);
        EXPECT_FALSE(load.error.isEmpty());
    }
}

}  // namespace
