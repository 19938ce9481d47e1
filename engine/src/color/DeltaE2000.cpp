// CIEDE2000 colour difference (CIE 142-2001), kL = kC = kH = 1.
#include <cmath>
#include <numbers>

#include "color/ColorDifferences.h"

namespace tintor {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPow25To7 = 6103515625.0;  // 25^7

// Takes degrees and returns radians, the unit of the angles in the trigonometric terms below.
double degrees(double value) {
    return value * kPi / 180.0;
}

double pow7(double value) {
    const double squared = value * value;
    return squared * squared * squared * value;
}

// Hue angle in 0..2π; 0 for a neutral colour.
double hueAngle(double b, double aPrime) {
    // Settled before atan2 because a negative zero in aPrime would otherwise turn a neutral
    // colour's hue into π.
    if (b == 0.0 && aPrime == 0.0) return 0.0;
    const double angle = std::atan2(b, aPrime);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

}  // namespace

double CalculateDeltaE2000(const ColorTriple& first, const ColorTriple& second) {
    const double l1 = first.dFirst, a1 = first.dSecond, b1 = first.dThird;
    const double l2 = second.dFirst, a2 = second.dSecond, b2 = second.dThird;

    const double meanChroma = 0.5 * (std::sqrt(a1 * a1 + b1 * b1) + std::sqrt(a2 * a2 + b2 * b2));
    const double chroma7 = pow7(meanChroma);
    // g stretches a* for weakly coloured pairs and fades out as chroma grows: about 0.5 near grey,
    // 0.146 at a mean chroma of 25, close to 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(chroma7 / (chroma7 + kPow25To7)));
    const double a1Prime = (1.0 + g) * a1;
    const double a2Prime = (1.0 + g) * a2;
    const double c1Prime = std::sqrt(a1Prime * a1Prime + b1 * b1);
    const double c2Prime = std::sqrt(a2Prime * a2Prime + b2 * b2);
    const double h1Prime = hueAngle(b1, a1Prime);
    const double h2Prime = hueAngle(b2, a2Prime);

    const double deltaLPrime = l2 - l1;
    const double deltaCPrime = c2Prime - c1Prime;
    const double chromaProduct = c1Prime * c2Prime;
    double deltaHuePrime = 0.0;
    // A neutral colour has no hue, so the hue difference stays 0 when either chroma is 0.
    if (chromaProduct != 0.0) {
        deltaHuePrime = h2Prime - h1Prime;
        // Takes the short way round the circle: hues of 350° and 10° differ by −340°, which
        // becomes 20°.
        if (deltaHuePrime > kPi) {
            deltaHuePrime -= kTwoPi;
        } else if (deltaHuePrime < -kPi) {
            deltaHuePrime += kTwoPi;
        }
    }
    const double deltaBigHPrime = 2.0 * std::sqrt(chromaProduct) * std::sin(0.5 * deltaHuePrime);

    const double meanLPrime = 0.5 * (l1 + l2);
    const double meanCPrime = 0.5 * (c1Prime + c2Prime);
    double meanHPrime = h1Prime + h2Prime;
    // With a neutral colour the sum is left unhalved: its own hue is 0, so the sum is already the
    // other colour's hue.
    if (chromaProduct != 0.0) {
        if (std::fabs(h1Prime - h2Prime) <= kPi) {
            meanHPrime *= 0.5;
        } else if (meanHPrime < kTwoPi) {
            meanHPrime = 0.5 * (meanHPrime + kTwoPi);
        } else {
            meanHPrime = 0.5 * (meanHPrime - kTwoPi);
        }
    }

    const double t = 1.0 - 0.17 * std::cos(meanHPrime - degrees(30.0)) + 0.24 * std::cos(2.0 * meanHPrime) +
                     0.32 * std::cos(3.0 * meanHPrime + degrees(6.0)) -
                     0.20 * std::cos(4.0 * meanHPrime - degrees(63.0));
    // Worked in degrees, unlike the cosines above. The rotation peaks at a mean hue of 275°, where
    // deltaTheta is 30°, and dies away on both sides.
    const double hueOffset = (meanHPrime * 180.0 / kPi - 275.0) / 25.0;
    const double deltaTheta = degrees(30.0) * std::exp(-hueOffset * hueOffset);
    const double meanCPrime7 = pow7(meanCPrime);
    const double rotationChroma = 2.0 * std::sqrt(meanCPrime7 / (meanCPrime7 + kPow25To7));
    const double lightnessOffset = (meanLPrime - 50.0) * (meanLPrime - 50.0);
    const double sl = 1.0 + 0.015 * lightnessOffset / std::sqrt(20.0 + lightnessOffset);
    const double sc = 1.0 + 0.045 * meanCPrime;
    const double sh = 1.0 + 0.015 * meanCPrime * t;
    const double rt = -std::sin(2.0 * deltaTheta) * rotationChroma;

    const double lightnessTerm = deltaLPrime / sl;
    const double chromaTerm = deltaCPrime / sc;
    const double hueTerm = deltaBigHPrime / sh;
    // The cross term may be negative, but deltaTheta is at most 30° and rotationChroma at most 2,
    // so rt stays within ±1.74 and the sum under the root cannot fall below 0 beyond rounding.
    return std::sqrt(lightnessTerm * lightnessTerm + chromaTerm * chromaTerm + hueTerm * hueTerm +
                     rt * chromaTerm * hueTerm);
}

}  // namespace tintor
