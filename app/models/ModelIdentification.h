#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::models {

// How the monitor manager recognises a model: by the DDC/CI model id, the
// extended model id, an EDID product name that is the key itself, or the one
// product-line EDID name. Some models have none.
enum class ModelIdentificationKind { None, ModelId, ExtendedModelId, DirectEdidName, ProductLineName };

// One catalogued definition as the rows give it, in sending order.
struct CatalogueModelSummary {
    std::string modelKey;
    int generation = 0;  // 1, 2, 3, or 4 for the later generation
    std::string releaseYear;
    ModelIdentificationKind identification = ModelIdentificationKind::None;
    std::uint16_t identifier = 0;  // the id for ModelId and ExtendedModelId
    int scalerType = 0;            // scaler of the model's monitor
};

// Every definition row in sending order (a key defined twice appears twice).
const std::vector<CatalogueModelSummary>& catalogueModelSummaries();

// The model-name resolution tables, taken from the rows.
struct ModelIdentificationTables {
    std::vector<std::string> directModelNames;                  // EDID names that are model keys
    std::map<std::uint16_t, std::string> extendedModelIdNames;  // extended id (11 bits) -> key
    std::map<std::uint16_t, std::string> modelIdNames;          // DDC/CI model id -> key
    std::string productLineName;                                // the two-word key
};
const ModelIdentificationTables& modelIdentificationTables();

// The EDID names of the older models (first generation, released before
// 2017) that the catalogue identifies by their EDID name alone: the engine
// does not read their monitors' model id.
std::vector<std::string> modelsWithoutMonitorIdQuery();

}  // namespace app::models
