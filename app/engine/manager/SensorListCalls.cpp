// The three list measurements behind the built-in sensor's correction matrix:
// one entry per pattern of a fixed table, the last entry the sensor's dark
// offset (R = G = B = -1).
#include <array>
#include <chrono>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "manager/ManagerCallValues.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lumivane::manager {
namespace {

using namespace std::chrono_literals;

// The components are signed because the dark-offset marker stores -1 in each.
struct Patch {
    int red;
    int green;
    int blue;
};

// One row per list entry; the last entry shows black.
constexpr std::array<Patch, S_MEASURED_VALUE_LIST::kEntryCount> kPatternTable{{
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {32, 32, 32}, {64, 64, 64}, {128, 128, 128},
    {192, 192, 192}, {255, 255, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {0, 0, 0},
}};
constexpr Patch kWhite{255, 255, 255};
// Written into the list entry only and never drawn; the screen still shows a pattern for that
// entry.
constexpr Patch kDarkOffsetMarker{-1, -1, -1};

// Waited before every entry, so a full list of 13 takes at least 39 s, and brightness mode adds
// two waits of 4 s for 47 s.
constexpr auto kPatternSettleTime = 3s;
constexpr auto kBrightnessSettleTime = 4s;
constexpr int kBrightnessMeasureMode = 1;
constexpr int kDarkOffsetBrightness = 32768;
constexpr int kRestoredBrightness = 100;

// Leaves the measured fields alone, so it can run before or after the reading is stored.
void setPatch(T_stMeasuredValueOfSensor& entry, const Patch& patch) {
    entry.iRed = patch.red;
    entry.iGreen = patch.green;
    entry.iBlue = patch.blue;
}

// measureSensorList indexes by count without a check of its own, so its callers must pass this
// test first.
bool isCountAccepted(const S_MEASURED_VALUE_LIST* list, int count) {
    return list != nullptr && count >= 1 && count <= S_MEASURED_VALUE_LIST::kEntryCount;
}

}  // namespace

// The built-in sensor reads under the application lock; the reference
// instrument's reading takes the lock itself in the engine's measurement callback.
int DIRIAppManager::measureListEntry(SensorList kind, T_stMeasuredValueOfSensor& entry) {
    // The built-in sensor branch uses this lease without a null test; the callers of
    // measureSensorList return early when there are no instruments.
    const auto instruments = m_deviceManager.lease();
    const auto engine = m_engWrapper.lease();
    if (kind == SensorList::BuiltInSensorAdc) {
        CalibratorOutputInformation reading{};
        // Stands as the answer when the lock is refused, in which case the initial reading is what
        // gets stored below.
        int code = kLockTimedOut;
        {
            AppLockScope guard(*this);
            if (guard.mayProceed()) code = instruments->GetBuiltInSensorADCValue(reading);
        }
        entry.dSensorX = reading.X;
        entry.dSensorY = reading.Y;
        entry.dSensorZ = reading.Z;
        return code;
    }
    // Tested only here because the built-in sensor branch does not need the engine; the entry
    // stays untouched on this return.
    if (engine == nullptr) return kNotInitialized;
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    const int code = engine->RequestMeasuredValueOfReferenceSensorFromSelectedReferenceSensor(&X, &Y, &Z);
    entry.dReferenceX = X;
    entry.dReferenceY = Y;
    entry.dReferenceZ = Z;
    return code;
}

// Answers the result of the last measurement, or of the brightness restore
// when the last entry measured the dark offset at low brightness.
int DIRIAppManager::measureSensorList(SensorList kind, S_MEASURED_VALUE_LIST& list, int count, int mode,
                                      std::stop_token stop) {
    const auto engine = m_engWrapper.lease();
    // The built-in sensor reads the pattern table; the reference instrument full white.
    const bool drawsPatternTable = kind == SensorList::BuiltInSensorAdc;
    // Overwritten by each measurement: a failure at entry 3 neither ends the loop nor survives a
    // success at entry 4.
    int running = kSuccess;
    auto& entries = list.entries;
    for (int k = 0; k < count; ++k) {
        // Without an engine nothing is drawn, but the waits and readings still take place.
        if (engine != nullptr) {
            const Patch& patch = drawsPatternTable ? kPatternTable[static_cast<std::size_t>(k)] : kWhite;
            if (drawsPatternTable) {
                engine->DrawInternalPatternForCorrectionMatrix(patch.red, patch.green, patch.blue);
            } else {
                engine->DrawInternalPatternForReferenceSensor(patch.red, patch.green, patch.blue);
            }
        }
        // A stop during this wait ends the list at once. Brightness has not been changed by then,
        // so there is nothing to restore.
        if (!platform::Clock::sleepFor(kPatternSettleTime, stop)) return kCommandFailed;
        T_stMeasuredValueOfSensor& entry = entries[static_cast<std::size_t>(k)];
        if (k < count - 1) {
            running = measureListEntry(kind, entry);
            // The table's colour is recorded even for the reference instrument, which was shown
            // white, so entry k carries the same R, G, B in both kinds of list.
            setPatch(entry, kPatternTable[static_cast<std::size_t>(k)]);
            continue;
        }
        setPatch(entry, kDarkOffsetMarker);
        if (mode == kBrightnessMeasureMode) {
            MCCEngSetOpcodeVal(eOpcodeBrightness, kDarkOffsetBrightness);
            if (platform::Clock::sleepFor(kBrightnessSettleTime, stop)) measureListEntry(kind, entry);
            // Runs even when a stop cut the wait above short and the reading was skipped;
            // otherwise the monitor would stay at the dark-offset brightness.
            running = MCCEngSetOpcodeVal(eOpcodeBrightness, kRestoredBrightness);
            // Takes no stop token, so the restored brightness gets its full settling time even
            // after a stop.
            platform::Clock::sleepFor(kBrightnessSettleTime);
            if (stop.stop_requested()) running = kCommandFailed;
        } else if (kind == SensorList::BuiltInSensorAdc) {
            // Outside brightness mode the last entry is not read. Entry 0 supplies its values,
            // which in a full list of 13 was drawn black just like the last one.
            entry.dSensorX = entries[0].dSensorX;
            entry.dSensorY = entries[0].dSensorY;
            entry.dSensorZ = entries[0].dSensorZ;
        } else {
            entry.dReferenceX = entries[0].dReferenceX;
            entry.dReferenceY = entries[0].dReferenceY;
            entry.dReferenceZ = entries[0].dReferenceZ;
        }
    }
    return running;
}

// A count outside 1..13 would run past the list and the pattern table: refused.
int DIRIAppManager::RequestGetBuiltInSensorADCValue(S_MEASURED_VALUE_LIST* list, int count, int mode,
                                                    std::stop_token stop) {
    const auto instruments = m_deviceManager.lease();
    const auto engine = m_engWrapper.lease();
    // Comes before any drawing or opcode, so a refused call leaves the panel as it was.
    if (!isCountAccepted(list, count)) return kCommandFailed;
    if (m_bIsInitialized && engine != nullptr) {
        engine->StartDrawInternalPatternForCorrectionMatrix();
        engine->DrawInternalPatternForCorrectionMatrix(kWhite.red, kWhite.green, kWhite.blue);
    }
    const int controlOn = MCCEngSetOpcodeVal(eOpcodeCalibrationControl, kCalibrationControlOn);
    if (instruments == nullptr) return controlOn;
    const int measured = measureSensorList(SensorList::BuiltInSensorAdc, *list, count, mode, stop);
    // Reached after a stopped measurement too, since a stop comes back as a code; control is
    // switched off before the pattern drawing ends.
    const int controlOff = MCCEngSetOpcodeVal(eOpcodeCalibrationControl, kCalibrationControlOff);
    if (engine != nullptr) engine->StopDrawInternalPatternForCorrectionMatrix();
    // The measuring code is answered only after a stop; otherwise the answer is that of switching
    // calibration control off.
    return stop.stop_requested() ? measured : managerAnswer(controlOff);
}

// Neither starts the pattern drawing nor switches calibration control, as
// RequestGetBuiltInSensorADCValue does; modes 3 and 4 of SetPanelNativeStatusForSensorCorrection
// begin and end that state. It passes no stop token.
int DIRIAppManager::RequestGetBuiltInSensorADCList(S_MEASURED_VALUE_LIST* list, int count, int mode) {
    const auto instruments = m_deviceManager.lease();
    if (!isCountAccepted(list, count)) return kCommandFailed;
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    return managerAnswer(measureSensorList(SensorList::BuiltInSensorAdc, *list, count, mode));
}

// Modes 1 and 2 of SetPanelNativeStatusForSensorCorrection are the matching begin and end here.
// With no instruments it answers success and leaves the list unchanged.
int DIRIAppManager::RequestGetReferenceSensorXYZList(S_MEASURED_VALUE_LIST* list, int count, int mode) {
    const auto instruments = m_deviceManager.lease();
    if (!isCountAccepted(list, count)) return kCommandFailed;
    if (!m_bIsInitialized) return kNotInitialized;
    if (instruments == nullptr) return kSuccess;
    return managerAnswer(measureSensorList(SensorList::ReferenceXyz, *list, count, mode));
}

}  // namespace lumivane::manager
