#pragma once

#include "models/ProfileManager.h"

namespace app::models {

// The catalogue: built once by InitializeMonitorProfileInformation, read-only afterwards.
class MonitorModelProfileManager {
public:
    MonitorModelProfileManager() = default;

    // Starts from an empty registry, adds every model definition, then the standard gamuts.
    void InitializeMonitorProfileInformation();
    // Adds the record of every catalogued model, in sending order.
    void AddmonitorSpecification();
    // Adds the 13 standard gamuts.
    void AddGamutInformation();

    const ProfileManager& GetProfilemanager() const { return m_objProfileManager; }
    ProfileManager& GetProfilemanager() { return m_objProfileManager; }

private:
    ProfileManager m_objProfileManager;
};

}  // namespace app::models
