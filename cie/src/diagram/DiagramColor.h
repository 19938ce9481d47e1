#pragma once

namespace tristim::diagram {

// A colour system: primaries and white as CIE 1931 chromaticities.
struct S_COLORSYSTEM {
    const char* pszSystemName;
    double dRedX;
    double dRedY;
    double dGreenX;
    double dGreenY;
    double dBlueX;
    double dBlueY;
    double dWhiteX;
    double dWhiteY;
    double dGammaValue;  // not read: the handler's gamma is used
};

// The one colour system that colours the diagram for every colour-system value.
extern const S_COLORSYSTEM kDiagramColorSystem;

struct LinearRgb {
    double red;
    double green;
    double blue;
};

// Linear RGB of the chromaticity (x, y, z) in the colour system, scaled so that
// its white gives equal channels.
LinearRgb xyz_to_rgb(const S_COLORSYSTEM& system, double x, double y, double z);

// Adds just enough white to remove negative channels, normalises to the largest
// channel and applies gamma_correct_rgb.
LinearRgb RGBAndGammaCorrect(LinearRgb rgb, double gamma);

// Gamma 0 selects the Rec. 709 transfer, any other value c^(1/gamma).
double gamma_correct_rgb(double channel, double gamma);

// Clamps to [0, 1], divides by the largest channel and scales (c / d)^gamma to 0..255.
LinearRgb RGBCalculateInRange(LinearRgb rgb, double gamma);

}  // namespace tristim::diagram
