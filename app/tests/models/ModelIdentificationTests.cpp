/*
 * Checks how monitors are matched to catalogue models, by name, by model id or by extended model
 * id. The tests compare the identification tables, the model summaries, the rows and the lists of
 * supported names with each other, so a change to one usually needs a matching change elsewhere.
 * They also pin which scaler types the models use and which models are exempt from the monitor id
 * query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CatalogueTestSupport.h"
#include "models/ModelIdentification.h"
#include "models/SupportedMonitorNames.h"

namespace app::models {
namespace {

using namespace testing_support;

// Compares the whole name exactly, so a difference in case or a trailing blank counts as
// unsupported.
bool isSupportedName(std::string_view name)
{
    return std::find(gSupportedMonitorNames.begin(), gSupportedMonitorNames.end(), name) !=
           gSupportedMonitorNames.end();
}

// The sizes fit the key counts of the next test: 13 direct names, 58 extended ids, 23 model ids
// and the product-line name make 95, which is the 99 distinct keys less the 4 without
// identification.
TEST(CatalogueIdentification, TablesHaveTheirSizesAndRanges)
{
    const ModelIdentificationTables& tables = modelIdentificationTables();
    EXPECT_EQ(tables.directModelNames.size(), 13u);
    EXPECT_EQ(tables.extendedModelIdNames.size(), 58u);
    EXPECT_EQ(tables.modelIdNames.size(), 23u);
    EXPECT_EQ(std::count(tables.productLineName.begin(), tables.productLineName.end(), ' '), 1);
    for (const auto& [id, key] : tables.extendedModelIdNames) {
        EXPECT_GE(id, 1) << key;
        EXPECT_LE(id, 96) << key;
    }
    for (const auto& [id, key] : tables.modelIdNames) {
        EXPECT_GE(id, 2) << key;
        EXPECT_LE(id, 55) << key;
    }
}

// Groups the summaries both ways, by key and by id. Since the groups are sets, a key that is
// listed twice with the same identification is not an error, but two kinds for one key or two keys
// for one id are.
TEST(CatalogueIdentification, EveryIdOnceAndEveryKeyInOneTableAtMost)
{
    std::map<std::string, std::set<ModelIdentificationKind>> kindsByKey;
    std::map<std::pair<ModelIdentificationKind, int>, std::set<std::string>> keysById;
    for (const CatalogueModelSummary& summary : catalogueModelSummaries()) {
        kindsByKey[summary.modelKey].insert(summary.identification);
        // Only these two kinds are looked up by id. The kind is part of the map key, so the same
        // number may appear once as a model id and once as an extended id.
        if (summary.identification == ModelIdentificationKind::ModelId ||
            summary.identification == ModelIdentificationKind::ExtendedModelId) {
            keysById[{summary.identification, summary.identifier}].insert(summary.modelKey);
        }
    }
    for (const auto& [id, keys] : keysById) {
        EXPECT_EQ(keys.size(), 1u) << "id " << id.second << " names " << keys.size() << " keys";
    }
    int unidentified = 0;
    for (const auto& [key, kinds] : kindsByKey) {
        EXPECT_EQ(kinds.size(), 1u) << key;
        unidentified += kinds.count(ModelIdentificationKind::None) ? 1 : 0;
    }
    EXPECT_EQ(kindsByKey.size(), 99u);
    EXPECT_EQ(unidentified, 4);
    // Every table entry names a catalogued model.
    const ModelIdentificationTables& tables = modelIdentificationTables();
    // Only the success of the lookups matters here, so one record is reused as the target.
    T_S_MONITOR_MODEL_INFORMATION record;
    EXPECT_TRUE(builtCatalogue().GetMonitorProfileInformation(tables.productLineName, record));
    for (const std::string& key : tables.directModelNames) {
        EXPECT_TRUE(builtCatalogue().GetMonitorProfileInformation(key, record)) << key;
    }
}

TEST(CatalogueIdentification, EdidNamesAreSupportedNames)
{
    const ModelIdentificationTables& tables = modelIdentificationTables();
    for (const std::string& name : tables.directModelNames) {
        EXPECT_LE(name.size(), 13u) << name;  // an EDID display-name descriptor holds 13 characters
        EXPECT_TRUE(isSupportedName(name)) << name;
    }
    EXPECT_TRUE(isSupportedName(tables.productLineName));
    // The lab's monitor is found by its ids, not by its EDID name.
    EXPECT_TRUE(isSupportedName("Lumivane Lab"));
    EXPECT_NE(tables.productLineName, "Lumivane Lab");

    // A set drops repeated names, so equal sizes mean that the first list has no duplicates.
    std::set<std::string_view> names(gSupportedMonitorNames.begin(), gSupportedMonitorNames.end());
    EXPECT_EQ(names.size(), gSupportedMonitorNames.size());
    for (const std::string_view name : gSupportedMonitorNamesType2) {
        EXPECT_FALSE(isSupportedName(name)) << name;
        // Adding the second list to the set lets the loop below check the names of both lists for
        // length and emptiness.
        names.insert(name);
    }
    for (const std::string_view name : names) {
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 13u) << name;
    }
}

// The conditions run one way: a 3D LUT model must have one of the listed scalers, but a model with
// such a scaler need not have a 3D LUT. Records are built straight from the rows, so each row is
// checked even if its key is shared.
TEST(CatalogueIdentification, ScalerTypesFitWhatTheModelsUse)
{
    std::set<int> scalers;
    for (const ModelRow& row : catalogueModelRows()) {
        SCOPED_TRACE(std::string(row.modelKey));
        scalers.insert(row.scalerType);
        const T_S_MONITOR_MODEL_INFORMATION record = buildCatalogueModel(row);
        if (record.b3DLUTSupport) {
            EXPECT_TRUE(std::set<int>({5, 6, 20, 21}).count(row.scalerType));
        }
        if (record.bIsHDRCalibrationSupported) {
            EXPECT_TRUE(std::set<int>({6, 21}).count(row.scalerType));
        }
        if (generationOf(row) == 1) {
            EXPECT_TRUE(std::set<int>({5, 9, 13, 18}).count(row.scalerType));
        }
    }
    // An exact comparison: each of the eight types must be used by at least one model, and no
    // other type may appear.
    EXPECT_EQ(scalers, (std::set<int>{5, 6, 9, 13, 18, 19, 20, 21}));
}

TEST(CatalogueIdentification, MonitorIdsTheEngineTreatsApartHaveScalerNineModels)
{
    std::set<int> modelIds;
    std::set<int> extendedIds;
    for (const CatalogueModelSummary& summary : catalogueModelSummaries()) {
        if (summary.scalerType != 9) {
            continue;
        }
        if (summary.identification == ModelIdentificationKind::ExtendedModelId) {
            extendedIds.insert(summary.identifier);
        } else {
            modelIds.insert(summary.identifier);  // a direct name records the id its monitor reports
        }
    }
    // Looks for these ids among the scaler 9 models only. Further ids may be present, but removing
    // the last model that carries one of these fails the test.
    for (const int id : {1, 17, 22, 38, 39, 40, 46}) {
        EXPECT_TRUE(modelIds.count(id)) << id;
    }
    EXPECT_TRUE(extendedIds.count(20));
}

// The engine reads no model id from the older monitors the catalogue names by
// their EDID: the eleven first-generation models released before 2017.
TEST(CatalogueIdentification, OlderModelsNamedByTheirEdidSkipTheMonitorIdQuery)
{
    const std::vector<std::string> expected{"LV Studio", "22LVE01", "24LVE02", "19LVE03", "19LVM02", "27LVS01",
                                            "22LVE05", "24LVE06", "24LVM03", "27LVM04", "27LVE07"};
    // Vectors are compared element by element, so the order of the names counts as well as their
    // number.
    EXPECT_EQ(modelsWithoutMonitorIdQuery(), expected);
}

}  // namespace
}  // namespace app::models
