#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "models/GamutInformation.h"
#include "models/MonitorModelInformation.h"

namespace app::models {

// The registry: model records by model key (compared byte by byte) and standard
// gamuts by code. Each key keeps the first record added under it; lookups copy out.
class ProfileManager {
public:
    ProfileManager() = default;

    // Empties both maps.
    void initProfileManager();

    void AddMonitorProfileInfo(std::string modelKey, T_S_MONITOR_MODEL_INFORMATION modelInformation);
    // YES and `modelInformation` assigned when the key is stored; NO and the record untouched otherwise.
    bool GetMonitorProfileInformation(const std::string& modelKey,
                                      T_S_MONITOR_MODEL_INFORMATION& modelInformation) const;

    void AddGamut(T_E_GAMUT_TYPE gamutCode, T_S_GAMUT_INFORMATION gamutInformation);
    // YES and `gamutInformation` filled when the code is stored; NO and the record untouched otherwise.
    bool GetGamutInformation(T_E_GAMUT_TYPE gamutCode, T_S_GAMUT_INFORMATION& gamutInformation) const;

    std::size_t modelCount() const { return m_gMonitorModelInformation.size(); }
    std::size_t gamutCount() const { return m_eGamutDictionary.size(); }
    // The stored model keys in byte order.
    std::vector<std::string> modelKeys() const;

private:
    std::map<T_E_GAMUT_TYPE, T_S_GAMUT_INFORMATION> m_eGamutDictionary;
    std::map<std::string, T_S_MONITOR_MODEL_INFORMATION> m_gMonitorModelInformation;
};

}  // namespace app::models
