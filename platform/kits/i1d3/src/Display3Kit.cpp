/*
 * Answers the calls of both i1Display3 kits with one class, one instance per kit, each with its
 * own open counts, calibration list, selection, last reading and error text. An operation first
 * reports to the script, and a scripted status ends it before the kit's state changes.
 * Calibration, settings and measuring calls then need a device that is open, so a caller gets a
 * handle and opens it first. Readings come from the installed instrument, which both kits share,
 * and the last good one is kept to be asked for again.
 */
#include "Display3Kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/kits/KitScript.h"

namespace platform::kits::i1d3 {
namespace {

// Handles are this base plus the index: device 0 is 0x2000, device 1 is 0x2001. A zero handle
// therefore never names a device.
constexpr i1d3Handle kFirstHandle = 0x2000;

template <std::size_t N>
void copyText(char (&field)[N], std::string_view text) {
    // One byte is kept for the terminator, so a 40-character name in the 32-byte key keeps 31. The
    // rest of the field is zeroed because sameEntry() compares whole fields, not just the text.
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

// A factory calibration and the generic display types 1 to 12.
std::vector<i1d3CALIBRATION_ENTRY> ownCalibrationList() {
    // The factory entry goes first because calibration() answers the front of the list while
    // nothing is selected. The twelve generic entries have empty keys and differ by technology id
    // and file name.
    std::vector<i1d3CALIBRATION_ENTRY> entries{makeCalibrationEntry(0, "Factory")};
    for (std::int16_t technology = 1; technology <= 12; ++technology) {
        entries.push_back(makeCalibrationEntry(3, "", technology));
    }
    return entries;
}

// Bytes after a text's terminator count too, so an entry built by a caller must be zero-filled
// there to match. Display name, manufacturer and model are not compared.
bool sameEntry(const i1d3CALIBRATION_ENTRY& first, const i1d3CALIBRATION_ENTRY& second) {
    return first.calSource == second.calSource && first.edrDisplayType == second.edrDisplayType &&
           std::memcmp(first.key, second.key, sizeof first.key) == 0 &&
           std::memcmp(first.fileName, second.fileName, sizeof first.fileName) == 0;
}

}  // namespace

i1d3CALIBRATION_ENTRY makeCalibrationEntry(std::int32_t source, const std::string& name, std::int16_t technologyId) {
    i1d3CALIBRATION_ENTRY entry;
    entry.calSource = source;
    copyText(entry.key, name);
    entry.edrDisplayType = technologyId;
    // A factory entry, source 0, has no file and no display name. Any other source gets a file
    // named after its technology, such as "display-3.edr" for id 3.
    if (source != 0) {
        copyText(entry.fileName, "display-" + std::to_string(technologyId) + ".edr");
        copyText(entry.displayName, name);
    }
    return entry;
}

Display3Kit::Display3Kit(std::string prefix, std::string kitName, std::string toolkitVersion)
    : m_prefix(std::move(prefix)),
      m_kitName(std::move(kitName)),
      m_toolkitVersion(std::move(toolkitVersion)),
      m_entries(ownCalibrationList()) {}

// The caller holds m_mutex. A device that was opened and closed again stays in the map with a
// count of 0, so being found is not enough.
bool Display3Kit::isOpen(i1d3Handle device) const {
    const auto found = m_openCount.find(device);
    return found != m_openCount.end() && found->second > 0;
}

// The caller holds m_mutex, as this writes the text lastError() hands out. Scripted statuses and
// null arguments do not come through here and leave the earlier text standing, as does a later
// success.
i1d3Status Display3Kit::fail(i1d3Status status, std::string text) {
    m_lastError = std::move(text);
    return status;
}

i1d3Status Display3Kit::initialize() {
    if (const auto status = script().enter(name("Initialize"))) return *status;
    return i1d3Success;
}

i1d3Status Display3Kit::destroy() {
    if (const auto status = script().enter(name("Destroy"))) return *status;
    std::lock_guard lock(m_mutex);
    // Closes every device however deeply its opens were nested. The selection, integration time
    // and last reading are kept.
    m_openCount.clear();
    return i1d3Success;
}

i1d3Status Display3Kit::toolkitVersion(char (&version)[i1d3TextSize]) {
    if (const auto status = script().enter(name("GetToolkitVersion"))) return *status;
    copyText(version, m_toolkitVersion);
    return i1d3Success;
}

std::int32_t Display3Kit::numberOfDevices() {
    // The scripted status is returned as the count itself, so a status of 3 reads as three devices
    // and a negative one as a negative count.
    if (const auto status = script().enter(name("GetNumberOfDevices"))) return *status;
    return attachedInstruments(m_kitName);
}

i1d3Status Display3Kit::deviceHandle(std::int32_t index, i1d3Handle* device) {
    if (const auto status = script().enter(name("GetDeviceHandle"), arguments(index))) return *status;
    if (device == nullptr) return i1d3ErrInvalidArgument;
    if (index < 0 || index >= attachedInstruments(m_kitName)) return i1d3ErrNoDeviceFound;
    *device = kFirstHandle + static_cast<i1d3Handle>(index);
    return i1d3Success;
}

i1d3Status Display3Kit::open(i1d3Handle device) {
    if (const auto status = script().enter(name("DeviceOpen"), arguments(device))) return *status;
    const int attached = attachedInstruments(m_kitName);
    std::lock_guard lock(m_mutex);
    // A scripted count may be negative, and cast to the unsigned handle type it would become huge,
    // hence the floor of 0. With two attached, 0x2000 and 0x2001 pass and 0x2002 does not.
    if (device < kFirstHandle || device >= kFirstHandle + static_cast<i1d3Handle>(std::max(attached, 0))) {
        return fail(i1d3ErrNoDeviceFound, "No device found");
    }
    ++m_openCount[device];
    return i1d3Success;
}

i1d3Status Display3Kit::close(i1d3Handle device) {
    if (const auto status = script().enter(name("DeviceClose"), arguments(device))) return *status;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // After two opens the first close leaves a count of 1, and the device still answers.
    --m_openCount[device];
    return i1d3Success;
}

i1d3Status Display3Kit::setSupportFilePath(i1d3Handle device, const char* path) {
    if (const auto status = script().enter(name("SetSupportFilePath"), path != nullptr ? path : "")) return *status;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    return path != nullptr ? i1d3Success : i1d3ErrInvalidArgument;
}

i1d3Status Display3Kit::calibrationList(i1d3Handle device, std::int32_t* count, i1d3CALIBRATION_ENTRY** list) {
    if (const auto status = script().enter(name("GetCalibrationList"))) return *status;
    if (count == nullptr || list == nullptr) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // The caller gets a pointer into this copy, not into m_entries, so replacing the list leaves
    // the pointer valid. The next call here overwrites the copy; the caller must not free it.
    m_handedOut = m_entries;
    *count = static_cast<std::int32_t>(m_handedOut.size());
    *list = m_handedOut.data();
    return i1d3Success;
}

i1d3Status Display3Kit::calibration(i1d3Handle device, i1d3CALIBRATION_ENTRY* calibration) {
    if (const auto status = script().enter(name("GetCalibration"))) return *status;
    if (calibration == nullptr) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // Before any selection the first entry of the list stands in as the current calibration.
    if (m_selected) *calibration = *m_selected;
    else if (!m_entries.empty()) *calibration = m_entries.front();
    else return fail(i1d3ErrCalibrationNotFound, "No calibration");
    return i1d3Success;
}

i1d3Status Display3Kit::setCalibration(i1d3Handle device, const i1d3CALIBRATION_ENTRY* calibration) {
    // The key is read with a bound because a caller's entry may fill all 32 bytes and leave no
    // terminator. It is built before the null check so that the call is recorded even for a null
    // calibration.
    const std::string key = calibration != nullptr ? std::string(calibration->key, strnlen(calibration->key, sizeof calibration->key)) : "";
    if (const auto status = script().enter(name("SetCalibration"), calibration != nullptr ? arguments(calibration->calSource, key, calibration->edrDisplayType) : "")) {
        return *status;
    }
    if (calibration == nullptr) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const auto& entry) { return sameEntry(entry, *calibration); });
    if (found == m_entries.end()) return fail(i1d3ErrCalibrationNotFound, "Calibration not found");
    // The list's own entry is stored, so the display texts come from the list even if the caller's
    // differ. A failed search keeps the earlier selection.
    m_selected = *found;
    return i1d3Success;
}

