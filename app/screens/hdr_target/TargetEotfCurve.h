#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The HDR target curves the HDR set-up tab previews: PQ (SMPTE ST 2084) held at
// the panel peak above a clip point (mode 1), PQ rolled off from a knee to the
// clip point (mode 3), and HLG (ITU-R BT.2100) with its system gamma and black
// lift (modes 2 and 4). Pure arithmetic: no state between calls, any thread.
namespace app::hdrtarget {

inline constexpr int kCurveTableRows = 1024;
inline constexpr int kTargetCurvePoints = 256;
// The system gamma that asks for the gamma of the peak luminance.
inline constexpr double kAutomaticSystemGamma = 100.0;

using TargetCurve = std::array<double, kTargetCurvePoints>;

enum TargetCurveMode : std::int32_t {
    kCurveNone = 0,
    kCurvePqClip = 1,
    kCurveHlg = 2,
    kCurvePqKnee = 3,
    kCurveHlgAlternate = 4,
};

struct PqCurveSample {
    double codeValue = 0.0;            // 0..1
    double normalisedLuminance = 0.0;  // 1 = 10000 cd/m²
    double luminance = 0.0;            // cd/m²
};

struct HlgCurveSample {
    double signal[3] = {};     // R, G, B, each 0..1
    double displayed[3] = {};  // R, G, B, cd/m²
};

struct RollOffPoint {
    int index = 0;
    double t = 0.0;
    double x = 0.0;  // content luminance on the Bezier
    double y = 0.0;  // displayed luminance on the Bezier
    double powerX = 0.0;
    double powerY = 0.0;
    double powerOfRow = 0.0;
    double powerOutput = 0.0;
    double luminance = 0.0;
    int lower = 0;
    int upper = 0;
    int lowerAgain = 0;
    int upperAgain = 0;
    double lowerX = 0.0;
    double upperX = 0.0;
    double lowerY = 0.0;
    double upperY = 0.0;
    double deltaX = 0.0;
    double deltaY = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
};

using PqCurveTable = std::array<PqCurveSample, kCurveTableRows>;
using HlgCurveTable = std::array<HlgCurveSample, kCurveTableRows>;

// Fills `out` with the luminances (cd/m²) of table rows 0, 4, …, 1016 and 1023.
// 0 on success; -1, `out` untouched, for a mode other than 1 to 4 or (modes 1
// and 3) a clip point that falls on no table row above row 0. A system gamma of
// exactly 100.0 means the gamma of the peak. `count` is always 256.
std::int32_t computeTargetEotfCurve(TargetCurve& out, std::int32_t count, std::int32_t mode, double peak,
                                    double black, double clip, float kneePercentage, double systemGamma);

// ST 2084 EOTF: code value 0..1 to normalised luminance.
double pqEotf(double codeValue);
// ST 2084 inverse EOTF: normalised luminance to code value, limited to 0..1.
double pqInverseEotf(double normalisedLuminance);
std::int32_t buildPqLuminanceTable(PqCurveTable& table);
// The last row at or below `luminance` on a rising table; 0 below row 0.
int findLuminanceIndex(const PqCurveTable& table, double luminance);
std::int32_t applyPqClip(PqCurveTable& table, double peak, double black, double clip);
std::int32_t buildPqClipCurve(PqCurveTable& table, double peak, double black, double clip);
double quadraticBezier(double p0, double p1, double p2, double t);
// The roll-off segment whose power-domain X values bracket `value`.
int findRollOffSegment(const std::vector<RollOffPoint>& points, int count, double value);
std::int32_t applyKneeRollOff(PqCurveTable& table, double peak, double black, double clip, float kneePercentage);
std::int32_t buildPqKneeCurve(PqCurveTable& table, double peak, double black, double clip, float kneePercentage);

// Automatic HLG system gamma: 1.2 + 0.42·log10(Lw/1000) for 400 < Lw < 2000,
// else 1.2·1.111^log2(Lw/1000).
double hlgSystemGammaForPeak(double peak);
// BT.2100 HLG inverse OETF of a signal with black lift β.
double hlgInverseOetf(double signal, double beta, double a, double b, double c);
// BT.2100 HLG EOTF of one pixel: signal triple to displayed triple (cd/m²).
void hlgEotfPixel(const double signal[3], double gamma, double peak, double black, double displayed[3]);
std::int32_t buildHlgCurve(HlgCurveTable& table, double peak, double black, double gamma);

// The tab's handle on the curve unit; it holds nothing.
class CKneePointPlotter {
public:
    CKneePointPlotter() = default;
    ~CKneePointPlotter() = default;
};

}  // namespace app::hdrtarget
