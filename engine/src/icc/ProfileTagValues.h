#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "color/ColorRecords.h"
#include "icc/IccProfileContent.h"
#include "icc/ProfilingParam.h"
#include "tintor/TintorExport.h"

// The values of a profile's matrix and curve tags, computed from the profile
// request and the readings of white, black and the three primaries.
namespace tintor {

struct ProfileReadings {
    _sMCColorXYZ white;  // absolute, cd/m²
    _sMCColorXYZ black;
    _sMCColorXYZ red;
    _sMCColorXYZ green;
    _sMCColorXYZ blue;
};

// The target white and its adaptation to D50.
struct ProfileColorimetry {
    std::array<float, 3> normalisedTargetWhite{};  // Wn = (X/Y, 1, Z/Y)
    std::array<float, 9> adaptation{};             // Bradford matrix A, row by row
    double targetWhiteLuminance = 0.0;             // cd/m²
};

// The profile's gamma code, trunc((gamma + 0.05) × 10): unlike the other
// consumers' +0.01 it rounds a measured gamma to the nearest tenth, so 2.15 to
// 2.24 give 22. A value outside the int32 range is clamped; NaN gives 0.
std::int32_t profileGammaCode(const _SProfilingParam& param);

// The power-law exponent of the curves: the gamma code / 10, 2.2 for HDR runs
// (HDR options 1 to 4). For the B2A input curves sRGB counts as 2.2 and BT.1886
// as 2.4. Nothing when the gamma gives no positive exponent.
std::optional<double> profileToneExponent(const _SProfilingParam& param, bool forPcsToDevice);

// The target white of the request with the measured primaries, and A. Nothing
// when the colour temperature has no daylight white, the primaries give no
// matrix (the white then has no luminance) or the white cannot be adapted.
std::optional<ProfileColorimetry> computeProfileColorimetry(const _SProfilingParam& param,
                                                            const ProfileReadings& readings);

// wtpt, rXYZ, gXYZ, bXYZ, chad and lumi into the content: the target white,
// the measured primaries relative to the white's luminance (with or without
// gamut mapping) and A, all adapted to D50 by A. False for values that are not
// finite and for colorants that form a singular matrix.
extern "C" TINTOR_EXPORT bool Kest_VEDU_GeneratePWB_e(const _SProfilingParam& param, const ProfileReadings& readings,
                                                      const ProfileColorimetry& colorimetry,
                                                      icc::IccProfileContent& content);

// The 256-entry curve of rTRC, gTRC and bTRC: the DICOM, sRGB or BT.1886
// target table, the HLG target curve in HDR_Out_Gamma for HLG on internal
// patterns (HDR option 4), otherwise the power law of profileToneExponent.
// Nothing when no curve applies (an HLG target table that is still empty).
std::optional<std::array<std::uint16_t, icc::kToneCurveEntries>> buildProfileToneCurve(
    const _SProfilingParam& param);

// "year-month-day-name-brightness-temperature", or the gamma code in place of a name.
std::string formatProfileDescription(const _SProfilingParam& param);

}  // namespace tintor
