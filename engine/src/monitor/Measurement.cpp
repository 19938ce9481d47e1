/*
 * Reads X, Y and Z through the application's measuring callback, hands them to the caller and then
 * tests them against limits held in globals. An accepted Y is kept in g_dPrevY, which the
 * steadiness rule compares with the next reading, so the order of measurements affects the
 * outcome. The reference reading skips these rules and leaves g_dPrevY alone.
 */
#include "monitor/Measurement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frame/CallbackTable.h"
#include "frame/RunGlobals.h"
#include "frame/RunStop.h"
#include "monitor/MonitorInterface.h"
#include "monitor/PatchDisplay.h"
#include "monitor/Registers.h"
#include "platform/Logger.h"
#include "platform/NotificationCenter.h"

namespace tintor {

double g_dPrevY = 0.0;

namespace {

struct InstrumentReading {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    bool instrumentFailed = false;
};

// Waits 200 ms and reads the instrument once; negative components become 0.
InstrumentReading takeReading() {
    frame::waitMilliseconds(200);
    CalibratorOutputInformation record;
    const auto result = frame::callApplication(&S_MCC_CALLBACKS::pfnMeasureDisplayPatch, &record);
    // std::max returns its first argument when the comparison is false, so a NaN survives the
    // clamp and isPlausible can still reject it.
    return InstrumentReading{std::max(record.X, 0.0), std::max(record.Y, 0.0), std::max(record.Z, 0.0),
                             result.has_value() && *result != 0};
}

// Both bounds are inclusive, so ties qualify: of 5, 5 and 9 the first 5 is already a median.
bool isMedian(double candidate, double other1, double other2) {
    return (candidate >= other1 && candidate <= other2) || (candidate <= other1 && candidate >= other2);
}

// The reading whose Y is the median of three; the mean when no Y qualifies.
InstrumentReading medianOfThree() {
    // Braced initialisation runs left to right, so these are three readings in sequence with at
    // least 600 ms of waiting.
    const std::array<InstrumentReading, 3> readings{takeReading(), takeReading(), takeReading()};
    for (const InstrumentReading& reading : readings) {
        // The failed reading is passed on whole because isPlausible needs its flag.
        if (reading.instrumentFailed) return reading;
    }
    for (int i = 0; i < 3; ++i) {
        if (isMedian(readings[i].Y, readings[(i + 1) % 3].Y, readings[(i + 2) % 3].Y)) {
            return readings[i];
        }
    }
    // Three ordered numbers have a median, so only a NaN among the Y values leads here; the mean Y
    // is then NaN too and gets rejected.
    return InstrumentReading{(readings[0].X + readings[1].X + readings[2].X) / 3.0,
                             (readings[0].Y + readings[1].Y + readings[2].Y) / 3.0,
                             (readings[0].Z + readings[1].Z + readings[2].Z) / 3.0};
}

bool lastPatchIsWhite() {
    return g_nDrawRed == 255 && g_nDrawGreen == 255 && g_nDrawBlue == 255;
}

// The first failing rule rejects the reading.
bool isPlausible(const InstrumentReading& reading) {
    if (reading.instrumentFailed) {
        platform::log::plain("[ERROR] Calibrator reading failed in Patch(%d, %d, %d)", g_nDrawRed, g_nDrawGreen,
                             g_nDrawBlue);
        return false;
    }
    if (!std::isfinite(reading.X) || !std::isfinite(reading.Y) || !std::isfinite(reading.Z)) {
        platform::log::plain("[ERROR] Calibrator returned a value that is not a number");
        return false;
    }
    if (lastPatchIsWhite()) {
        if (reading.X < 1.0 || reading.Y < 1.0 || reading.Z < 1.0) {
            platform::log::plain("[ERROR] Calibrator Low Data [%6.3f, %6.3f, %6.3f] in Patch(%d, %d, %d)\n",
                                 reading.X, reading.Y, reading.Z, g_nDrawRed, g_nDrawGreen, g_nDrawBlue);
            return false;
        }
        if (reading.X > 3000.0 || reading.Y > 3000.0 || reading.Z > 3000.0) {
            platform::log::plain("[ERROR] Calibrator High Data [%6.3f, %6.3f, %6.3f] in Patch(%d, %d, %d)\n",
                                 reading.X, reading.Y, reading.Z, g_nDrawRed, g_nDrawGreen, g_nDrawBlue);
            return false;
        }
        const double largest = std::max({reading.X, reading.Y, reading.Z});
        const double smallest = std::min({reading.X, reading.Y, reading.Z});
        // The test for values below 1.0 has already run, so the divisor cannot be zero. For
        // example, 200 against 2 gives 100 and is rejected.
        if (largest / smallest > 50.0) {
            return false;
        }
    }
    // A measured maximum of 300 allows Y up to 420.
    if (g_bCheckMaxBrightness && g_bLightnessRangeMeasured && reading.Y > 1.4 * g_nMaxLightness) {
        return false;
    }
    // While g_nMinLightness is 0 this rejects nothing, because readings are clamped to 0 or more.
    if (g_bCheckMinBrightness && reading.Y < 0.6 * g_nMinLightness) {
        platform::log::plain("[ERROR] Luminance %6.3f below the lower bound %6.3f", reading.Y,
                             0.6 * g_nMinLightness);
        return false;
    }
    if (g_bSteadyBrightness) {
        // The change is taken relative to the larger value, so 100 to 40 and 40 to 100 both give
        // 0.6 and fail, while 100 to 60 gives 0.4 and passes. If g_dPrevY is 0, a positive Y gives
        // 1 and fails; two zeros give NaN, which passes the comparison.
        const double ratio =
            g_dPrevY > reading.Y ? (g_dPrevY - reading.Y) / g_dPrevY : (reading.Y - g_dPrevY) / reading.Y;
        if (ratio > 0.5) {
            platform::log::plain("[ERROR] Luminance step too large: current %6.3f, previous %6.3f, ratio %6.3f",
                                 reading.Y, g_dPrevY, ratio);
            return false;
        }
    }
    return true;
}

void store(const InstrumentReading& reading, double* x, double* y, double* z) {
    if (x != nullptr) *x = reading.X;
    if (y != nullptr) *y = reading.Y;
    if (z != nullptr) *z = reading.Z;
}

void logReading(const InstrumentReading& reading) {
    platform::log::plain("Kest_VEDU_MeasureSensor : XYZ = [%6.6f][%6.6f][%6.6f]", reading.X, reading.Y, reading.Z);
}

}  // namespace

extern "C" std::int32_t Kest_VEDU_MeasureSensor(double* x, double* y, double* z) {
    auto& notifications = platform::NotificationCenter::defaultCenter();
    notifications.post("MEASURE_SENSOR_STARTED");
    InstrumentReading reading;
    if (fPrevTime <= 1.1F && m_bFineMeasure) {
        reading = medianOfThree();
    } else {
        reading = takeReading();
        logReading(reading);
    }
    // The outputs are written before the check, so a rejected reading reaches the caller too and
    // the return value must be tested.
    store(reading, x, y, z);
    if (!isPlausible(reading)) {
        return kMeasurementRejected;
    }
    // Only accepted readings get here; a rejected one neither moves the reference for the next
    // step nor posts the completed notification.
    g_dPrevY = reading.Y;
    notifications.post("MEASURE_SENSOR_COMPLETED");
    return kMonitorOk;
}

extern "C" std::int32_t Kest_VEDU_MeasureReferenceSensor(double* x, double* y, double* z) {
    auto& notifications = platform::NotificationCenter::defaultCenter();
    notifications.post("MEASURE_REFERENCE_SENSOR_STARTED");
    const InstrumentReading reading = takeReading();
    store(reading, x, y, z);
    logReading(reading);
    notifications.post("MEASURE_REFERENCE_SENSOR_COMPLETED");
    return kMonitorOk;
}

}  // namespace tintor
