// Colour conversions, profile parsing and profile saving, passed to the engine.
#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "tintor/StatusCodes.h"

namespace lumivane::manager {

// A conversion that did not happen is never a success: without an engine the
// answer is 9, an engine failure is the engine's code; the outputs are then untouched.
int DIRIAppManager::GetWhitePointFromCCT(float colorTemperatureKelvin, double* x, double* y) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kNotInitialized;
    return engine->GetWhitePoint(colorTemperatureKelvin, x, y);
}

// The engine answers success with 0 K for a point that has no colour
// temperature (y = 0.1858, where McCamy's formula divides by zero, or a value
// that is no number): that is a failure here, the output untouched.
int DIRIAppManager::GetCCTFromWhitePoint(double* colorTemperatureKelvin, double x, double y) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kNotInitialized;
    double kelvin = 0.0;
    const int result = engine->GetCCT(&kelvin, x, y);
    if (result != eEngineSuccess) return result;
    if (kelvin == 0.0) return eEngineOperationFailed;
    if (colorTemperatureKelvin != nullptr) *colorTemperatureKelvin = kelvin;
    return kSuccess;
}

int DIRIAppManager::GetICCProfileInfo(char* profile, _SParsingResult* result, int size) {
    const auto engine = m_engWrapper.lease();
    if (engine == nullptr) return kNotInitialized;
    return engine->GetICCProfileData(profile, result, size);
}

// The profile information is not passed on.
int DIRIAppManager::SaveProfile(char16_t* folder, int folderLength, char16_t* fileName, int fileNameLength,
                                const ProfileInformation& /*information*/) {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->SaveProfile(fileName, fileNameLength, folder, folderLength);
}

}  // namespace lumivane::manager
