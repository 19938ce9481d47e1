#pragma once

#include <array>

// The engine's 256-point tone curves and the tables that hold the current targets.
namespace tintor {

inline constexpr int kToneCurvePoints = 256;
inline constexpr int kLastToneCurvePoint = kToneCurvePoints - 1;
using ToneCurve = std::array<double, kToneCurvePoints>;

// Number of points of every engine tone curve.
extern const double GAMMA_TABLE_NUM;

// JND index of each point of the current DICOM target curve.
extern ToneCurve DICOM_New_Index;
// Normalised DICOM target curve: 0 at the first point, 1 − L0/L255 at the last.
extern ToneCurve DICOM_Out_Gamma;
// Normalised sRGB or BT.1886 target curve.
extern ToneCurve Advanced_Out_Gamma;
// Normalised HDR (PQ or HLG) target curve.
extern ToneCurve HDR_Out_Gamma;

// Result of a curve or table builder whose input cannot give a curve.
inline constexpr int kToneCurveFailed = -14;

}  // namespace tintor
