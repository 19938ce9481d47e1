#pragma once

#include <array>
#include <cstdint>

// The engine's colour records, passed by value between the conversions.
namespace tintor {

// One RGB code triple.
struct _SMCColorRGB {
    std::int32_t iRed = 0;
    std::int32_t iGreen = 0;
    std::int32_t iBlue = 0;
};

// Tristimulus values (Y in cd/m² for measured and target colours) and chromaticity.
struct _sMCColorXYZ {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// Scalar targets of a colour information.
struct _SMCDataSet {
    double dBrightness = 0.0;        // white luminance, cd/m²
    double dColorTemperature = 0.0;  // K
    double dGamma = 0.0;             // exponent or gamma code value
};

// Target colour information: the white enters through X, Y, Z, the primaries through x, y.
struct _SMCClrInform {
    _SMCDataSet stDataSet;
    _sMCColorXYZ stWhite;
    _sMCColorXYZ stRed;
    _sMCColorXYZ stGreen;
    _sMCColorXYZ stBlue;
};

// A target colour space: its id and, for the ids that carry them, its primaries.
struct stColorSpace {
    std::int32_t iColorSpace = 0;
    double dRedX = 0.0;
    double dRedY = 0.0;
    double dGreenX = 0.0;
    double dGreenY = 0.0;
    double dBlueX = 0.0;
    double dBlueY = 0.0;
};

// Three components in the order each conversion names (L*, a*, b*; R, G, B; ...).
struct ColorTriple {
    double dFirst = 0.0;
    double dSecond = 0.0;
    double dThird = 0.0;
};

// One drawn patch and its reading.
struct S_COLOR_SAMPLE {
    _SMCColorRGB stRGB;
    _sMCColorXYZ stXYZ;
};

// A row-major 3×3 matrix.
using Matrix3x3 = std::array<double, 9>;

// One entry of a measured native channel curve: (code/255, normalised response).
struct NativeGammaPoint {
    double dCode = 0.0;
    double dResponse = 0.0;
};
using NativeGammaLut = std::array<NativeGammaPoint, 256>;

}  // namespace tintor
