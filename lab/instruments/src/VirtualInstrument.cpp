/*
 * Produces simulated colorimeter readings from what the virtual monitor emits. A measurement
 * sleeps for the measuring time, logs what the screen shows, then answers nothing, the ambient
 * light or the emission at the sensor's position, the last two with noise. One mutex guards the
 * settings, counters, log and random generator.
 */
#include "lab/instruments/VirtualInstrument.h"

#include <cmath>
#include <utility>

#include "lab/monitor/VirtualMonitor.h"
#include "platform/Clock.h"

namespace lab {

namespace {

constexpr double kLongestMeasuringTime = 60.0;
// Ambient light is taken as D65-coloured.
constexpr Chromaticity kAmbientChromaticity{0.3127, 0.3290};

}  // namespace

VirtualInstrument::VirtualInstrument(std::shared_ptr<const VirtualMonitor> monitor,
                                     const InstrumentDescription& description)
    : m_monitor(std::move(monitor)), m_description(description), m_random(description.seed) {}

std::optional<Xyz> VirtualInstrument::measure() {
    double integration = 0.0;
    {
        std::lock_guard lock(m_mutex);
        integration = m_measuringTime;
    }
    // Slept without the lock, so settings and counters stay reachable meanwhile. A new measuring
    // time affects the next reading, while off-screen and failing changes made during the sleep
    // count for this one.
    platform::Clock::sleepFor(std::chrono::duration<double>(integration));

    std::lock_guard lock(m_mutex);
    ++m_measurementCount;
    const HostPatch patch = m_monitor->hostPatch();
    // Logged before the failure test, so the log and the measurement count grow together.
    m_measurementLog.push_back(
        {patch.red, patch.green, patch.blue, m_monitor->internalPattern().has_value(), m_bIsOffScreen});
    if (m_bIsFailing) return std::nullopt;
    const Xyz light = m_bIsOffScreen ? xyzFromChromaticity(kAmbientChromaticity, m_description.ambientLuminance)
                                     : m_monitor->emissionAt(m_description.position);
    return addNoise(light);
}

// The caller holds m_mutex, since each draw advances m_random. The braces fix the order X, Y, Z.
// With relative noise 0.01, absolute noise 0.02 and draws of 1 and -1, 100 becomes 101 - 0.02 =
// 100.98. Results are not clipped, so a value near zero can turn negative.
Xyz VirtualInstrument::addNoise(Xyz reading) {
    std::normal_distribution<double> standard(0.0, 1.0);
    const auto noisy = [&](double value) {
        return value * (1.0 + m_description.relativeNoise * standard(m_random)) +
               m_description.absoluteNoise * standard(m_random);
    };
    return {noisy(reading.X), noisy(reading.Y), noisy(reading.Z)};
}

void VirtualInstrument::setMeasuringTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kLongestMeasuringTime) return;
    std::lock_guard lock(m_mutex);
    m_measuringTime = seconds;
}

double VirtualInstrument::measuringTime() const {
    std::lock_guard lock(m_mutex);
    return m_measuringTime;
}

void VirtualInstrument::setOffScreen(bool isOffScreen) {
    std::lock_guard lock(m_mutex);
    m_bIsOffScreen = isOffScreen;
}

void VirtualInstrument::setFailing(bool isFailing) {
    std::lock_guard lock(m_mutex);
    m_bIsFailing = isFailing;
}

bool VirtualInstrument::calibrate() {
    std::lock_guard lock(m_mutex);
    ++m_calibrationCount;
    return true;
}

int VirtualInstrument::calibrationCount() const {
    std::lock_guard lock(m_mutex);
    return m_calibrationCount;
}

int VirtualInstrument::measurementCount() const {
    std::lock_guard lock(m_mutex);
    return m_measurementCount;
}

std::vector<MeasuredScreen> VirtualInstrument::measurementLog() const {
    std::lock_guard lock(m_mutex);
    return m_measurementLog;
}

}  // namespace lab