i1d3Status Display3Kit::serialNumber(i1d3Handle device, char (&serialNumber)[i1d3TextSize]) {
    if (const auto status = script().enter(name("GetSerialNumber"))) return *status;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // The script's mutex is taken while the kit's is held. The script never calls back into a kit,
    // so this order cannot deadlock.
    copyText(serialNumber, script().text(m_kitName + ".serialNumber").value_or("0300001"));
    return i1d3Success;
}

i1d3Status Display3Kit::setIntegrationTime(i1d3Handle device, double seconds) {
    if (const auto status = script().enter(name("SetIntegrationTime"), arguments(seconds))) return *status;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // The finite check is needed beside the comparison, since NaN <= 0.0 is false and would let
    // NaN through. A refused time leaves the earlier one in force.
    if (!std::isfinite(seconds) || seconds <= 0.0) return fail(i1d3ErrInvalidArgument, "Invalid integration time");
    m_integrationTime = seconds;
    return i1d3Success;
}

// The time goes into the script's record only; measure() works with the integration time alone.
i1d3Status Display3Kit::setTargetLcdTime(i1d3Handle device, double seconds) {
    if (const auto status = script().enter(name("SetTargetLCDTime"), arguments(seconds))) return *status;
    std::lock_guard lock(m_mutex);
    return isOpen(device) ? i1d3Success : fail(i1d3ErrDeviceNotOpen, "Device not open");
}

