#pragma once

#include <cstdint>

namespace app::models {

// One standard gamut. Fields 12 to 17 are carried for layout only: zero in every record.
struct T_S_GAMUT_INFORMATION {
    double dRedX = 0.0;
    double dRedY = 0.0;
    double dGreenX = 0.0;
    double dGreenY = 0.0;
    double dBlueX = 0.0;
    double dBlueY = 0.0;
    double dWhiteX = 0.0;
    double dWhiteY = 0.0;
    std::int32_t iTargetLuminance = 0;  // cd/m²; 0: none
    float fGamma = 0.0f;
    std::int32_t iColorTemperature = 0;  // kelvin
    bool bReservedFlag = false;
    float fReservedValue = 0.0f;
    std::int32_t iReservedValue1 = 0;
    std::int32_t iReservedValue2 = 0;
    std::int32_t iReservedValue3 = 0;
    std::int32_t iReservedValue4 = 0;

    // Sets every field to zero.
    void Reset() { *this = T_S_GAMUT_INFORMATION{}; }

    bool operator==(const T_S_GAMUT_INFORMATION&) const = default;
};

}  // namespace app::models
