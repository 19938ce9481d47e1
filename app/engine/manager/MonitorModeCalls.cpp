// The monitor's states before and after a calibration, its normal state, the
// on-screen progress bar, peak brightness and the picture mode of monitors
// with several EDIDs.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "manager/AppManagerCodes.h"
#include "manager/DIRIAppManager.h"
#include "platform/Logger.h"
#include "platform/panelink/PanelinkCodes.h"

namespace lumivane::manager {
namespace {

// Both mode numbers go to ChangePictureMode unchanged and are not ids for kPictureModeValues; a
// model that is not listed never has them sent, because its state comes from the LUT calls.
constexpr int kPreCalibrationPictureMode = 19;
constexpr int kPostCalibrationPictureMode = 18;
constexpr int kEngineRefused = 1;
constexpr int kMultiEdidReads = 5;
// Bit 9, mask 0x200, in the word read from eOpcodePanelInformation.
constexpr unsigned short kForcePictureModeBit = 1U << 9;
constexpr int kForcedPictureModeFlag = 0x8000;
constexpr unsigned int kLargestProgressValue = 0xFFFF;

// Picture-mode ids 2..11 in order; every other id is the calibration mode's 27.
constexpr int kPictureModeValues[] = {50, 23, 56, 51, 52, 53, 26, 15, 55, 54};
// Subtracted from an id to get its index in kPictureModeValues, so the first entry must stay the
// value of id 2.
constexpr int kFirstMappedPictureMode = 2;
constexpr int kDefaultPictureModeValue = 27;

}  // namespace

// Takes m_mutex because setCalibrationState looks models up in these tables under the same mutex,
// possibly on another thread.
void DIRIAppManager::setRunModelTables(RunModelTables tables) {
    std::lock_guard lock(m_mutex);
    m_runModelTables = std::move(tables);
}

// Listed models switch to a picture mode that holds the state; the others have
// the engine load the state's 1D LUTs.
int DIRIAppManager::setCalibrationState(int pictureMode, int (DIRIEngWrapper::*lutState)()) {
    // The instrument lease is tested for null and not used otherwise: without an instrument
    // manager the answer is success and the monitor is left as it is, even when the engine is
    // missing too.
    const auto instruments = m_deviceManager.lease();
    const auto engine = m_engWrapper.lease();
    if (instruments == nullptr) return kSuccess;
    if (engine == nullptr) return kNotInitialized;
    bool usesPictureMode = false;
    {
        // The lock covers the lookup of the current model alone. It is released before the engine
        // is called, since callbacks such as postPatch and runReports take the same mutex.
        std::lock_guard lock(m_mutex);
        usesPictureMode = m_runModelTables.showsCalibrationStatesAsPictureModes(m_strCurrentMonitorModelName);
    }
    const int answer =
        usesPictureMode ? engine->ChangePictureMode(pictureMode) : ((*engine).*lutState)();
    // The engine's own failure codes are not passed on; each becomes 1.
    return answer != kSuccess ? kEngineRefused : kSuccess;
}

int DIRIAppManager::SetMonitorInPreCalibrationMode() {
    return setCalibrationState(kPreCalibrationPictureMode, &DIRIEngWrapper::UpdateLUTWithPreCalibrationData);
}

int DIRIAppManager::SetMonitorInPostCalibrationMode() {
    return setCalibrationState(kPostCalibrationPictureMode, &DIRIEngWrapper::UpdateLUTWithPostCalibrationData);
}

// Callers ignore the answer; it is always 1.
int DIRIAppManager::ResetMonitorToNormalMode() {
    const auto engine = m_engWrapper.lease();
    if (engine != nullptr) engine->RestoreOldFirmwareState();
    return 1;
}

// Needs both the initialised flag and an engine wrapper, and turns every engine failure into one
// application code.
int DIRIAppManager::ClearInternalPattern() {
    const auto engine = m_engWrapper.lease();
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->ClearInternalPattern() != kSuccess ? kInternalPatternClearFailed : kSuccess;
}

// The monitor takes a 16-bit value; a larger one is its largest, not a wrapped one.
int DIRIAppManager::SetCurrentvalueOfProgressBar(unsigned int value) {
    const auto engine = m_engWrapper.lease();
    // The flag is read once, so that the logged value and the decision below cannot differ.
    const bool isInitializing = m_isAppInitializationInProgress.load();
    platform::log::plain("SetCurrentvalueOfProgressBar: application initialisation in progress = %d",
                         isInitializing ? 1 : 0);
    if (isInitializing) return kInitializationInProgress;
    if (engine == nullptr) return kNotInitialized;
    // Limits before the call: 70000 is sent as 65535, where cutting it to 16 bits would give 4464.
    return engine->SetCurrentvalueOfProgressBar(std::min(value, kLargestProgressValue));
}

int DIRIAppManager::SetPeakBrightnessWithPictureMode(unsigned int nits, _T_E_PICTUREMODE mode) {
    const auto engine = m_engWrapper.lease();
    // Tested before the initialised flag, so that a caller during start-up is told that
    // initialisation is still running and not that it never happened.
    if (m_isAppInitializationInProgress) return kInitializationInProgress;
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->SetPeakBrightnessWithPictureMode(nits, mode);
}

int DIRIAppManager::GetPeakBrightnessWithPictureMode(unsigned int* nits, _T_E_PICTUREMODE mode) {
    const auto engine = m_engWrapper.lease();
    if (m_isAppInitializationInProgress) return kInitializationInProgress;
    if (!m_bIsInitialized || engine == nullptr) return kNotInitialized;
    return engine->GetPeakBrightnessWithPictureMode(nits, mode);
}

// A failed read counts as 0 and so as unsupported. A word of 0x0200 answers true, 0x01FF answers
// false.
bool DIRIAppManager::IsForceChangePictureModeSupported() {
    const unsigned short value =
        readOpcodeRetrying(eOpcodePanelInformation, kMultiEdidReads, std::chrono::milliseconds(0)).value_or(0);
    const bool isSupported = (value & kForcePictureModeBit) != 0;
    platform::log::plain("Multi EDID --> bIsForceChangePictureModeSupported = %d", isSupported ? 1 : 0);
    return isSupported;
}

void DIRIAppManager::ForceChangePictureModeWithMultiEDIDMonitor(int pictureModeValue) {
    if (!IsForceChangePictureModeSupported()) return;
    platform::log::plain("Multi EDID --> Setting Pic opcode");
    // The flag is added to the picture-mode value in the same word: 50 (0x32) is sent as 0x8032,
    // which still fits the 16 bits MCCEngSetOpcodeVal accepts. The answer of the write is dropped.
    MCCEngSetOpcodeVal(eOpcodePictureMode, pictureModeValue | kForcedPictureModeFlag);
}

// Id 2 has index 0 and gives 50, id 11 has index 9 and gives 54. Id 1 has index -1 and id 12 has
// index 10, so both give 27. The index is signed, which is what lets the first test catch ids
// below 2.
int DIRIAppManager::ConvertPictureModeIDtoPictureModeValue(_T_E_PICTUREMODE id) {
    const int index = static_cast<int>(id) - kFirstMappedPictureMode;
    if (index < 0 || index >= static_cast<int>(std::size(kPictureModeValues))) return kDefaultPictureModeValue;
    return kPictureModeValues[index];
}

}  // namespace lumivane::manager
