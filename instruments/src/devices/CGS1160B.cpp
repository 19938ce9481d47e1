/*
 * Measures colour and flicker frequency with a spectrometer through the mkusb kit. A search starts
 * the kit if needed, enumerates the devices and opens the first by name; the resulting handle,
 * negative when there is none, is what the measuring calls use. GetValue refuses to measure while
 * the flicker frequency is zero, so GetFPSFreq comes before it. CalibrateCalibrator remembers a
 * successful dark measurement until a new initialisation, a close or a failed setting makes it due
 * again. The correction matrix passes through a member text that GetCorrectionMatrix fills and
 * SetCorrectionMatrix sends.
 */
#include "devices/CGS1160B.h"

#include <algorithm>
#include <chrono>

#include "platform/Clock.h"
#include "platform/Logger.h"
#include "platform/kits/mkusb/Mkusb.h"
#include "devices/KitText.h"
#include "records/BoundedText.h"

using namespace std::chrono_literals;

namespace {

constexpr int kSearchTries = 5;
constexpr auto kSearchPause = 300ms;
// More devices than a bus can carry: the enumeration stops here whatever the kit says.
constexpr int kMaximumDevices = 128;

}  // namespace

CGS1160B::~CGS1160B() {
    if (m_nDeviceHandle >= 0) mk_CloseSpDev(m_nDeviceHandle);
}

// Zero starts the kit and any other flag stops it. Stopping a kit that is not started succeeds
// without a kit call.
int CGS1160B::StartOrStopKit(int flag) {
    if (flag == 0) {
        m_bKitStarted = mk_Init(1, 300);
        return m_bKitStarted ? kSuccess : kFailed;
    }
    if (m_bKitStarted) {
        mk_Close();
        m_bKitStarted = false;
    }
    return kSuccess;
}

int CGS1160B::enumerateDevices() {
    // Cleared first, so that an enumeration without a result leaves an empty name, which
    // openFirstDevice takes to mean no device.
    metrova::records::copyBoundedText(m_information.deviceType, "");
    char name[MK_NAME_SIZE] = {};
    if (!mk_FindFirst(name)) {
        mk_FindClose();
        return 0;
    }
    // Only the first name is kept. It has to be copied before the loop, because mk_FindNext writes
    // into the same buffer.
    metrova::records::copyBoundedText(m_information.deviceType, metrova::devices::boundedText(name));
    int found = 1;
    while (found < kMaximumDevices && mk_FindNext(name)) ++found;
    mk_FindClose();
    return found;
}

void CGS1160B::openFirstDevice() {
    if (m_information.deviceType[0] == '\0') return;
    m_nDeviceHandle = mk_OpenSpDev(m_information.deviceType);
    char serialNumber[MK_NAME_SIZE] = {};
    mk_GetOptSnByName(m_information.deviceType, serialNumber);
}

// If the kit cannot be started, the handle stays -1, which InitCalibrator reports as no
// spectrometer.
void CGS1160B::searchDevice(int tries) {
    m_nDeviceHandle = -1;
    if (!m_bKitStarted) m_bKitStarted = mk_Init(1, 300);
    if (!m_bKitStarted) return;
    openOnceFound(tries, [this] {
        // A positive device count ends the search. Should the enumeration then yield no name,
        // openFirstDevice returns without opening and the handle stays -1.
        if (mk_GetDeviceCnt() <= 0) return false;
        enumerateDevices();
        return true;
    });
}

// Calls found up to the given number of times and opens the first device after the first success.
// Pauses fall only between attempts: five failed tries make four pauses of 300 ms, 1.2 seconds in
// all. With zero tries nothing happens. The outcome shows only in m_nDeviceHandle.
void CGS1160B::openOnceFound(int tries, const std::function<bool()>& found) {
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (found()) {
            openFirstDevice();
            return;
        }
        if (attempt + 1 < tries) platform::Clock::sleepFor(kSearchPause);
    }
}

