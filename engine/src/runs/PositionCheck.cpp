/*
 * Decides whether the sensor sits on the screen by showing white, then black, and comparing the
 * two readings. A sensor lying elsewhere sees little change between them. The in-run check and the
 * detached one share checkSensorOnScreen, while the validation variant uses another callback,
 * other waits and a truncated sum.
 */
#include "runs/PositionCheck.h"

#include <cmath>
#include <optional>

#include "frame/CallbackTable.h"
#include "frame/RunStop.h"
#include "monitor/Measurement.h"
#include "monitor/PatchDisplay.h"
#include "platform/Logger.h"

namespace tintor {
namespace {

constexpr double kOnScreenDifference = 50.0;

struct PositionReading {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

using ShowSlot = PFN_MCC_RGB S_MCC_CALLBACKS::*;

// Records the level in the draw globals, has the application show it and measures. A failed
// measurement returns nullopt at once, without the wait that otherwise follows it.
std::optional<PositionReading> showAndMeasurePosition(ShowSlot slot, int level, long waitAfterMeasureMs,
                                                      bool waitBefore) {
    g_nDrawRed = g_nDrawGreen = g_nDrawBlue = level;
    frame::callApplication(slot, level, level, level);
    if (waitBefore) frame::waitMilliseconds(3000);
    platform::log::plain("Sensor position check: measuring patch %d", level);
    PositionReading reading;
    if (Kest_VEDU_MeasureSensor(&reading.X, &reading.Y, &reading.Z) != 0) {
        return std::nullopt;
    }
    if (waitAfterMeasureMs > 0) frame::waitMilliseconds(waitAfterMeasureMs);
    return reading;
}

// Truncation works on each part before summing, which can change the verdict. Differences of 20.9,
// 20.9 and 8.9 add up to 50.7 and pass the limit of 50, but truncated they give 20 + 20 + 8 = 48
// and fail.
double difference(const PositionReading& white, const PositionReading& black, bool truncateEach) {
    const auto part = [truncateEach](double a, double b) {
        const double value = std::fabs(a - b);
        return truncateEach ? std::trunc(value) : value;
    };
    return part(white.X, black.X) + part(white.Y, black.Y) + part(white.Z, black.Z);
}

}  // namespace

std::int32_t checkSensorOnScreen() {
    const auto white = showAndMeasurePosition(&S_MCC_CALLBACKS::pfnCheckCalibrator, 255, 0, true);
    if (!white) return kSensorMeasurementFailed;
    frame::waitMilliseconds(100);
    const auto black = showAndMeasurePosition(&S_MCC_CALLBACKS::pfnCheckCalibrator, 0, 0, true);
    if (!black) return kSensorMeasurementFailed;
    return difference(*white, *black, false) >= kOnScreenDifference ? kSensorOnScreen : kSensorOffScreen;
}

std::int32_t funcCheckCalibratorPosition() {
    return checkSensorOnScreen();
}

bool CheckCalibratorPositionForValidation() {
    const auto white = showAndMeasurePosition(&S_MCC_CALLBACKS::pfnValidationCheckCalibrator, 255, 1000, false);
    if (!white) return false;
    const auto black = showAndMeasurePosition(&S_MCC_CALLBACKS::pfnValidationCheckCalibrator, 0, 1000, false);
    if (!black) return false;
    return difference(*white, *black, true) >= kOnScreenDifference;
}

}  // namespace tintor
