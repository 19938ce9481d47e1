/*
 * Plays the mkusb library in software, on top of the installed instrument and the kit script. A
 * caller starts the kit, finds a device name, opens it for a handle, and passes that handle to the
 * set-up, capture and fetch calls. Captures leave their result in one shared Kit, and the fetch
 * calls read it from there, so a fetch without an earlier capture fails. Each exported call enters
 * the script first, and a scripted status replaces the normal answer wherever the call has one to
 * give.
 */
#include "platform/kits/mkusb/Mkusb.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

using namespace platform::kits;

namespace {

constexpr const char* kKitName = "GS1160B";
constexpr int kFirstHandle = 1;
constexpr float kVirtualDisplayFrequency = 60.0F;
// The virtual kit keeps this many correction matrices, the identity until one is written.
constexpr int kCorrectionMatrices = 16;
constexpr const char* kIdentityMatrix = "1,0,0,0,1,0,0,0,1";

// The one state behind all calls; its fields are read and written under mutex. mk_Close resets
// only started and openHandle, so written matrices outlast a restart of the kit.
struct Kit {
    std::mutex mutex;
    bool started = false;
    int nextFound = 0;
    int openHandle = -1;
    bool flickerCaptured = false;
    std::optional<KitXyz> capture;
    std::map<int, std::string> correctionMatrices;
};

Kit& kit() {
    static Kit instance;
    return instance;
}

// A call's script entry; a scripted status answers false.
bool refused(const char* operation, const std::string& arguments = {}) {
    // Only the presence of a status counts, so even a scripted 0 refuses the call.
    return script().enter(operation, arguments).has_value();
}

std::string deviceName(int index) { return "GS1160B-" + std::to_string(index + 1); }

// Cuts the text to 255 characters so the terminator always fits: 300 characters keep the first
// 255. The array reference matters, because with a plain pointer sizeof would give the pointer's
// size.
void copyName(char (&buffer)[MK_NAME_SIZE], const std::string& text) {
    const std::size_t length = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Takes the mutex itself, and std::mutex is not recursive, so a caller must not hold it already.
// The lower bound keeps a handle of -1 from matching openHandle while no device is open.
bool isOpen(int handle) {
    std::lock_guard lock(kit().mutex);
    return kit().started && handle >= kFirstHandle && handle == kit().openHandle;
}

// The set-up calls: accepted for the open device.
bool setting(const char* operation, int handle, const std::string& arguments) {
    // The script comes before the handle check, so a call on a closed device is still entered
    // there. The lock is released again on return; callers that touch the state afterwards lock
    // anew.
    if (refused(operation, arguments)) return false;
    return isOpen(handle);
}

}  // namespace

// The kit stands on the installed instrument: without one there is no kit to start.
bool mk_Init(int mode, int timeoutMilliseconds) {
    if (refused("mk_Init", arguments(mode, timeoutMilliseconds))) return false;
    if (!installedInstrument()) return false;
    std::lock_guard lock(kit().mutex);
    kit().started = true;
    return true;
}

void mk_Close() {
    script().enter("mk_Close");
    std::lock_guard lock(kit().mutex);
    kit().started = false;
    // Forgetting the handle means that after a new mk_Init the device has to be opened again
    // before set-up calls are accepted.
    kit().openHandle = -1;
}

int mk_GetDeviceCnt() {
    // Here the scripted status is the count itself, not a refusal.
    if (const auto status = script().enter("mk_GetDeviceCnt")) return *status;
    std::lock_guard lock(kit().mutex);
    return kit().started ? attachedInstruments(kKitName) : 0;
}

bool mk_FindFirst(char (&name)[MK_NAME_SIZE]) {
    if (refused("mk_FindFirst")) return false;
    std::lock_guard lock(kit().mutex);
    if (!kit().started || attachedInstruments(kKitName) == 0) return false;
    copyName(name, deviceName(0));
    // nextFound is the index mk_FindNext hands out next. With two devices attached, this call
    // gives GS1160B-1, the next gives GS1160B-2 and raises nextFound to 2, and the one after that
    // answers false.
    kit().nextFound = 1;
    return true;
}

bool mk_FindNext(char (&name)[MK_NAME_SIZE]) {
    if (refused("mk_FindNext")) return false;
    std::lock_guard lock(kit().mutex);
    if (!kit().started || kit().nextFound >= attachedInstruments(kKitName)) return false;
    copyName(name, deviceName(kit().nextFound++));
    return true;
}

void mk_FindClose() {
    script().enter("mk_FindClose");
    std::lock_guard lock(kit().mutex);
    kit().nextFound = 0;
}

int mk_OpenSpDev(const char* name) {
    if (refused("mk_OpenSpDev", name != nullptr ? name : "")) return -1;
    if (name == nullptr) return -1;
    std::lock_guard lock(kit().mutex);
    const int attached = attachedInstruments(kKitName);
    // A handle is the device index plus kFirstHandle, so GS1160B-2 opens as 2. Only one handle is
    // kept: opening another device makes the earlier handle invalid. When the kit is not started
    // the loop does not run and the answer is -1.
    for (int index = 0; kit().started && index < attached; ++index) {
        if (deviceName(index) == name) {
            kit().openHandle = kFirstHandle + index;
            return kit().openHandle;
        }
    }
    return -1;
}

bool mk_GetOptSnByName(const char* name, char (&serialNumber)[MK_NAME_SIZE]) {
    if (refused("mk_GetOptSnByName", name != nullptr ? name : "")) return false;
    if (name == nullptr) return false;
    // The serial number is built from the name alone, so neither a started kit nor an attached
    // device is needed: GS1160B-1 gives SN-GS1160B-1.
    copyName(serialNumber, std::string("SN-") + name);
    return true;
}

void mk_CloseSpDev(int handle) {
    script().enter("mk_CloseSpDev", arguments(handle));
    std::lock_guard lock(kit().mutex);
    // A handle that is no longer the open one is ignored, so closing it late does not close the
    // device opened since.
    if (handle == kit().openHandle) kit().openHandle = -1;
}

bool mk_Msr_SetLightModeFlt(int handle, int enable, float frequency) {
    return setting("mk_Msr_SetLightModeFlt", handle, arguments(handle, enable, frequency));
}
bool mk_Msr_SetLightMode_AutoExp(int handle, int enable) {
    return setting("mk_Msr_SetLightMode_AutoExp", handle, arguments(handle, enable));
}
bool mk_Msr_SetLightMode_CycleNumber(int handle, int cycles) {
    return setting("mk_Msr_SetLightMode_CycleNumber", handle, arguments(handle, cycles));
}
bool mk_Msr_SetLightMode_PreScanPara(int handle, float first, float second) {
    return setting("mk_Msr_SetLightMode_PreScanPara", handle, arguments(handle, first, second));
}
bool mk_Msr_SetAutoExpLevel(int handle, int enable, int level) {
    return setting("mk_Msr_SetAutoExpLevel", handle, arguments(handle, enable, level));
}
bool mk_Msr_SetLightMode_SamplingMode(int handle, int mode, int parameter) {
    return setting("mk_Msr_SetLightMode_SamplingMode", handle, arguments(handle, mode, parameter));
}
bool mk_Msr_SetCMCH(int handle, int channel) { return setting("mk_Msr_SetCMCH", handle, arguments(handle, channel)); }
bool mk_Msr_AutoDarkCtrl(int handle, int enable) {
    return setting("mk_Msr_AutoDarkCtrl", handle, arguments(handle, enable));
}
bool mk_Msr_SetExpMode(int handle, int mode) { return setting("mk_Msr_SetExpMode", handle, arguments(handle, mode)); }
bool mk_Msr_SetMaxExpTime(int handle, int microseconds) {
    return setting("mk_Msr_SetMaxExpTime", handle, arguments(handle, microseconds));
}
bool mk_Msr_GetCorrMatrixPara(int handle, int index, char (&matrix)[MK_NAME_SIZE]) {
    if (!setting("mk_Msr_GetCorrMatrixPara", handle, arguments(handle, index))) return false;
    if (index < 0 || index >= kCorrectionMatrices) return false;
    std::lock_guard lock(kit().mutex);
    // An index from 0 to 15 that was never written is not an error; it reads as the identity
    // matrix.
    const auto kept = kit().correctionMatrices.find(index);
    copyName(matrix, kept != kit().correctionMatrices.end() ? kept->second : kIdentityMatrix);
    return true;
}

bool mk_Msr_SetCorrMatrixPara(int handle, int index, const char* matrix) {
    if (!setting("mk_Msr_SetCorrMatrixPara", handle, arguments(handle, index, matrix != nullptr ? matrix : "")))
        return false;
    if (index < 0 || index >= kCorrectionMatrices || matrix == nullptr) return false;
    // strnlen stops after 255 characters, so a text without a terminator is not read further, and
    // what is kept fits whole into the buffer of mk_Msr_GetCorrMatrixPara. The text is stored
    // without checking that it is a matrix.
    const std::string text(matrix, strnlen(matrix, MK_NAME_SIZE - 1));
    std::lock_guard lock(kit().mutex);
    kit().correctionMatrices[index] = text;
    return true;
}

bool mk_SpDevScan() {
    if (refused("mk_SpDevScan")) return false;
    std::lock_guard lock(kit().mutex);
    return kit().started;
}

bool mk_flk_SetPara(int handle, int mode, int sampleRate, int first, int second) {
    return setting("mk_flk_SetPara", handle, arguments(handle, mode, sampleRate, first, second));
}

bool mk_senr_Msr_Capture(int handle, int count, int timeoutMilliseconds) {
    if (!setting("mk_senr_Msr_Capture", handle, arguments(handle, count, timeoutMilliseconds))) return false;
    const auto instrument = installedInstrument();
    // The instrument measures before the lock is taken, so other calls are not held up meanwhile.
    // The result replaces the previous capture even when it is empty; after a failed capture
    // mk_GetData answers false rather than handing out old values.
    const std::optional<KitXyz> reading = instrument ? instrument->measure() : std::nullopt;
    std::lock_guard lock(kit().mutex);
    kit().capture = reading;
    return reading.has_value();
}

bool mk_GetData(int handle, int item, float* value) {
    // The null test comes last, so the script entry is made even when value is null.
    if (!setting("mk_GetData", handle, arguments(handle, item)) || value == nullptr) return false;
    std::lock_guard lock(kit().mutex);
    if (!kit().capture) return false;
    switch (item) {
    case MK_ITEM_X: *value = static_cast<float>(kit().capture->X); return true;
    case MK_ITEM_Y: *value = static_cast<float>(kit().capture->Y); return true;
    case MK_ITEM_Z: *value = static_cast<float>(kit().capture->Z); return true;
    default: return false;
    }
}

bool mk_senr_Msr_Dark(int handle) {
    if (!setting("mk_senr_Msr_Dark", handle, arguments(handle))) return false;
    const auto instrument = installedInstrument();
    // The dark measurement is the instrument's own calibration; the kept capture is left as it
    // was.
    return instrument && instrument->calibrate();
}

bool mk_flk_Capture(int handle, int count, int first, int second) {
    if (!setting("mk_flk_Capture", handle, arguments(handle, count, first, second))) return false;
    std::lock_guard lock(kit().mutex);
    // Nothing is measured here: the flag merely allows mk_flk_GetData to answer, and the count and
    // parameters go no further than the script entry.
    kit().flickerCaptured = true;
    return true;
}

bool mk_flk_GetData(int handle, int item, float* value) {
    if (!setting("mk_flk_GetData", handle, arguments(handle, item)) || value == nullptr) return false;
    {
        // The lock covers only the flag and is released before the script is asked for a value.
        std::lock_guard lock(kit().mutex);
        if (!kit().flickerCaptured) return false;
    }
    // Queued values are looked up by item number, so the frequency is found under
    // mk_flk_GetData.257. With none queued, the frequency is 60 and other items, known or not,
    // give 0.
    if (const auto scripted = script().nextValue("mk_flk_GetData." + std::to_string(item))) {
        *value = static_cast<float>(*scripted);
        return true;
    }
    *value = item == MK_FLK_FREQUENCY ? kVirtualDisplayFrequency : 0.0F;
    return true;
}
