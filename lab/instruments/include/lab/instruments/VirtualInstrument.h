#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "lab/description/Colorimetry.h"
#include "lab/description/LabDescription.h"

namespace lab {

class VirtualMonitor;

// What the screen showed when one reading was taken.
struct MeasuredScreen {
    int red = 0;  // the colour the application painted (0..255)
    int green = 0;
    int blue = 0;
    bool internalPattern = false;  // the monitor's own pattern was shown over it
    bool offScreen = false;        // the sensor was not on the screen
};

// A colorimeter on the virtual monitor's screen: it integrates for its
// measuring time (on the platform clock) and reads the XYZ (Y in cd/m^2) that
// the monitor emits on its spot, with seeded noise. Thread-safe.
class VirtualInstrument {
public:
    VirtualInstrument(std::shared_ptr<const VirtualMonitor> monitor, const InstrumentDescription& description);

    // Nothing when the instrument is set to fail.
    std::optional<Xyz> measure();

    // Seconds; values that are not a number, negative or above a minute are ignored.
    void setMeasuringTime(double seconds);
    double measuringTime() const;

    // Off the screen the sensor reads only the ambient light.
    void setOffScreen(bool isOffScreen);
    void setFailing(bool isFailing);
    // Self-calibration; answers true and counts the calls.
    bool calibrate();
    int calibrationCount() const;
    int measurementCount() const;
    // One entry per reading taken (failed ones too), oldest first.
    std::vector<MeasuredScreen> measurementLog() const;

    static constexpr double kDefaultMeasuringTime = 1.0;

private:
    Xyz addNoise(Xyz reading);

    std::shared_ptr<const VirtualMonitor> m_monitor;
    const InstrumentDescription m_description;
    mutable std::mutex m_mutex;
    std::mt19937_64 m_random;
    double m_measuringTime = kDefaultMeasuringTime;
    bool m_bIsOffScreen = false;
    bool m_bIsFailing = false;
    int m_calibrationCount = 0;
    int m_measurementCount = 0;
    std::vector<MeasuredScreen> m_measurementLog;
};

}  // namespace lab
