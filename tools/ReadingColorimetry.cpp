/*
 * Computes chromaticity, colour temperature, white distance and gamma from instrument readings. A
 * reading is first reduced to x, y; the u'v' conversion then feeds both the temperature search and
 * the distance to the target. Values that cannot be computed come back as nothing, but the
 * functions taking a chromaticity expect a usable one, with y not zero where they divide by it.
 */
#include "ReadingColorimetry.h"

#include <cmath>

#include <lcms2.h>

namespace driver {
namespace {

// Robertson (1968): isotherms at reciprocal megakelvin `mired`, crossing the
// Planckian locus at (u, v) of the CIE 1960 UCS with slope `t`.
struct Isotherm {
    double mired;
    double u;
    double v;
    double t;
};

// Must stay in order of rising mired, from infinite temperature down to 1667 K, because the search
// below interpolates between neighbours.
constexpr Isotherm kIsotherms[] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24792, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

// Signed distance of (u, v) from an isotherm, in the direction of rising temperature.
double distanceFrom(const Isotherm& line, double u, double v) {
    // Positive on the side of higher mired, that is lower temperature: D65 (u 0.1978, v 0.3122)
    // lies about +0.05 from the 0 mired line.
    return ((v - line.v) - line.t * (u - line.u)) / std::sqrt(1.0 + line.t * line.t);
}

// Y is set to 1 whatever was measured, so two colours compared through here differ in chromaticity
// alone.
cmsCIELab labOf(lab::Chromaticity c, const cmsCIEXYZ& referenceWhite) {
    const cmsCIEXYZ xyz{c.x / c.y, 1.0, (1.0 - c.x - c.y) / c.y};
    cmsCIELab lab;
    cmsXYZ2Lab(&referenceWhite, &lab, &xyz);
    return lab;
}

}  // namespace

std::optional<lab::Chromaticity> chromaticityOf(const lab::Xyz& reading) {
    const double sum = reading.X + reading.Y + reading.Z;
    // Written as a negation so that a NaN sum is refused along with zero and negative ones.
    if (!(sum > 0.0)) return std::nullopt;
    return lab::Chromaticity{reading.X / sum, reading.Y / sum};
}

UvPrime uvPrimeOf(lab::Chromaticity c) {
    const double denominator = -2.0 * c.x + 12.0 * c.y + 3.0;
    return {4.0 * c.x / denominator, 9.0 * c.y / denominator};
}

std::optional<double> correlatedColourTemperature(lab::Chromaticity c) {
    const UvPrime uvPrime = uvPrimeOf(c);
    const double u = uvPrime.u;
    const double v = uvPrime.v * 2.0 / 3.0;  // CIE 1960 v
    double previous = distanceFrom(kIsotherms[0], u, v);
    for (std::size_t i = 1; i < std::size(kIsotherms); ++i) {
        const double current = distanceFrom(kIsotherms[i], u, v);
        // A change of sign means the point lies between two neighbouring isotherms. For D65 the
        // distances are about 0.0014 at 150 mired and -0.0080 at 175, so the share is 0.15, giving
        // 153.8 mired or about 6500 K.
        if ((previous < 0.0) != (current < 0.0)) {
            // Between isotherms i - 1 and i: interpolate the reciprocal temperature.
            const double share = previous / (previous - current);
            const double mired = kIsotherms[i - 1].mired + share * (kIsotherms[i].mired - kIsotherms[i - 1].mired);
            // A point exactly on the first isotherm can give 0 mired, an infinite temperature,
            // which must not reach the division.
            if (!(mired > 0.0)) return std::nullopt;
            return 1.0e6 / mired;
        }
        previous = current;
    }
    return std::nullopt;
}

WhiteDistance distanceToTarget(lab::Chromaticity white, lab::Chromaticity target) {
    const UvPrime a = uvPrimeOf(white);
    const UvPrime b = uvPrimeOf(target);
    const cmsCIEXYZ reference{target.x / target.y, 1.0, (1.0 - target.x - target.y) / target.y};
    const cmsCIELab whiteLab = labOf(white, reference);
    const cmsCIELab targetLab = labOf(target, reference);
    return {std::hypot(a.u - b.u, a.v - b.v), cmsCIE2000DeltaE(&whiteLab, &targetLab, 1.0, 1.0, 1.0)};
}

int greyRampCode(int step) {
    // Steps are 12.75 codes apart and halves round away from zero: step 1 gives 13, step 10
    // (127.5) gives 128.
    return static_cast<int>(std::lround(255.0 * step / (kGreyRampSteps - 1)));
}

// Fits log(relative) = gamma * log(code) through the origin, since white is 1 on both axes by
// construction. With a relative luminance of 0.2195 at code 128, the logs are -1.516 and -0.689, a
// ratio of 2.2.
std::optional<double> fittedGamma(const GreyRamp& luminance) {
    const double black = luminance.front();
    const double span = luminance.back() - black;
    if (!(span > 0.0)) return std::nullopt;
    double sxx = 0.0;
    double sxy = 0.0;
    // Both ends are left out: code 0 has no logarithm, and white would add only zeros.
    for (int k = 1; k + 1 < kGreyRampSteps; ++k) {
        const double relative = (luminance[k] - black) / span;
        // Also skips negative and NaN values, which would spoil the logarithm.
        if (!(relative >= 0.01)) continue;
        const double code = std::log(greyRampCode(k) / 255.0);
        sxx += code * code;
        sxy += code * std::log(relative);
    }
    if (!(sxx > 0.0)) return std::nullopt;
    return sxy / sxx;
}

}  // namespace driver
