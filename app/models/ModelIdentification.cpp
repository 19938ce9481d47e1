/*
 * Reduces the catalogue's definition rows to short summaries and derives from them the name lookup
 * tables and the list of older models known by EDID name. The rows are summarised once, on first
 * use, and both the tables and the list are then built from those summaries. Summaries and tables
 * sit in function-local statics, so callers share one constant copy whose references stay valid
 * until the program ends.
 */
#include "models/ModelIdentification.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "models/ModelRows.h"

namespace app::models {
namespace {

std::vector<CatalogueModelSummary> summariesOfRows()
{
    std::vector<CatalogueModelSummary> summaries;
    for (const ModelRow& row : catalogueModelRows()) {
        summaries.push_back({std::string(row.modelKey), generationOf(row), std::string(row.releaseYear),
                             row.identification.kind, row.identification.identifier, row.scalerType});
    }
    return summaries;
}

// A key defined twice is identified by its first row, as the registry keeps its first record.
ModelIdentificationTables tablesOfRows()
{
    ModelIdentificationTables tables;
    std::set<std::string> seenKeys;
    for (const CatalogueModelSummary& summary : catalogueModelSummaries()) {
        // insert() returns false in `second` for a key already seen. The later row then adds
        // nothing, even if it carries another kind or id.
        if (!seenKeys.insert(summary.modelKey).second) {
            continue;
        }
        switch (summary.identification) {
            case ModelIdentificationKind::ModelId:
                // emplace() keeps an existing entry, so if two keys share an id, the first in
                // sending order holds it.
                tables.modelIdNames.emplace(summary.identifier, summary.modelKey);
                break;
            case ModelIdentificationKind::ExtendedModelId:
                tables.extendedModelIdNames.emplace(summary.identifier, summary.modelKey);
                break;
            case ModelIdentificationKind::DirectEdidName:
                tables.directModelNames.push_back(summary.modelKey);
                break;
            case ModelIdentificationKind::ProductLineName:
                tables.productLineName = summary.modelKey;
                break;
            case ModelIdentificationKind::None:
                break;
        }
    }
    return tables;
}

}  // namespace

const std::vector<CatalogueModelSummary>& catalogueModelSummaries()
{
    static const std::vector<CatalogueModelSummary> summaries = summariesOfRows();
    return summaries;
}

const ModelIdentificationTables& modelIdentificationTables()
{
    static const ModelIdentificationTables tables = tablesOfRows();
    return tables;
}

std::vector<std::string> modelsWithoutMonitorIdQuery()
{
    constexpr int kFirstYearOfIdQuery = 2017;
    std::vector<std::string> names;
    for (const CatalogueModelSummary& summary : catalogueModelSummaries()) {
        const bool byName = summary.identification == ModelIdentificationKind::DirectEdidName ||
                            summary.identification == ModelIdentificationKind::ProductLineName;
        int year = 0;
        // "2016" parses to 2016 and counts as older, "2017" does not. Text that doesn't start with
        // a number reports an error and leaves `year` at 0, so without the error test it would
        // pass as older.
        const auto [end, error] = std::from_chars(summary.releaseYear.data(),
                                                  summary.releaseYear.data() + summary.releaseYear.size(), year);
        const bool older = error == std::errc() && year < kFirstYearOfIdQuery;
        if (summary.generation == 1 && byName && older) {
            names.push_back(summary.modelKey);
        }
    }
    return names;
}

}  // namespace app::models
