#pragma once

#include <cstdint>

// The working record of one result measurement, and the results' codes.
namespace tintor {

inline constexpr std::int32_t kResultReadingFailed = -51;
inline constexpr std::int32_t kResultMonitorSilent = -52;
inline constexpr std::int32_t kResultMeasurementFailed = -53;
inline constexpr std::int32_t kResultTargetsRejected = -2;

// Pass values of the tone checks in dResultGamma, and the failed check.
inline constexpr double kToneCheckFailed = -1.0;
inline constexpr double kHdrToneCheckPassed = 100.0;

struct ResultWhite {
    double x = 0.0, y = 0.0, z = 0.0;
    double X = 0.0, Y = 0.0, Z = 0.0;
};

struct ResultPrimary {
    double x = 0.0, y = 0.0;
    double X = 0.0, Y = 0.0, Z = 0.0;
};

struct _SCalibrationMeasurement {
    double dResultBrightness = 0.0;  // white Y, cd/m², mean of five readings
    double dResultColorTemp = 0.0;   // K
    double dResultGamma = 0.0;       // fitted exponent, a pass value, or kToneCheckFailed
    ResultWhite stWhiteResult;
    ResultPrimary stRedResult;
    ResultPrimary stGreenResult;
    ResultPrimary stBlueResult;
    std::int32_t nBrightnessLevel = 0;  // 0..100, read after the measurements
    double dAverageDeltaEITP = 0.0;
};

}  // namespace tintor
