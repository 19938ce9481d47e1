#pragma once

namespace app::models {

class ProfileManager;
struct ModelRow;
struct T_S_MONITOR_MODEL_INFORMATION;

// The record one definition row describes, built by its generation's template.
T_S_MONITOR_MODEL_INFORMATION buildCatalogueModel(const ModelRow& row);

// Builds the record of every catalogued model from the data rows and adds it, in sending order.
void addCatalogueModels(ProfileManager& registry);

}  // namespace app::models
