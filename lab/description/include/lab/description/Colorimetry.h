#pragma once

// The lab's own small colour records and the few conversions its panel model
// needs. The lab computes with these, never with engine code.
namespace lab {

struct Xyz {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// A signal or drive triple, each channel normally in 0..1.
struct Rgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

struct Chromaticity {
    double x = 0.0;
    double y = 0.0;
};

// XYZ of a colour of chromaticity `c` and luminance `luminance` (y must be above 0).
// On the line x + y = 1, Z is 0 (never a rounding error below it).
inline Xyz xyzFromChromaticity(Chromaticity c, double luminance) {
    const double z = 1.0 - c.x - c.y;
    return {c.x / c.y * luminance, luminance, (z > 0.0 ? z : 0.0) / c.y * luminance};
}

inline Xyz operator+(Xyz a, Xyz b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Xyz operator*(double factor, Xyz a) { return {factor * a.X, factor * a.Y, factor * a.Z}; }

}  // namespace lab