// The mode is likewise recorded but not kept, and has no effect on later readings.
i1d3Status Display3Kit::setMeasurementMode(i1d3Handle device, std::int32_t mode) {
    if (const auto status = script().enter(name("SetMeasurementMode"), arguments(mode))) return *status;
    std::lock_guard lock(m_mutex);
    return isOpen(device) ? i1d3Success : fail(i1d3ErrDeviceNotOpen, "Device not open");
}

// Shared path of the measuring calls, which differ in the operation name they record and the form
// of result they want. Either output may be null, and both are written only on success.
i1d3Status Display3Kit::measure(std::string_view operation, std::string_view arguments, i1d3Handle device,
                                i1d3Yxy* result, double* xyz) {
    if (const auto status = script().enter(name(operation), arguments)) return *status;
    double integrationTime = 0.0;
    {
        // The lock covers only this block, so other calls on the kit need not wait while the
        // instrument measures. What the reading needs is copied out first.
        std::lock_guard lock(m_mutex);
        if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
        // Cleared before the attempt, so after a failed reading lastMeasurement() answers
        // i1d3ErrNoMeasurement and not an older value.
        m_lastMeasurement.reset();
        integrationTime = m_integrationTime;
    }
    const auto instrument = installedInstrument();
    if (!instrument) {
        std::lock_guard lock(m_mutex);
        return fail(i1d3ErrNoDeviceFound, "No device found");
    }
    // Set before every reading because the instrument may have been replaced, or given another
    // time by the other kit, since the last one.
    instrument->setMeasuringTime(integrationTime);
    const std::optional<KitXyz> reading = instrument->measure();
    std::lock_guard lock(m_mutex);
    if (!reading) return fail(i1d3ErrMeasurementFailed, "Measurement failed");
    m_lastMeasurement = reading;
    if (result != nullptr) {
        // Chromaticity is each value's share of the sum: X 30, Y 40 and Z 30 give x 0.3 and y 0.4.
        // A black reading has a sum of 0 and gets 0 for both, which avoids dividing by zero.
        const double sum = reading->X + reading->Y + reading->Z;
        *result = i1d3Yxy{reading->Y, sum > 0.0 ? reading->X / sum : 0.0, sum > 0.0 ? reading->Y / sum : 0.0};
    }
    if (xyz != nullptr) {
        xyz[0] = reading->X;
        xyz[1] = reading->Y;
        xyz[2] = reading->Z;
    }
    return i1d3Success;
}