// Closes the current device before scanning again, so a failed rescan leaves no open handle.
// Unlike searchDevice it does not start the kit, and it leaves m_bInitialised alone.
int CGS1160B::RescanDevices(int tries) {
    if (m_nDeviceHandle >= 0) mk_CloseSpDev(m_nDeviceHandle);
    m_nDeviceHandle = -1;
    if (!m_bKitStarted || !mk_SpDevScan()) return kFailed;
    openOnceFound(tries, [this] { return enumerateDevices() > 0; });
    return m_nDeviceHandle >= 0 ? kSuccess : kFailed;
}

// Initialises only when a spectrometer was found and opened.
int CGS1160B::InitCalibrator(eCalibratorType, CalibratorMesurementMode, CColorimeterDeviceManager*,
                             sCalibratorExtraInitValues) {
    if (m_bInitialised) {
        platform::log::plain("CGS1160B::InitCalibrator() - Calibrator is already Initialized");
        return kAlreadyInitialised;
    }
    searchDevice(kSearchTries);
    if (m_nDeviceHandle < 0) {
        platform::log::plain("CGS1160B::InitCalibrator() - no spectrometer found");
        return kFailed;
    }
    m_bInitialised = true;
    // A new initialisation may have opened another device, so an earlier dark measurement no
    // longer counts.
    m_bDarkCalibrated = false;
    return kSuccess;
}

int CGS1160B::GetDeviceInformation(CalibratorInformation&) { return kSuccess; }

int CGS1160B::GetValue(CalibratorOutputInformation& output) {
    if (!m_bInitialised) {
        platform::log::plain("CGS1160B::GetValue() - Calibrator is not initialized");
        return kFailed;
    }
    // Checked apart from m_bInitialised, because a failed RescanDevices can leave an initialised
    // object without a handle.
    if (m_nDeviceHandle < 0) {
        platform::log::plain("CGS1160B::GetValue() - Calibrator is not open");
        return kFailed;
    }
    if (m_fFlickerFrequency == 0.0F) return kFailed;  // the frequency must be measured first
    const int handle = m_nDeviceHandle;
    // Every setting is made, even after one failed.
    bool settingsTaken = mk_Msr_SetLightModeFlt(handle, 1, m_fFlickerFrequency);
    // The kit call stands to the left of &&, since on the right it would be skipped once
    // settingsTaken is false.
    settingsTaken = mk_Msr_SetLightMode_AutoExp(handle, 0) && settingsTaken;
    settingsTaken = mk_Msr_SetLightMode_CycleNumber(handle, 1) && settingsTaken;
    settingsTaken = mk_Msr_SetLightMode_PreScanPara(handle, 1.0F, 0.3F) && settingsTaken;
    settingsTaken = mk_Msr_SetAutoExpLevel(handle, 1, 20000) && settingsTaken;
    settingsTaken = mk_Msr_SetLightMode_SamplingMode(handle, 1, 0) && settingsTaken;
    if (!settingsTaken || !mk_Msr_SetCMCH(handle, 0)) {
        // After a failed setting the dark measurement counts as lost, so the next
        // CalibrateCalibrator performs it again.
        m_bDarkCalibrated = false;
        return kFailed;
    }
    if (!mk_senr_Msr_Capture(handle, 1, 300)) {
        platform::log::plain("CGS1160B::GetValue() - mk_Msr_Capture is failed.");
        return kFailed;
    }
    // Pairs each kit item with the output member it fills, so a single loop handles fetching,
    // error logging and storing.
    const struct {
        int item;
        double CalibratorOutputInformation::*field;
        const char* name;
    } fetches[] = {{MK_ITEM_X, &CalibratorOutputInformation::X, "X"},
                   {MK_ITEM_Y, &CalibratorOutputInformation::Y, "Y"},
                   {MK_ITEM_Z, &CalibratorOutputInformation::Z, "Z"}};
    for (const auto& fetch : fetches) {
        float value = 0.0F;
        if (!mk_GetData(handle, fetch.item, &value)) {
            platform::log::plain("CGS1160B::GetValue() - mk_GetData %s is failed.", fetch.name);
            return kFailed;
        }
        // Values are stored one by one: if fetching Y fails, output already holds the new X. The
        // caller may use the output only when the call succeeds.
        output.*fetch.field = value;
    }
    // A finished reading has its own code, so callers must not test for kSuccess here.
    return kReadingComplete;
}

