/*
 * Implements the behaviour shared by the three Spyder libraries, each served by its own static
 * SpyderKit with its own prefix, kit name and start-up value. Each operation enters the script
 * first and returns a scripted status at once, leaving the kit's state alone. Otherwise startup,
 * useCalibration and getXyz have to succeed in that order, and a recorded failure can be read back
 * through detailedError. The mutex guards the state but is not held while the instrument measures.
 */
#include "SpyderKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

namespace platform::kits::spyder {
namespace {

constexpr std::uint8_t kCalibrationCount = 8;

}  // namespace

SpyderKit::SpyderKit(std::string prefix, std::string kitName, std::uint16_t startupValue)
    : m_prefix(std::move(prefix)), m_kitName(std::move(kitName)), m_startupValue(startupValue) {}

// The caller must hold m_mutex, since this writes m_lastError.
DC_RESULT SpyderKit::fail(std::uint8_t error) {
    m_lastError = error;
    return DC_FAILURE;
}

// An empty result means carry on; otherwise the caller returns the value it holds. Call it with
// m_mutex held.
std::optional<DC_RESULT> SpyderKit::refuseUnlessStarted() {
    if (!m_bStarted) return fail(DC_ERROR_NOT_STARTED);
    return std::nullopt;
}

DC_RESULT SpyderKit::startup(DC_STARTUP_RECORD* record, std::uint16_t startupValue) {
    if (const auto status = script().enter(name("Startup"), arguments(startupValue))) {
        return static_cast<DC_RESULT>(*status);
    }
    std::lock_guard lock(m_mutex);
    if (record == nullptr || startupValue != m_startupValue) return fail(DC_ERROR_BAD_ARGUMENT);
    if (attachedInstruments(m_kitName) == 0) return fail(DC_ERROR_NO_DEVICE);
    *record = DC_STARTUP_RECORD{};
    record->firstValue = 0x0001;
    record->secondValue = m_startupValue;
    // The literal has nine bytes with its terminator; the loop copies just the eight digits that
    // fill the record's serial field.
    const char serial[] = "00000001";
    for (std::size_t index = 0; index < sizeof record->serial; ++index) {
        record->serial[index] = static_cast<std::uint8_t>(serial[index]);
    }
    m_bStarted = true;
    // Each start drops the earlier calibration, so useCalibration is needed again before getXyz.
    m_calibration.reset();
    m_lastError = DC_ERROR_NONE;
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::detailedError(std::uint8_t* error) {
    if (const auto status = script().enter(name("GetDetailedError"))) return static_cast<DC_RESULT>(*status);
    // A null pointer fails without recording a reason, so the error waiting to be read is kept.
    // Reading does not clear it either; only a successful startup does.
    if (error == nullptr) return DC_FAILURE;
    std::lock_guard lock(m_mutex);
    *error = m_lastError;
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::useCalibration(std::uint8_t index) {
    if (const auto status = script().enter(name("UseCalibration"), arguments(static_cast<int>(index)))) {
        return static_cast<DC_RESULT>(*status);
    }
    std::lock_guard lock(m_mutex);
    if (const auto refused = refuseUnlessStarted()) return *refused;
    // Valid indexes are 0 to 7; a refused one leaves the current calibration in place.
    if (index >= kCalibrationCount) return fail(DC_ERROR_BAD_ARGUMENT);
    m_calibration = index;
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::getXyz(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z) {
    if (const auto status = script().enter(name("GetXYZ"), arguments(cycles))) return static_cast<DC_RESULT>(*status);
    {
        std::lock_guard lock(m_mutex);
        // These checks run in their own block so that the lock is released before the measurement,
        // which may take a while.
        if (const auto refused = refuseUnlessStarted()) return *refused;
        if (X == nullptr || Y == nullptr || Z == nullptr) return fail(DC_ERROR_BAD_ARGUMENT);
        if (!m_calibration) return fail(DC_ERROR_NO_CALIBRATION);
    }
    const auto instrument = installedInstrument();
    std::optional<KitXyz> reading;
    if (instrument) {
        // kRefreshRate is a double, so the division keeps fractions: 30 cycles give 0.5.
        instrument->setMeasuringTime(cycles / kRefreshRate);
        reading = instrument->measure();
    }
    std::lock_guard lock(m_mutex);
    // The lock is taken again because fail writes m_lastError. The outputs are written only past
    // this point, in rounded thousandths: a reading of 95.0474 becomes 95047.
    if (!reading) return fail(instrument ? DC_ERROR_MEASUREMENT_FAILED : DC_ERROR_NO_DEVICE);
    *X = std::llround(reading->X * 1000.0);
    *Y = std::llround(reading->Y * 1000.0);
    *Z = std::llround(reading->Z * 1000.0);
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::shutdown() {
    if (const auto status = script().enter(name("Shutdown"))) return static_cast<DC_RESULT>(*status);
    std::lock_guard lock(m_mutex);
    if (const auto refused = refuseUnlessStarted()) return *refused;
    m_bStarted = false;
    m_calibration.reset();
    return DC_SUCCESS;
}

// Mode and brightness are not kept; they only reach the script entry.
DC_RESULT SpyderKit::setLed(std::uint8_t mode, std::uint8_t brightness) {
    if (const auto status = script().enter(name("SetLED"), arguments(static_cast<int>(mode), static_cast<int>(brightness)))) {
        return static_cast<DC_RESULT>(*status);
    }
    std::lock_guard lock(m_mutex);
    if (const auto refused = refuseUnlessStarted()) return *refused;
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::writeAmbientLightControl(std::uint8_t value) {
    if (const auto status = script().enter(name("WriteAmbientLightControlRegVal"), arguments(static_cast<int>(value)))) {
        return static_cast<DC_RESULT>(*status);
    }
    std::lock_guard lock(m_mutex);
    if (const auto refused = refuseUnlessStarted()) return *refused;
    return DC_SUCCESS;
}

DC_RESULT SpyderKit::readAmbientLightLevel(std::uint16_t* level) {
    if (const auto status = script().enter(name("ReadAmbientLightLevel"))) return static_cast<DC_RESULT>(*status);
    if (level == nullptr) return DC_FAILURE;
    const auto instrument = installedInstrument();
    const std::optional<KitXyz> reading = instrument ? instrument->measure() : std::nullopt;
    std::lock_guard lock(m_mutex);
    // The level is Y rounded and limited to what 16 bits hold: 70000 gives 65535 and a negative Y
    // gives 0, where a bare cast would wrap around.
    if (!reading) return fail(instrument ? DC_ERROR_MEASUREMENT_FAILED : DC_ERROR_NO_DEVICE);
    *level = static_cast<std::uint16_t>(std::clamp(std::lround(reading->Y), 0L, 65535L));
    return DC_SUCCESS;
}

// The kit is created on the first call and lives until the program ends. Its prefix turns Startup
// into DC_Startup in the script, and startup refuses a value other than 0x0500.
SpyderKit& dccmtr() {
    static SpyderKit kit("DC_", "Spyder5", 0x0500);
    return kit;
}

SpyderKit& dcxmtr() {
    static SpyderKit kit("DCX_", "SpyderX", 0x0A00);
    return kit;
}

SpyderKit& dcx2mtr() {
    static SpyderKit kit("DCX2_", "SpyderX2", 0x0A0A);
    return kit;
}

}  // namespace platform::kits::spyder
