/*
 * Plays the i1Studio instrument behind free functions that take no device handle, so one shared
 * Kit holds the options, handlers, last reading and dial position. Each public I1STUDIO_ call
 * enters the script first, and most return at once when it supplies a status. Readings go from
 * I1STUDIO_TriggerMeasurement through the Kit to I1STUDIO_GetTriStimulus. Tests turn the dial with
 * turnSensorDial, which stores the position and runs the registered handlers on a separate thread.
 */
#include "platform/kits/i1studio/I1Studio.h"

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

namespace platform::kits::i1studio {
namespace {

struct Registration {
    I1STUDIO_MessageHandler handler = nullptr;
    void* context = nullptr;
};

// The mutex guards all the other fields. It is not recursive, so no code may call back into the
// kit's functions while holding it.
struct Kit {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> options;
    std::vector<Registration> handlers;
    std::optional<KitXyz> lastMeasurement;
    std::int32_t sensorPosition = I1STUDIO_SENSOR_POSITION_0;
};

Kit& kit() {
    static Kit instance;
    return instance;
}

std::string_view orEmpty(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

// The fallback for keys that neither the script nor I1STUDIO_SetOption has given a text.
std::string ownOption(std::string_view key) {
    if (key == "SerialNumber") return "2000001";
    if (key == "Supplier") return "X-Rite";
    if (key == "SDKVersion") return "1.5.0.100";
    if (key == "SDKVersionMajor") return "1";
    if (key == "SDKVersionMinor") return "5";
    if (key == "SDKVersionRevision") return "0";
    if (key == "SDKVersionBuild") return "100";
    if (key == "SDKVersionSuffix") return "";
    if (key == "AvailableMeasurementModes") return "SingleEmission;SingleReflectance;SingleAmbientLight;ScanningReflectance";
    return {};
}

}  // namespace

void turnSensorDial(std::int32_t positionCode, const std::string& text) {
    std::vector<Registration> handlers;
    {
        std::lock_guard lock(kit().mutex);
        // Stored before the handlers run, so one that calls I1STUDIO_GetSensorPosition gets the
        // new position.
        kit().sensorPosition = positionCode;
        // The copy lets the handlers run without the mutex, so they can add or remove handlers
        // without a deadlock. Such changes take effect from the next turn of the dial; this
        // delivery still goes to everyone in the copy.
        handlers = kit().handlers;
    }
    std::thread delivery([&] {
        for (const Registration& registration : handlers) {
            registration.handler(I1STUDIO_MESSAGE_SENSOR_MOVED, text.c_str(), registration.context);
        }
    });
    // Waiting here keeps the copied handlers and the text alive for the thread, which captures
    // them by reference.
    delivery.join();
}

}  // namespace platform::kits::i1studio

using namespace platform::kits;
using platform::kits::i1studio::kit;
using platform::kits::i1studio::orEmpty;
using platform::kits::i1studio::ownOption;

I1STUDIO_Result I1STUDIO_IsConnected() {
    if (const auto status = script().enter("I1STUDIO_IsConnected")) return *status;
    return attachedInstruments("i1Studio") > 0 ? I1STUDIO_OK : I1STUDIO_DEVICE_NOT_CONNECTED;
}

I1STUDIO_Result I1STUDIO_AddDeviceMessageHandler(I1STUDIO_MessageHandler handler, void* context) {
    if (const auto status = script().enter("I1STUDIO_AddDeviceMessageHandler")) return *status;
    if (handler == nullptr) return I1STUDIO_INVALID_ARGUMENT;
    std::lock_guard lock(kit().mutex);
    // Duplicates are kept: a handler added twice is called twice per turn, each time with the
    // context given for that registration.
    kit().handlers.push_back({handler, context});
    return I1STUDIO_OK;
}

I1STUDIO_Result I1STUDIO_RemoveDeviceMessageHandler(I1STUDIO_MessageHandler handler) {
    if (const auto status = script().enter("I1STUDIO_RemoveDeviceMessageHandler")) return *status;
    std::lock_guard lock(kit().mutex);
    // Matches on the handler alone, so all its registrations go, whatever their contexts. Removing
    // one that was never added still answers I1STUDIO_OK.
    std::erase_if(kit().handlers, [&](const auto& registration) { return registration.handler == handler; });
    return I1STUDIO_OK;
}

std::string I1STUDIO_GetOption(const char* key) {
    // A status from the script is dropped, because this call returns text and has no place for it.
    script().enter("I1STUDIO_GetOption", orEmpty(key));
    if (key == nullptr) return {};
    if (auto scripted = script().text(std::string("i1Studio.option.") + key)) return *scripted;
    std::lock_guard lock(kit().mutex);
    if (const auto found = kit().options.find(key); found != kit().options.end()) return found->second;
    return ownOption(key);
}

I1STUDIO_Result I1STUDIO_SetOption(const char* key, const char* value) {
    if (const auto status = script().enter("I1STUDIO_SetOption", std::string(orEmpty(key)) + "=" + std::string(orEmpty(value)))) {
        return *status;
    }
    if (key == nullptr || value == nullptr) return I1STUDIO_INVALID_ARGUMENT;
    if (attachedInstruments("i1Studio") == 0) return I1STUDIO_DEVICE_NOT_CONNECTED;
    std::lock_guard lock(kit().mutex);
    // Both words must match exactly; "Reset" with another value is stored like an ordinary option.
    // The reset also discards the last reading, while texts from the script stay in force because
    // I1STUDIO_GetOption looks there first.
    if (std::string_view(key) == "Reset" && std::string_view(value) == "All") {
        kit().options.clear();
        kit().lastMeasurement.reset();
    } else {
        kit().options[key] = value;
    }
    return I1STUDIO_OK;
}

I1STUDIO_Result I1STUDIO_Calibrate() {
    if (const auto status = script().enter("I1STUDIO_Calibrate")) return *status;
    const auto instrument = installedInstrument();
    if (!instrument) return I1STUDIO_DEVICE_NOT_CONNECTED;
    return instrument->calibrate() ? I1STUDIO_OK : I1STUDIO_CALIBRATION_FAILED;
}

I1STUDIO_Result I1STUDIO_TriggerMeasurement() {
    if (const auto status = script().enter("I1STUDIO_TriggerMeasurement")) return *status;
    const auto instrument = installedInstrument();
    if (!instrument) return I1STUDIO_DEVICE_NOT_CONNECTED;
    const std::optional<KitXyz> reading = instrument->measure();
    std::lock_guard lock(kit().mutex);
    // A failed measurement stores an empty reading over the previous one, so
    // I1STUDIO_GetTriStimulus then reports no data. When no instrument is installed, the return
    // above leaves the earlier reading in place.
    kit().lastMeasurement = reading;
    return reading ? I1STUDIO_OK : I1STUDIO_MEASUREMENT_FAILED;
}

I1STUDIO_Result I1STUDIO_GetTriStimulus(float tristimulus[3], std::int32_t index) {
    // The index only goes to the script as argument text; the values come from the one stored
    // reading.
    if (const auto status = script().enter("I1STUDIO_GetTriStimulus", arguments(index))) return *status;
    if (tristimulus == nullptr) return I1STUDIO_INVALID_ARGUMENT;
    std::lock_guard lock(kit().mutex);
    if (!kit().lastMeasurement) return I1STUDIO_NO_DATA_AVAILABLE;
    tristimulus[0] = static_cast<float>(kit().lastMeasurement->X);
    tristimulus[1] = static_cast<float>(kit().lastMeasurement->Y);
    tristimulus[2] = static_cast<float>(kit().lastMeasurement->Z);
    return I1STUDIO_OK;
}

std::int32_t I1STUDIO_GetSensorPosition() {
    if (const auto status = script().enter("I1STUDIO_GetSensorPosition")) return *status;
    std::lock_guard lock(kit().mutex);
    // Compare this code with the named constants and do not subtract 2000 from it: 2002 is
    // position 3 and 2003 is position 2. Until the dial is first turned it is 2000.
    return kit().sensorPosition;
}