int CGS1160B::IsActive() {
    if (m_bInitialised) return kSuccess;
    platform::log::plain("CGS1160B::IsActive() - Calibrator is not initialized");
    return kFailed;
}

int CGS1160B::UnInitCalibrator() {
    if (!m_bInitialised) return kFailed;
    if (m_nDeviceHandle >= 0) mk_CloseSpDev(m_nDeviceHandle);
    m_nDeviceHandle = -1;
    m_bInitialised = false;
    m_bDarkCalibrated = false;
    platform::log::plain("CGS1160B::UnInitCalibrator() - SUCCESS");
    return kSuccess;
}

// The dark measurement, once; a repeated calibration answers success without a kit call.
int CGS1160B::CalibrateCalibrator() {
    if (!m_bInitialised) {
        platform::log::plain("*** CGS1160B::CalibrateCalibrator() - Calibrator is not initialized");
        return kFailed;
    }
    if (m_bDarkCalibrated) return kSuccess;
    // The dark measurement is taken only when all three settings succeed; the first failure skips
    // the rest.
    if (!mk_Msr_AutoDarkCtrl(m_nDeviceHandle, 0) || !mk_Msr_SetExpMode(m_nDeviceHandle, 0) ||
        !mk_Msr_SetMaxExpTime(m_nDeviceHandle, 500000)) {
        m_bDarkCalibrated = false;
        return kFailed;
    }
    m_bDarkCalibrated = mk_senr_Msr_Dark(m_nDeviceHandle);
    return m_bDarkCalibrated ? kSuccess : kFailed;
}

// Sorts its own copy, drops the lowest and the highest sample and averages the positive ones left.
// With five samples 0, 0, 60, 62 and 240, for example, the first 0 and the 240 are dropped, the
// other 0 is skipped, and the result is 61. If no positive sample remains, kFallbackFrequency is
// returned, so GetValue does not receive a zero from missing data.
float CGS1160B::trimmedFlickerMean(std::array<float, kFlickerPasses> samples) {
    std::sort(samples.begin(), samples.end());
    float sum = 0.0F;
    int count = 0;
    for (std::size_t position = 1; position + 1 < samples.size(); ++position) {
        if (samples[position] > 0.0F) {
            sum += samples[position];
            ++count;
        }
    }
    return sum != 0.0F && count > 0 ? sum / static_cast<float>(count) : kFallbackFrequency;
}

// Collects one frequency per pass and stores their trimmed mean for GetValue. Any failure returns
// before the assignment, so the earlier frequency stays in force.
int CGS1160B::GetFPSFreq() {
    platform::log::plain("GS1160B ==> entered GetSensorFPSFreqency");
    std::array<float, kFlickerPasses> samples{};
    bool lastPassHasData = false;
    for (float& sample : samples) {
        if (!mk_flk_SetPara(m_nDeviceHandle, 0x4000, 102400, 100, 1000)) {
            platform::log::plain("CGS1160B::GetFPSFreq() - mk_flk_SetPara is failed.");
            return kFailed;
        }
        if (!mk_flk_Capture(m_nDeviceHandle, 1, 4, 0)) {
            platform::log::plain("CGS1160B::GetFPSFreq() - mk_flk_Capture is failed.");
            return kFailed;
        }
        float percent = 0.0F;
        float index = 0.0F;
        float jeita = 0.0F;
        // Plain assignment starts the flag anew in each pass, so after the loop it speaks for the
        // last pass only. The calls below stand to the left of && so that each item is fetched
        // even after one failed. Percent, index and jeita serve only this check.
        lastPassHasData = mk_flk_GetData(m_nDeviceHandle, MK_FLK_PERCENT, &percent);
        lastPassHasData = mk_flk_GetData(m_nDeviceHandle, MK_FLK_FREQUENCY, &sample) && lastPassHasData;
        lastPassHasData = mk_flk_GetData(m_nDeviceHandle, MK_FLK_INDEX, &index) && lastPassHasData;
        lastPassHasData = mk_flk_GetData(m_nDeviceHandle, MK_FLK_JEITA, &jeita) && lastPassHasData;
    }
    if (!lastPassHasData) {
        platform::log::plain("CGS1160B::GetFPSFreq() - mk_flk_GetData is failed.");
        return kFailed;
    }
    m_fFlickerFrequency = trimmedFlickerMean(samples);
    platform::log::plain("GS1160B ==> entered GetSensorFPSFreqency %f", static_cast<double>(m_fFlickerFrequency));
    return kSuccess;
}

