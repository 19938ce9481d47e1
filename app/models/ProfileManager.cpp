/*
 * Holds model records and gamuts in two independent ordered maps that are emptied together, filled
 * by the add methods and read through lookups that report a miss by their return value.
 */
#include "models/ProfileManager.h"

#include <utility>

namespace app::models {

void ProfileManager::initProfileManager()
{
    m_eGamutDictionary.clear();
    m_gMonitorModelInformation.clear();
}

void ProfileManager::AddMonitorProfileInfo(std::string modelKey, T_S_MONITOR_MODEL_INFORMATION modelInformation)
{
    // try_emplace leaves the stored record alone when the key exists, so a second add under one
    // key is dropped silently; assigning here would make the last one win instead.
    m_gMonitorModelInformation.try_emplace(std::move(modelKey), std::move(modelInformation));
}

bool ProfileManager::GetMonitorProfileInformation(const std::string& modelKey,
                                                  T_S_MONITOR_MODEL_INFORMATION& modelInformation) const
{
    const auto found = m_gMonitorModelInformation.find(modelKey);
    if (found == m_gMonitorModelInformation.end()) {
        return false;
    }
    modelInformation = found->second;
    return true;
}

void ProfileManager::AddGamut(T_E_GAMUT_TYPE gamutCode, T_S_GAMUT_INFORMATION gamutInformation)
{
    m_eGamutDictionary.try_emplace(gamutCode, gamutInformation);
}

bool ProfileManager::GetGamutInformation(T_E_GAMUT_TYPE gamutCode, T_S_GAMUT_INFORMATION& gamutInformation) const
{
    const auto found = m_eGamutDictionary.find(gamutCode);
    if (found == m_eGamutDictionary.end()) {
        return false;
    }
    gamutInformation = found->second;
    return true;
}

std::vector<std::string> ProfileManager::modelKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_gMonitorModelInformation.size());
    // Map iteration already runs in ascending key order, so the list needs no sort of its own.
    for (const auto& entry : m_gMonitorModelInformation) {
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace app::models
