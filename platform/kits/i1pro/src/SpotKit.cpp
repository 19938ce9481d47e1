/*
 * Plays a spot instrument for both i1Pro frameworks: each call first lets the script answer in its
 * place, then checks its arguments and the open handles, and then acts. Handles come from
 * getDevices, must be opened before use, and lead from triggerMeasurement to getTriStimulus
 * through the stored reading. Options and that reading are held once per kit, not per handle. One
 * mutex guards this state and is released while the instrument works.
 */
#include "SpotKit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/kits/KitScript.h"
#include "platform/kits/i1pro/I1Pro.h"

namespace platform::kits::i1pro {
namespace {

constexpr DeviceHandle kFirstHandle = 0x1000;

std::string_view orEmpty(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

}  // namespace

SpotKit::SpotKit(std::string prefix, std::string deviceType)
    : m_prefix(std::move(prefix)), m_deviceType(std::move(deviceType)) {}

int SpotKit::getDevices(DeviceHandle** devices, std::uint32_t* count) {
    if (const auto status = script().enter(name("GetDevices"))) return *status;
    if (devices == nullptr || count == nullptr) return I1_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    // Handles are numbered from the first one, so two attached instruments give 0x1000 and 0x1001,
    // and the same count gives the same handles again. Open handles are left as they are.
    const int attached = attachedInstruments(m_deviceType);
    m_devices.clear();
    for (int index = 0; index < attached; ++index) m_devices.push_back(kFirstHandle + static_cast<DeviceHandle>(index));
    *devices = m_devices.data();
    *count = static_cast<std::uint32_t>(m_devices.size());
    // With nothing attached the caller gets this status as well as a count of 0.
    return m_devices.empty() ? I1_DEVICE_NOT_CONNECTED : I1_OK;
}

int SpotKit::openDevice(DeviceHandle device) {
    if (const auto status = script().enter(name("OpenDevice"), arguments(device))) return *status;
    std::lock_guard lock(m_mutex);
    // Only handles from the latest getDevices can be opened; before the first listing, every
    // handle is refused.
    if (std::find(m_devices.begin(), m_devices.end(), device) == m_devices.end()) return I1_DEVICE_NOT_CONNECTED;
    // Opening a handle twice leaves one entry in the set, so a single closeDevice closes it.
    m_open.insert(device);
    m_lastMeasurement.reset();
    return I1_OK;
}

int SpotKit::registerEventHandler(EventHandler handler, void* context) {
    if (const auto status = script().enter(name("RegisterDeviceEventHandler"), handler ? "handler" : "null")) {
        return *status;
    }
    std::lock_guard lock(m_mutex);
    m_eventHandler = handler;
    m_eventContext = handler != nullptr ? context : nullptr;
    return I1_OK;
}

// Looks in the script first, then among the values set by setOption, then at the built-in ones. A
// scripted text therefore hides a value set by the caller. Reads m_options without locking, so the
// caller must hold m_mutex.
std::optional<std::string> SpotKit::option(std::string_view key) const {
    if (auto scripted = script().text(m_deviceType + ".option." + std::string(key))) return scripted;
    if (const auto found = m_options.find(key); found != m_options.end()) return found->second;
    if (key == "SerialNumber") return std::string("1000001");
    if (key == "HWRevision") return std::string("D");
    if (key == "DeviceTypeKey") return m_deviceType;
    return std::nullopt;
}

std::uint32_t SpotKit::getOption(DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize) {
    if (const auto status = script().enter(name("GetOption"), orEmpty(key))) return static_cast<std::uint32_t>(*status);
    if (key == nullptr || buffer == nullptr || bufferSize == nullptr) return 0;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return 0;
    const std::optional<std::string> text = option(key);
    if (!text) return 0;
    // The extra byte is for the terminator: "1000001" has 7 characters and needs 8 bytes. A buffer
    // of 7 gets 0 back with *bufferSize set to 8; a buffer of 8 is filled and the answer is 7.
    const auto needed = static_cast<std::uint32_t>(text->size() + 1);
    if (needed > *bufferSize) {
        *bufferSize = needed;
        return 0;
    }
    std::memcpy(buffer, text->c_str(), needed);
    return needed - 1;
}

int SpotKit::setOption(DeviceHandle device, const char* key, const char* value) {
    if (const auto status = script().enter(name("SetOption"), std::string(orEmpty(key)) + "=" + std::string(orEmpty(value)))) {
        return *status;
    }
    if (key == nullptr || value == nullptr) return I1_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return I1_DEVICE_NOT_OPEN;
    m_options[key] = value;
    return I1_OK;
}

int SpotKit::calibrate(DeviceHandle device) {
    if (const auto status = script().enter(name("Calibrate"), arguments(device))) return *status;
    const auto instrument = installedInstrument();
    {
        std::lock_guard lock(m_mutex);
        if (!isOpen(device)) return I1_DEVICE_NOT_OPEN;
    }
    if (!instrument) return I1_DEVICE_NOT_CONNECTED;
    return instrument->calibrate() ? I1_OK : I1_CALIBRATION_FAILED;
}

int SpotKit::triggerMeasurement(DeviceHandle device) {
    if (const auto status = script().enter(name("TriggerMeasurement"), arguments(device))) return *status;
    const auto instrument = installedInstrument();
    {
        std::lock_guard lock(m_mutex);
        if (!isOpen(device)) return I1_DEVICE_NOT_OPEN;
        // Dropped before measuring, so that after a failure getTriStimulus answers
        // I1_NO_DATA_AVAILABLE and not the values of an earlier reading.
        m_lastMeasurement.reset();
    }
    if (!instrument) return I1_DEVICE_NOT_CONNECTED;
    const std::optional<KitXyz> reading = instrument->measure();
    if (!reading) return I1_MEASUREMENT_FAILED;
    // Locked again only to store the result; the measurement itself ran without the mutex.
    std::lock_guard lock(m_mutex);
    m_lastMeasurement = reading;
    return I1_OK;
}

int SpotKit::getTriStimulus(DeviceHandle device, float tristimulus[3]) {
    if (const auto status = script().enter(name("GetTriStimulus"), arguments(device))) return *status;
    if (tristimulus == nullptr) return I1_INVALID_ARGUMENT;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return I1_DEVICE_NOT_OPEN;
    if (!m_lastMeasurement) return I1_NO_DATA_AVAILABLE;
    tristimulus[0] = static_cast<float>(m_lastMeasurement->X);
    tristimulus[1] = static_cast<float>(m_lastMeasurement->Y);
    tristimulus[2] = static_cast<float>(m_lastMeasurement->Z);
    return I1_OK;
}

int SpotKit::closeDevice(DeviceHandle device) {
    if (const auto status = script().enter(name("CloseDevice"), arguments(device))) return *status;
    std::lock_guard lock(m_mutex);
    // erase tells how many entries it removed, so closing an unknown or already closed handle ends
    // here and leaves options and reading untouched.
    if (m_open.erase(device) == 0) return I1_DEVICE_NOT_OPEN;
    m_options.clear();
    m_lastMeasurement.reset();
    return I1_OK;
}

}  // namespace platform::kits::i1pro
