/*
 * Fills a target colour record in two separate steps: primaries picked by colour-space id, and a
 * white computed from temperature and luminance. The primaries go into the colour space's own six
 * values first and are copied from there into the record, so both always agree. The test for
 * measured primaries also guards the default branch of the switch, which keeps the two in step.
 */
#include "color/TargetColorSpace.h"

#include "color/ColorTemperature.h"

namespace tintor {

namespace {

struct Primaries {
    double redX, redY, greenX, greenY, blueX, blueY;
};

constexpr Primaries kBt709Primaries{0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
constexpr Primaries kAdobeRgbPrimaries{0.64, 0.33, 0.21, 0.71, 0.15, 0.06};
constexpr Primaries kDciP3Primaries{0.68, 0.32, 0.265, 0.69, 0.15, 0.06};
constexpr Primaries kBt2020Primaries{0.708, 0.292, 0.170, 0.797, 0.131, 0.046};
constexpr Primaries kNtscPrimaries{0.635, 0.349, 0.314, 0.632, 0.153, 0.064};

bool hasNoOwnPrimaries(const stColorSpace& colorSpace) {
    return colorSpace.dRedX == 0.0 && colorSpace.dRedY == 0.0 && colorSpace.dGreenX == 0.0 &&
           colorSpace.dGreenY == 0.0 && colorSpace.dBlueX == 0.0 && colorSpace.dBlueY == 0.0;
}

// Scales chromaticity to XYZ with Y equal to the luminance, so y must not be 0. For 0.3127, 0.329,
// 0.3583 at 100 cd/m², X is about 95.05 and Z about 108.91.
void setWhite(_sMCColorXYZ& white, double x, double y, double z, double luminance) {
    white.x = x;
    white.y = y;
    white.X = luminance * x / y;
    white.Y = luminance;
    white.Z = luminance * z / y;
}

}  // namespace

bool primariesAreMeasured(const stColorSpace& colorSpace, ColorSpaceTable table) {
    const std::int32_t id = colorSpace.iColorSpace;
    if (id == 4 || (id == 3 && hasNoOwnPrimaries(colorSpace))) {
        return true;
    }
    return table == ColorSpaceTable::WhitePoint && (id < 1 || id > 11);
}

void assignTargetPrimaries(stColorSpace& colorSpace, _SMCClrInform& information, ColorSpaceTable table) {
    const auto write = [&colorSpace](const Primaries& p) {
        colorSpace.dRedX = p.redX;
        colorSpace.dRedY = p.redY;
        colorSpace.dGreenX = p.greenX;
        colorSpace.dGreenY = p.greenY;
        colorSpace.dBlueX = p.blueX;
        colorSpace.dBlueY = p.blueY;
    };
    const bool whitePointTable = table == ColorSpaceTable::WhitePoint;
    switch (colorSpace.iColorSpace) {
        case 2: write(kAdobeRgbPrimaries); break;
        // Nothing is written here, so an id 3 without values of its own passes six zeros on to the
        // record below.
        case 3:
        case 4: break;
        case 5:
        case 11: write(kDciP3Primaries); break;
        case 6: write(whitePointTable ? kNtscPrimaries : kBt709Primaries); break;
        case 8:
        case 10: write(kBt2020Primaries); break;
        // Ids 1, 7 and 9 get BT.709 under both tables; 0 and 12, for example, get it only under
        // Builders.
        default:
            if (!primariesAreMeasured(colorSpace, table)) write(kBt709Primaries);
            break;
    }
    information.stRed.x = colorSpace.dRedX;
    information.stRed.y = colorSpace.dRedY;
    information.stGreen.x = colorSpace.dGreenX;
    information.stGreen.y = colorSpace.dGreenY;
    information.stBlue.x = colorSpace.dBlueX;
    information.stBlue.y = colorSpace.dBlueY;
}

std::int32_t assignTargetWhite(_SMCClrInform& information, double colorTemperature, double whiteLuminance) {
    // The comparison is exact: 6500.5 K already goes through the locus calculation below.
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
    // The result lands in locals, so a failure returns before the record is touched.
    const std::int32_t result = Kest_VEDU_CCT2xy(&x, &y, colorTemperature);
    if (result != 0) {
        return result;
    }
    setWhite(information.stWhite, x, y, 1.0 - x - y, whiteLuminance);
    return 0;
}

}  // namespace tintor
