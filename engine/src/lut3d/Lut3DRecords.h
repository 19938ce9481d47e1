#pragma once

#include <cstdint>

#include "platform/NumericConversion.h"

// The value records of the 3D LUT interpolation and correction, and their
// enumerations. Plain values, zero on default construction.
namespace tintor {

// The outcome of correcting one grid point.
struct _SMCPanelCharacteristic {
    double dInitialDeltaE = 0.0;   // colour difference of the first reading
    double dFinalDeltaE = 0.0;     // best colour difference reached
    double dExpectedDeltaE = 0.0;  // the node's expected colour difference
    std::int32_t nIterationCount = 0;
};

// An RGB code triple of the interpolation.
struct S_RGB {
    std::int32_t nR = 0;
    std::int32_t nG = 0;
    std::int32_t nB = 0;

    S_RGB() = default;
    S_RGB(std::int32_t red, std::int32_t green, std::int32_t blue) : nR(red), nG(green), nB(blue) {}
    // Each component truncated toward zero; beyond the int32 range it is held
    // at the limit, and NaN gives 0.
    S_RGB(float red, float green, float blue) : nR(truncated(red)), nG(truncated(green)), nB(truncated(blue)) {}

private:
    static std::int32_t truncated(float value) { return platform::truncateClamped<std::int32_t>(value).value_or(0); }
};

// Three floats: an XYZ colour, or three interpolated RGB codes.
struct C_XYZ {
    float fX = 0.0F;
    float fY = 0.0F;
    float fZ = 0.0F;
};

// An XYZ colour with a colour difference.
struct C_XYZ_DELTA_E {
    float fX = 0.0F;
    float fY = 0.0F;
    float fZ = 0.0F;
    double dDeltaE = 0.0;
};

// One grid corner: its code triple and the value stored there.
struct S_PATCHES {
    S_RGB stRGB;
    C_XYZ stXYZ;

    S_PATCHES() = default;
    // The values are kept at float precision.
    S_PATCHES(std::int32_t red, std::int32_t green, std::int32_t blue, double x, double y, double z)
        : stRGB(red, green, blue), stXYZ{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} {}
};

// Lower and upper corner of the grid cell that holds a point.
struct S_CUBE_VERTEX {
    S_RGB stLow;
    S_RGB stHigh;
};

enum INTERPOLATE_ALGORITHM : std::int32_t {
    INTERPOLATE_TRILINEAR = 0,
    INTERPOLATE_PRISM = 1,
    INTERPOLATE_TRICUBIC_SPLINE = 2,
};

// Only T_E_INITIAL_CUBE_9X9X9 selects nine grid levels per channel; every
// other value acts as five.
enum _T_E_INITIAL_CUBE_SIZE : std::int32_t {
    T_E_INITIAL_CUBE_5X5X5 = 0,
    T_E_INITIAL_CUBE_9X9X9 = 1,
};

// The channel a channel correction steps.
enum T_E_CHANNEL_TO_CHANGE : std::int32_t {
    T_E_CHANNEL_RED = 0,
    T_E_CHANNEL_GREEN = 1,
    T_E_CHANNEL_BLUE = 2,
};

}  // namespace tintor
