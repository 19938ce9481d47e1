/*
 * Drives the instrument through the I1STUDIO kit and turns kit statuses into this class's own
 * codes. InitCalibrator stores the mode, registers onKitMessage with the manager as its context
 * and reads the information texts; GetValue and CalibrateCalibrator then act on the stored mode.
 * The kit calls onKitMessage when the sensor moves; it updates the dial state shared by all
 * objects and passes a copy of the event to the manager. UnInitCalibrator removes the handler and
 * resets the kit.
 */
#include "devices/CXRiteColorMunki.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/kits/i1studio/I1Studio.h"
#include "devices/KitErrorTable.h"
#include "manager/CColorimeterDeviceManager.h"
#include "records/BoundedText.h"

using metrova::devices::KitStatusCode;
using metrova::records::copyBoundedText;

namespace {

// Each pair is a kit status and the code returned for it: 1 to 16 become 152 to 167, 1000 to 1002
// become 168 to 170, and 2000 to 2003 become 171 to 174. The array size must follow the number of
// pairs, since a larger size would add pairs of zeros.
constexpr std::array<KitStatusCode, 23> kColorMunkiKitStatuses{{
    {1, 152},    {2, 153},    {3, 154},    {4, 155},    {5, 156},    {6, 157},    {7, 158},    {8, 159},
    {9, 160},    {10, 161},   {11, 162},   {12, 163},   {13, 164},   {14, 165},   {15, 166},   {16, 167},
    {1000, 168}, {1001, 169}, {1002, 170}, {2000, 171}, {2001, 172}, {2002, 173}, {2003, 174},
}};
constexpr metrova::devices::KitErrorTable kKitErrors(kColorMunkiKitStatuses, CXRiteColorMunki::kSuccess);

// The kit status for a measurement mode the instrument does not offer.
constexpr int kModeNotAvailable = 14;
// The kit status taken when the current mode has no self-calibration.
constexpr int kNoCalibrationForMode = 5;

// The position of a key is also its slot in kitInfoTexts, so "SDKVersion" always lands in slot 2.
// Reordering the keys moves the texts that callers read.
constexpr std::array<const char*, 8> kInformationKeys{"SerialNumber",    "Supplier",           "SDKVersion",
                                                      "SDKVersionMajor", "SDKVersionMinor",    "SDKVersionRevision",
                                                      "SDKVersionBuild", "SDKVersionSuffix"};

// The dial event and last position are shared by every object of the class;
// the kit's thread writes them, so they are read and written under this lock.
struct DialState {
    std::mutex mutex;
    S_CALIBRATOR_EVENT_INFO event;
    // Lies outside the 0 to 3 that the handler stores, so 4 means no known position has been
    // reported yet.
    int lastPosition = 4;
};

// A function-local static is built on first use, and the language makes that safe when two threads
// arrive together.
DialState& dialState() {
    static DialState state;
    return state;
}

const char* measurementModeName(CalibratorMesurementMode mode) {
    switch (mode) {
    case e_MODE_STUDIO_REFLECTANCE: return "SingleReflectance";
    case e_MODE_STUDIO_EMISSION: return "SingleEmission";
    case e_MODE_STUDIO_AMBIENT: return "SingleAmbientLight";
    case e_MODE_STUDIO_SCANNING: return "ScanningReflectance";
    default: return nullptr;
    }
}

}  // namespace

int CXRiteColorMunki::mapKitStatus(int kitStatus) { return kKitErrors.map(kitStatus); }

int CXRiteColorMunki::lastSensorPosition() {
    std::lock_guard lock(dialState().mutex);
    return dialState().lastPosition;
}

