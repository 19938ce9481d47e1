/*
 * Rebuilds the registry from empty: clearing comes first because adds never replace a stored key,
 * so old records would otherwise survive.
 */
#include "models/MonitorModelProfileManager.h"

#include "models/ModelDefinitions.h"

namespace app::models {

void MonitorModelProfileManager::InitializeMonitorProfileInformation()
{
    m_objProfileManager.initProfileManager();
    AddmonitorSpecification();
    AddGamutInformation();
}

void MonitorModelProfileManager::AddmonitorSpecification()
{
    addCatalogueModels(m_objProfileManager);
}

}  // namespace app::models
