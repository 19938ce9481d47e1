/*
 * Copies a constant table of standard gamuts into the registry, one record per row. It is the last
 * step of InitializeMonitorProfileInformation, which empties the registry beforehand; run again
 * without that, it would leave the stored gamuts unchanged.
 */
#include "models/MonitorModelProfileManager.h"

#include <array>

namespace app::models {
namespace {

// A CIE xy pair; the third coordinate follows as 1 - x - y, so the white 0.3127, 0.329 implies
// 0.3583.
struct Chromaticity {
    double x;
    double y;
};

// Codes with equal primaries are still separate gamuts: REC709 and BT709 differ in target
// luminance (0 and 80), REC2020 and BT2020 in gamma (2.2 and 2.4). Merging such rows would lose
// that difference. The colour temperature is stored, not derived from the white point: DCI P3 has
// its own white yet carries 6500 too.
struct StandardGamutRow {
    T_E_GAMUT_TYPE code;
    Chromaticity red;
    Chromaticity green;
    Chromaticity blue;
    Chromaticity white;
    std::int32_t targetLuminance;
    float gamma;
    std::int32_t colorTemperatureKelvin;
};

// In store order. Native and Manual carry no primaries; every gamut carries 6500 K.
constexpr std::array<StandardGamutRow, 13> kStandardGamuts{{
    {GAMUT_NATIVE, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 2.2f, 6500},
    {GAMUT_SRGB, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.329}, 0, 2.2f, 6500},
    {GAMUT_NTSC, {0.635, 0.349}, {0.314, 0.632}, {0.153, 0.064}, {0.3127, 0.329}, 0, 2.2f, 6500},
    {GAMUT_ADOBE_RGB, {0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}, {0.3127, 0.329}, 0, 2.2f, 6500},
    {GAMUT_SMPTE_C, {0.6389, 0.3402}, {0.331, 0.5921}, {0.1629, 0.079}, {0.312713, 0.329016}, 0, 2.2f, 6500},
    {GAMUT_EBU, {0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}, {0.3127, 0.329}, 0, 2.3f, 6500},
    {GAMUT_REC709, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.329}, 0, 2.4f, 6500},
    {GAMUT_REC2020, {0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, {0.3127, 0.329}, 100, 2.2f, 6500},
    {GAMUT_DCI_P3, {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, {0.314, 0.351}, 0, 2.6f, 6500},
    {GAMUT_MANUAL, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 2.2f, 6500},
    {GAMUT_BT2020, {0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}, {0.3127, 0.329}, 100, 2.4f, 6500},
    {GAMUT_BT709, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}, {0.3127, 0.329}, 80, 2.4f, 6500},
    {GAMUT_P3_D65, {0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}, {0.3127, 0.329}, 80, 2.6f, 6500},
}};

}  // namespace

void MonitorModelProfileManager::AddGamutInformation()
{
    for (const StandardGamutRow& row : kStandardGamuts) {
        T_S_GAMUT_INFORMATION gamut;
        gamut.dRedX = row.red.x;
        gamut.dRedY = row.red.y;
        gamut.dGreenX = row.green.x;
        gamut.dGreenY = row.green.y;
        gamut.dBlueX = row.blue.x;
        gamut.dBlueY = row.blue.y;
        gamut.dWhiteX = row.white.x;
        gamut.dWhiteY = row.white.y;
        gamut.iTargetLuminance = row.targetLuminance;
        gamut.fGamma = row.gamma;
        gamut.iColorTemperature = row.colorTemperatureKelvin;
        // The dictionary sorts by code, so the row order does not survive storage. It would matter
        // only if two rows shared a code, in which case the first would be kept.
        m_objProfileManager.AddGamut(row.code, gamut);
    }
}

}  // namespace app::models