int CXRiteColorMunki::InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                     CColorimeterDeviceManager* eventSink, sCalibratorExtraInitValues) {
    if (m_bOpen) return kAlreadyOpen;
    if (mode == e_MODE_GENERIC || mode == e_MODE_DEFAULT) return kRefused;
    if (I1STUDIO_IsConnected() != I1STUDIO_OK) {
        m_bOpen = false;
        return kNoInstrument;
    }
    m_eType = type;
    m_eMode = mode;
    m_bOpen = true;
    // No handler is registered and no texts are read on this path, but m_bOpen is already true.
    // Another InitCalibrator therefore answers kAlreadyOpen until UnInitCalibrator has succeeded.
    if (eventSink == nullptr) return kRefused;  // the instrument stays open
    // The handler is static, so the manager travels as the context pointer. It must stay alive
    // until UnInitCalibrator removes the handler.
    I1STUDIO_AddDeviceMessageHandler(&CXRiteColorMunki::onKitMessage, eventSink);
    m_pEventSink = eventSink;
    readKitInfoTexts(m_information);
    return kSuccess;
}

void CXRiteColorMunki::readKitInfoTexts(CalibratorInformation& information) const {
    for (std::size_t index = 0; index < kInformationKeys.size(); ++index) {
        copyBoundedText(information.kitInfoTexts[index], I1STUDIO_GetOption(kInformationKeys[index]));
    }
}

std::int32_t CXRiteColorMunki::onKitMessage(std::int32_t message, const char* text, void* context) {
    if (message != I1STUDIO_MESSAGE_SENSOR_MOVED) return kSuccess;
    const std::int32_t positionCode = I1STUDIO_GetSensorPosition();
    S_CALIBRATOR_EVENT_INFO event;
    {
        DialState& state = dialState();
        std::lock_guard lock(state.mutex);
        // An unlisted code keeps the last position. The update comes before the context test, so
        // lastSensorPosition is current even without a manager.
        switch (positionCode) {
        case I1STUDIO_SENSOR_POSITION_0: state.lastPosition = 0; break;
        case I1STUDIO_SENSOR_POSITION_1: state.lastPosition = 1; break;
        case I1STUDIO_SENSOR_POSITION_2: state.lastPosition = 2; break;
        case I1STUDIO_SENSOR_POSITION_3: state.lastPosition = 3; break;
        default: break;
        }
        if (context == nullptr) return kSuccess;
        state.event.eventKind = kEventKindSensorDial;
        copyBoundedText(state.event.deviceName, "colormunki");
        copyBoundedText(state.event.vendorId, "0971");
        copyBoundedText(state.event.productId, "2007");
        state.event.spareValue = 0;
        copyBoundedText(state.event.deviceText, text != nullptr ? std::string_view(text) : std::string_view());
        state.event.eventCode = state.lastPosition;
        // Copied under the lock and delivered after it is released. The mutex is not recursive, so
        // a manager that called lastSensorPosition from its callback would otherwise deadlock.
        event = state.event;
    }
    static_cast<CColorimeterDeviceManager*>(context)->OnCalibratorDeviceMessage(&event);
    return kSuccess;
}

int CXRiteColorMunki::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bOpen) return kNotOpen;
    readKitInfoTexts(information);
    return kSuccess;
}

// Returns a raw kit status, which GetValue maps; kModeNotAvailable is such a status too and
// becomes 165. The steps run in order and the first failure ends the measurement.
int CXRiteColorMunki::measure(const char* measurementMode, bool isEmission, float tristimulus[3]) {
    if (I1STUDIO_GetOption("AvailableMeasurementModes").find(measurementMode) == std::string::npos) {
        return kModeNotAvailable;
    }
    if (const int set = I1STUDIO_SetOption("MeasurementMode", measurementMode); set != I1STUDIO_OK) return set;
    if (isEmission) {
        if (const int set = I1STUDIO_SetOption("Colorimetric.Illumination", "Emission"); set != I1STUDIO_OK) return set;
    }
    if (const int triggered = I1STUDIO_TriggerMeasurement(); triggered != I1STUDIO_OK) return triggered;
    // The colour space has to be chosen before the values are fetched, because GetValue stores
    // them as X, Y and Z.
    if (const int set = I1STUDIO_SetOption("ColorSpaceDescription.Type", "CIEXYZ"); set != I1STUDIO_OK) return set;
    return I1STUDIO_GetTriStimulus(tristimulus, 0);
}

