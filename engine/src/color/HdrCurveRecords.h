#pragma once

#include <array>
#include <cstdint>

// Records of the HDR target curves and tone-mapping tables.
namespace tintor {

inline constexpr int kHdrCurveCodes = 1024;
inline constexpr std::int32_t kHdrCurveTopCode = kHdrCurveCodes - 1;
inline constexpr int kToneMappingPoints = 12;

// One 10-bit code of a PQ curve.
struct PQCurveEntry {
    double dCode = 0.0;        // c/1023
    double dNormalized = 0.0;  // 0..1 of the curve's top (of 10000 cd/m² for the standard curve)
    double dLuminance = 0.0;   // cd/m²
};
using PQCurveTable = std::array<PQCurveEntry, kHdrCurveCodes>;

// One 10-bit code of an HLG curve.
struct HLGCurveEntry {
    double dSignal[3] = {};      // R', G', B'
    double dSpare1 = 0.0;
    double dLight[3] = {};       // display light R, G, B, cd/m²
    double dNormalized[3] = {};  // display light over that of code 1023
    double dSpare2 = 0.0;
};
using HLGCurveTable = std::array<HLGCurveEntry, kHdrCurveCodes>;

// One point of a tone-mapping table.
struct sToneMappingPoint {
    std::int32_t nNit = 0;   // whole cd/m², as sent to the monitor
    std::int32_t nCode = 0;  // 10-bit PQ code 0..1023
    double dNit = 0.0;       // unrounded cd/m²
};
using ToneMappingTable = std::array<sToneMappingPoint, kToneMappingPoints>;

// One HDR target.
struct sHDRData {
    PQCurveTable stPQCurve{};
    HLGCurveTable stHLGCurve{};
    float fMinLuminance = 0.0F;
    float fPeakLuminance = 0.0F;
    float fWhiteX = 0.0F;
    float fWhiteY = 0.0F;
    float fRedX = 0.0F;
    float fRedY = 0.0F;
    float fGreenX = 0.0F;
    float fGreenY = 0.0F;
    float fBlueX = 0.0F;
    float fBlueY = 0.0F;
    std::int32_t nHDRMode = 0;  // 1 PQ, 2 HLG, 3 PQ HDR-signal records only
    float fMaxCLL = 0.0F;       // the clipping point, cd/m²
    ToneMappingTable stSourceTable{};
    ToneMappingTable stTargetTable{};
    float fSystemGamma = 0.0F;
};

// Source luminances (cd/m²) of the default tone-mapping points.
inline constexpr std::array<std::int32_t, kToneMappingPoints> kStandardNitList = {
    0, 2, 10, 33, 55, 100, 200, 300, 1000, 2000, 4000, 10000};

}  // namespace tintor
