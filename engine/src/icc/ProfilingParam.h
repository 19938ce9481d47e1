#pragma once

#include <cstdint>

// The profile builder's request, filled by the calibration run's profiling step.
namespace tintor {

struct _SProfilingParam {
    std::int32_t nProfileType = 1;      // 1 matrix-based, 0 table-based
    float fICCVersion = 2.0F;           // 4.0 or 2.0: the header's major version
    float fBrightness = 0.0F;           // result white luminance, cd/m²
    float fColorTemperature = 0.0F;     // target colour temperature, K
    float fGamma = 0.0F;                // target gamma for DICOM/sRGB/BT.1886, else the result gamma
    float fWhitePointX = 0.0F;          // not read by the builder
    float fWhitePointY = 0.0F;
    float fWhitePointZ = 0.0F;
    std::uint16_t usYear = 0;           // local date of the run
    std::uint16_t usMonth = 0;          // 1-12
    std::uint16_t usDay = 0;
    bool bNoGamutMapping = false;       // colorants adapted from the measured white
    std::int32_t eHDROption = 0;
    float fSystemGamma = 0.0F;          // not read by the builder
};

}  // namespace tintor