int CXRiteColorMunki::GetValue(CalibratorOutputInformation& output) {
    if (!m_bOpen) return kNotOpen;
    float tristimulus[3] = {};
    int status = I1STUDIO_OK;
    if (m_eMode == e_MODE_STUDIO_REFLECTANCE) {
        status = measure("SingleReflectance", false, tristimulus);
    } else if (m_eMode == e_MODE_STUDIO_EMISSION) {
        status = measure("SingleEmission", true, tristimulus);
    } else {
        // Output is left as the caller passed it, so kSuccess alone does not prove that a new
        // reading was taken.
        return kSuccess;  // this mode takes no reading
    }
    if (status != I1STUDIO_OK) {
        // Clearing the output keeps an earlier reading from being taken for the result of the
        // failed one.
        output = CalibratorOutputInformation{};
        return mapKitStatus(status);
    }
    output.X = tristimulus[0];
    output.Y = tristimulus[1];
    output.Z = tristimulus[2];
    return kSuccess;
}

int CXRiteColorMunki::IsActive() {
    if (!m_bOpen) return kNotOpen;
    return mapKitStatus(I1STUDIO_IsConnected());
}

int CXRiteColorMunki::UnInitCalibrator() {
    if (!m_bOpen) return kNotOpen;
    // Removed before the sink is forgotten and the kit reset, so that the kit no longer holds the
    // manager pointer.
    I1STUDIO_RemoveDeviceMessageHandler(&CXRiteColorMunki::onKitMessage);
    m_pEventSink = nullptr;
    // A failed reset leaves m_bOpen, type and mode as they were, so UnInitCalibrator can be called
    // again.
    if (const int reset = I1STUDIO_SetOption("Reset", "All"); reset != I1STUDIO_OK) return mapKitStatus(reset);
    m_eType = e_CALIBRATOR_NONE;
    m_eMode = e_MODE_GENERIC;
    m_bOpen = false;
    return kSuccess;
}

int CXRiteColorMunki::CalibrateCalibrator() {
    if (!m_bOpen) return kNotOpen;
    int status = I1STUDIO_OK;
    // A mode with a kit name is selected first, so that the calibration applies to it; if
    // selecting it fails, no calibration is run.
    if (const char* modeName = measurementModeName(m_eMode)) {
        status = I1STUDIO_SetOption("MeasurementMode", modeName);
        if (status == I1STUDIO_OK) status = I1STUDIO_Calibrate();
    } else if (m_eMode == e_MODE_GENERIC || m_eMode == e_MODE_DEFAULT) {
        status = kNoCalibrationForMode;
    } else {
        status = I1STUDIO_Calibrate();
    }
    // Follows the latest attempt, so a failed calibration withdraws an earlier success.
    m_bSelfCalibrated = status == I1STUDIO_OK;
    return mapKitStatus(status);
}

int CXRiteColorMunki::ReservedOperation() { return kNotSupported; }
int CXRiteColorMunki::SetLEDControl(int) { return openOr(kNotSupported); }
int CXRiteColorMunki::ReadAmbientLightLevel(std::string&) { return openOr(kNotSupported); }
int CXRiteColorMunki::SetMeasurementTime(float) { return openOr(kNotSupported); }
int CXRiteColorMunki::ReadDiffuserPosition(int, std::uint16_t*) { return openOr(kNotSupported); }
int CXRiteColorMunki::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) { return openOr(kSuccess); }
int CXRiteColorMunki::DisableButtonEvents(eCalibratorType) { return kSuccess; }

// 1 measures emission, 0 ambient light; other values keep the mode.
int CXRiteColorMunki::SetAmbientLightControlReg(int value) {
    if (!m_bOpen) return kNotOpen;
    m_nAmbientControl = value;
    // The stored mode decides what the next GetValue does: after 1 it measures emission, after 0
    // it returns kSuccess without a reading. The kit itself is not called here.
    if (value == 1) m_eMode = e_MODE_STUDIO_EMISSION;
    if (value == 0) m_eMode = e_MODE_STUDIO_AMBIENT;
    return kAmbientControlSet;
}
