/*
 * Turns each definition row into a finished capability record, choosing the builder by the type of
 * the row's columns, and hands the records to the registry in row order.
 */
#include "models/ModelDefinitions.h"

#include <string>
#include <type_traits>
#include <variant>

#include "models/GenerationBuilders.h"
#include "models/ModelRows.h"
#include "models/ProfileManager.h"

namespace app::models {
T_S_MONITOR_MODEL_INFORMATION buildCatalogueModel(const ModelRow& row)
{
    return std::visit(
        [&row](const auto& columns) {
            using Columns = std::decay_t<decltype(columns)>;
            // Branches that don't match are discarded at compile time, so only
            // LaterGenerationColumns needs a `configuration` member. A fifth alternative of
            // ModelColumns would fall through to that test too.
            if constexpr (std::is_same_v<Columns, FirstGenerationColumns>) {
                return buildFirstGenerationModel(row.releaseYear, columns);
            } else if constexpr (std::is_same_v<Columns, SecondGenerationColumns>) {
                return buildSecondGenerationModel(row.releaseYear, columns);
            } else if constexpr (std::is_same_v<Columns, ThirdGenerationColumns>) {
                return buildThirdGenerationModel(row.releaseYear, columns);
            } else if (columns.configuration == LaterConfiguration::ShortForm) {
                return buildShortFormModel(row.releaseYear);
            } else {
                return buildLaterFullFormModel(row.releaseYear, columns.configuration);
            }
        },
        row.columns);
}

void addCatalogueModels(ProfileManager& registry)
{
    for (const ModelRow& row : catalogueModelRows()) {
        // A key that occurs in two rows is passed twice, so row order decides which record arrives
        // first.
        registry.AddMonitorProfileInfo(std::string(row.modelKey), buildCatalogueModel(row));
    }
}

}  // namespace app::models