i1d3Status Display3Kit::lastMeasurement(std::string_view arguments, i1d3Handle device, double xyz[3]) {
    if (const auto status = script().enter(name("GetLastMeasurement"), arguments)) return *status;
    if (xyz == nullptr) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    // Asking does not use the reading up; it stays until the next measurement starts.
    if (!m_lastMeasurement) return fail(i1d3ErrNoMeasurement, "No measurement");
    xyz[0] = m_lastMeasurement->X;
    xyz[1] = m_lastMeasurement->Y;
    xyz[2] = m_lastMeasurement->Z;
    return i1d3Success;
}

// An ordinary reading whose Y is passed on as lux. Going through measure() it also replaces the
// last measurement, and it does so even when the result pointer is null.
i1d3Status Display3Kit::measureAmbient(i1d3Handle device, i1d3AMBIENT* result) {
    i1d3Yxy light;
    if (const i1d3Status status = measure("MeasureAmbient", {}, device, &light); status != i1d3Success) return status;
    if (result != nullptr) result->lux = light.Y;
    return i1d3Success;
}

i1d3Status Display3Kit::setLedControl(i1d3Handle device, std::int32_t mode, std::int32_t count, double onTime,
                                      double offTime) {
    if (const auto status = script().enter(name("SetLEDControl"), arguments(mode, count, onTime, offTime))) return *status;
    std::lock_guard lock(m_mutex);
    return isOpen(device) ? i1d3Success : fail(i1d3ErrDeviceNotOpen, "Device not open");
}

// The position is whatever number the script holds for the kit, and 0 when none is set.
i1d3Status Display3Kit::readDiffuserPosition(i1d3Handle device, unsigned char* position) {
    if (const auto status = script().enter(name("ReadDiffuserPosition"))) return *status;
    if (position == nullptr) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    if (!isOpen(device)) return fail(i1d3ErrDeviceNotOpen, "Device not open");
    *position = static_cast<unsigned char>(script().number(m_kitName + ".diffuser").value_or(0.0));
    return i1d3Success;
}

// The text belongs to the kit, not to a device, so the handle is ignored and need not be open.
// That lets a caller read why an open failed.
i1d3Status Display3Kit::lastError(i1d3Handle, char* text, std::int32_t* length) {
    if (const auto status = script().enter(name("GetLastError"))) return *status;
    if (text == nullptr || length == nullptr || *length <= 0) return i1d3ErrInvalidArgument;
    std::lock_guard lock(m_mutex);
    // On entry the length is the buffer's size, terminator included. With 10 bytes, "No device
    // found" is cut to 9 characters plus the terminator, and the length becomes 9.
    const std::size_t room = static_cast<std::size_t>(*length) - 1;
    const std::size_t copied = std::min(room, m_lastError.size());
    std::memcpy(text, m_lastError.data(), copied);
    text[copied] = '\0';
    *length = static_cast<std::int32_t>(copied);
    return i1d3Success;
}

void Display3Kit::setCalibrationList(std::vector<i1d3CALIBRATION_ENTRY> entries) {
    std::lock_guard lock(m_mutex);
    m_entries = entries.empty() ? ownCalibrationList() : std::move(entries);
    // The old selection may not be in the new list, so it is dropped and calibration() goes back
    // to the first entry.
    m_selected.reset();
}

std::optional<i1d3CALIBRATION_ENTRY> Display3Kit::selectedCalibration() const {
    std::lock_guard lock(m_mutex);
    return m_selected;
}

// Both instances are created on the first call and last for the rest of the process, so opens and
// selections carry over from one test to the next; resetting the script does not clear them.
Display3Kit& kitState(Kit kit) {
    static Display3Kit framework("i1d3", "i1Display3", "1.6.0");
    static Display3Kit lKit("i1d3L", "i1Display3L", "1.1.0");
    return kit == Kit::Framework ? framework : lKit;
}

void setCalibrationList(Kit kit, std::vector<i1d3CALIBRATION_ENTRY> entries) {
    kitState(kit).setCalibrationList(std::move(entries));
}

std::optional<i1d3CALIBRATION_ENTRY> selectedCalibration(Kit kit) { return kitState(kit).selectedCalibration(); }

}  // namespace platform::kits::i1d3
