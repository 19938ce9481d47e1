#include "color/TargetColorSpace.h"

#include "color/ColorTemperature.h"

namespace tintor {

namespace {

struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY;
};

constexpr Primaries kBt709{0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
constexpr Primaries kAdobeRgb{0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
constexpr Primaries kDciP3{0.68, 0.32, 0.265, 0.69, 0.15, 0.06};
constexpr Primaries kBt2020{0.708, 0.292, 0.170, 0.797, 0.131, 0.046};

void setWhite(_sMCColorXYZ& white, double x, double y, double z, double luminance) {
    white.x = x;
    white.y = y;
    white.X = luminance * x / y;
    white.Y = luminance;
    white.Z = luminance * z / y;
}

}  // namespace

void assignTargetPrimaries(stColorSpace& colorSpace, _SMCClrInform& information) {
    const auto write = [&colorSpace](const Primaries& p) {
        colorSpace.dRedX = p.redX;
        colorSpace.dRedY = p.redY;
        colorSpace.dGreenX = p.greenX;
        colorSpace.dGreenY = p.greenY;
        colorSpace.dBlueX = p.blueX;
        colorSpace.dBlueY = p.blueY;
    };
    switch (colorSpace.iColorSpace) {
        case 2: write(kAdobeRgb); break;
        case 3:
        case 4: break;
        case 5:
        case 11: write(kDciP3); break;
        case 8:
        case 10: write(kBt2020); break;
        default: write(kBt709); break;
    }
    information.stRed.x = colorSpace.dRedX;
    information.stRed.y = colorSpace.dRedY;
    information.stGreen.x = colorSpace.dGreenX;
    information.stGreen.y = colorSpace.dGreenY;
    information.stBlue.x = colorSpace.dBlueX;
    information.stBlue.y = colorSpace.dBlueY;
}

std::int32_t assignTargetWhite(_SMCClrInform& information, double colorTemperature, double whiteLuminance) {
    if (colorTemperature == 6500.0) {
        setWhite(information.stWhite, 0.3127, 0.329, 0.3583, whiteLuminance);
        return 0;
    }
    if (colorTemperature == 5000.0) {
        setWhite(information.stWhite, 0.3457, 0.3585, 0.2958, whiteLuminance);
        return 0;
    }
    double x = 0.0;
    double y = 0.0;
    const std::int32_t result = Kest_VEDU_CCT2xy(&x, &y, colorTemperature);
    if (result != 0) {
        return result;
    }
    setWhite(information.stWhite, x, y, 1.0 - x - y, whiteLuminance);
    return 0;
}

}  // namespace tintor
