#pragma once

#include <cstdint>

#include <QString>

// The texts of a calibration target and of the figures measured against it, as
// the run screen's target panel, the result screens and the summaries show them.
// Calibration modes: 1 DICOM, 2 1D LUT, 3 3D LUT, 4 HDR. Gamma codes: 3.0 DICOM,
// 3.3 sRGB, 3.4 BT.1886. Localised texts come from the program's translations.
namespace app::screens::targettext {

inline constexpr std::int32_t kDICOMMode = 1;
inline constexpr std::int32_t kHDRMode = 4;
inline constexpr std::int32_t kMaximumBrightness = 1000;  // the monitor's maximum ("Max")
inline constexpr float kDICOMGammaCode = 3.0F;

// printf's formatting, so that numbers round exactly as the C library rounds them.
QString printfText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// "%d cd/m²", or the localised "Max" and " cd/m²": never in DICOM; in HDR when
// the show-target-brightness preference is off or the target is 1000; otherwise
// when the target is 1000.
QString targetBrightnessText(std::int32_t mode, std::int32_t brightness, bool showTargetBrightnessHDR);
bool isMaxBrightnessShown(std::int32_t mode, std::int32_t brightness, bool showTargetBrightnessHDR);

// "%d °K", or the localised "T_GAMUT_TEXT_MANUAL" for a manual white point.
QString colorTempText(std::int32_t kelvin, bool manualWhitePoint = false);

// "%.2f %%".
QString percentText(float percent);

// "BT.1886" for the code 3.4 and "sRGB" for 3.3 (read by the one-decimal text);
// empty for any other gamma.
QString gammaCodeName(float gamma);

// The HDR transfer of an HDR option: 1 and 3 PQ, 2 and 4 HLG.
enum class HdrTransfer { None, PQ, HLG };
HdrTransfer hdrTransferOf(std::int32_t hdrOption);

// The target gamma of the run screen's panel: HDR "T_PQ"/"T_HLG" localised or
// "%.2f"; DICOM "DICOM"; otherwise the code name or "%.2f".
QString targetGammaText(std::int32_t mode, float gamma, std::int32_t hdrOption);

// "T_GAMMA_EOTF" in HDR, "T_GAMMA" otherwise.
QString gammaCaptionKey(std::int32_t mode);

// "(%.4f, %.4f)", or the localised "T_GAMUT_TEXT_NATIVE" when both are 0.
QString primaryText(double x, double y);

// "OK", or "NG" when the gamma needs re-adjustment.
QString judgementText(bool reAdjustmentNeeded);

}  // namespace app::screens::targettext