int CGS1160B::ReservedOperation() { return kSuccess; }
int CGS1160B::SetLEDControl(int) { return initialisedOr(kSuccess); }
int CGS1160B::SetAmbientLightControlReg(int) { return initialisedOr(kSuccess); }
int CGS1160B::ReadAmbientLightLevel(std::string&) { return initialisedOr(kSuccess); }
int CGS1160B::SetMeasurementTime(float) { return initialisedOr(kSuccess); }
int CGS1160B::ReadDiffuserPosition(int, std::uint16_t*) { return initialisedOr(kSuccess); }
int CGS1160B::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return initialisedOr(kSuccess); }
int CGS1160B::DisableButtonEvents(eCalibratorType) { return kSuccess; }

int CGS1160B::SetCorrectionMatrixIndex(int index) {
    // Stored even when not initialised; the next matrix transfer in either direction uses this
    // index.
    m_nCorrectionMatrixIndex = index;
    return initialisedOr(kSuccess);
}

// Returns 0 when the transfer may go ahead. The callers treat any other value as a refusal and
// return it, so kFailed must not be zero.
int CGS1160B::matrixTransferRefusal(const char* operation) const {
    if (!m_bInitialised) {
        platform::log::plain("CGS1160B::%s() - Calibrator is not initialized", operation);
        return kFailed;
    }
    if (m_nDeviceHandle < 0) {
        platform::log::plain("CGS1160B::%s() - Calibrator is not open", operation);
        return kFailed;
    }
    return 0;
}

int CGS1160B::GetCorrectionMatrix() {
    if (const int refusal = matrixTransferRefusal("GetCorrectionMatrix")) return refusal;
    char matrix[MK_NAME_SIZE] = {};
    if (!mk_Msr_GetCorrMatrixPara(m_nDeviceHandle, m_nCorrectionMatrixIndex, matrix)) {
        platform::log::plain("CGS1160B::GetCorrectionMatrix() - mk_Msr_GetCorrMatrixPara is failed.");
        return kMatrixTransferFailed;
    }
    // Reached only after a successful transfer, so a failed one keeps the earlier matrix text.
    metrova::records::copyBoundedText(m_szCorrectionMatrix, metrova::devices::boundedText(matrix));
    return kSuccess;
}

// Sends the text held in m_szCorrectionMatrix to the index chosen with SetCorrectionMatrixIndex.
// After GetCorrectionMatrix, changing the index first writes the same matrix to another place.
int CGS1160B::SetCorrectionMatrix() {
    if (const int refusal = matrixTransferRefusal("SetCorrectionMatrix")) return refusal;
    if (!mk_Msr_SetCorrMatrixPara(m_nDeviceHandle, m_nCorrectionMatrixIndex, m_szCorrectionMatrix)) {
        platform::log::plain("CGS1160B::SetCorrectionMatrix() - mk_Msr_SetCorrMatrixPara is failed.");
        return kMatrixTransferFailed;
    }
    return kSuccess;
}
