/*
 * Runs one i1Pro instrument through the function table, result codes and log lines of its profile.
 * InitCalibrator finds and opens the device and registers the event handler, CalibrateCalibrator
 * prepares it for spot emission in CIE XYZ, GetValue triggers and reads, and UnInitCalibrator
 * closes it. GetValue does not check that the calibration was done, so the caller keeps that
 * order. m_bOpen guards the operations that reach the device, and kit errors while measuring,
 * calibrating and closing are translated by the profile's error table.
 */
#include "devices/I1SpotCalibrator.h"

#include "platform/Logger.h"
#include "devices/KitText.h"
#include "records/BoundedText.h"

namespace metrova::devices {

// The profile is held by reference and must outlive this object.
I1SpotCalibrator::I1SpotCalibrator(const I1SpotProfile& profile) : m_profile(profile), m_eMode(profile.idleMode) {}

int I1SpotCalibrator::InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode,
                                     CColorimeterDeviceManager* eventSink, sCalibratorExtraInitValues) {
    const I1SpotCodes& codes = m_profile.codes;
    // A second call leaves the open instrument, its mode and its event sink as they are.
    if (m_bOpen) return codes.alreadyOpen;
    // Idle modes are refused before the kit is called. Other modes do open the instrument, but
    // GetValue and CalibrateCalibrator work in the profile's measuring mode only.
    if (mode == e_MODE_DEFAULT || mode == e_MODE_I1PRO_IDLE) return codes.refused;

    platform::log::plain("%s", m_profile.log.getDevices);
    I1SpotKitCalls::Handle* devices = nullptr;
    m_nDeviceCount = 0;
    if (m_profile.kit.getDevices(&devices, &m_nDeviceCount) != 0) {
        m_bOpen = false;
        return codes.deviceQueryFailed;
    }
    // An empty list has no first handle: no instrument was found.
    if (devices == nullptr || m_nDeviceCount == 0) {
        m_bOpen = false;
        return codes.deviceQueryFailed;
    }
    m_hDevice = devices[0];
    // With two or more instruments connected none is opened, since nothing here could tell which
    // one is meant.
    if (m_nDeviceCount >= 2) {
        m_bOpen = false;
        return codes.severalInstruments;
    }

    platform::log::plain("%s", m_profile.log.openDevice);
    if (m_profile.kit.openDevice(m_hDevice) != 0) {
        m_bOpen = false;
        return codes.refused;
    }
    // Type and mode are stored only once the device is open. The calibration flag is cleared so
    // that each newly opened instrument is calibrated again.
    m_eType = type;
    m_eMode = mode;
    m_bOpen = true;
    m_bSelfCalibrated = false;

    if (eventSink == nullptr) return codes.refused;  // the instrument stays open
    platform::log::plain("%s", m_profile.log.registerHandler);
    m_profile.kit.registerDeviceEventHandler(m_profile.eventHandler, eventSink);
    // The same pointer has gone to the kit as the handler's context, so the sink must live until
    // the handler is unregistered.
    m_pEventSink = eventSink;
    return codes.success;
}

void logSpotDeviceEvent(std::uint32_t message, I1SpotKitCalls::Handle device, std::uint32_t attachedMessage,
                        std::uint32_t removedMessage) {
    // The handle is an integer of pointer width, which differs between platforms; the cast makes
    // it match %llx on all of them.
    const auto handle = static_cast<unsigned long long>(device);
    // The button message is 1 for every profile, while the attached and removed numbers are
    // supplied by the caller.
    if (message == 1) {
        platform::log::plain(" 'Button pressed'  0x%llx", handle);
    } else if (message == attachedMessage) {
        platform::log::plain(" 'Device attached' 0x%llx", handle);
    } else if (message == removedMessage) {
        platform::log::plain(" 'Device removed'  0x%llx", handle);
    } else {
        platform::log::plain(" 'Unknown' %u 0x%llx", message, handle);
    }
}

bool I1SpotCalibrator::queryOption(const char* key, const char* logLine) {
    platform::log::plain("%s", logLine);
    // The size word is the buffer's own before every query, so a size the kit
    // reported back can never let the next query write past the buffer.
    m_nOptionTextSize = sizeof m_szOptionText;
    return m_profile.kit.getOption(m_hDevice, key, m_szOptionText, &m_nOptionTextSize) != 0;
}

// Each option is optional: where queryOption returns false the caller's field keeps its old
// content, and the result is still success. All three queries share m_szOptionText, so each text
// is copied out before the next query.
int I1SpotCalibrator::GetDeviceInformation(CalibratorInformation& information) {
    if (!m_bOpen) return m_profile.codes.notOpen;
    if (queryOption("SerialNumber", m_profile.log.serialNumber)) {
        records::copyBoundedText(information.serialNumber, boundedText(m_szOptionText));
    }
    if (queryOption("HWRevision", m_profile.log.hardwareRevision)) {
        records::copyBoundedText(information.hardwareRevision, boundedText(m_szOptionText));
    }
    if (queryOption("DeviceTypeKey", m_profile.log.deviceType)) {
        records::copyBoundedText(information.deviceType, boundedText(m_szOptionText));
    }
    return m_profile.codes.success;
}

int I1SpotCalibrator::GetValue(CalibratorOutputInformation& output) {
    if (!m_bOpen) return m_profile.codes.notOpen;
    // The mode is fixed by InitCalibrator, so changing it takes an UnInitCalibrator and a new
    // InitCalibrator.
    if (m_eMode != m_profile.measuringMode) return m_profile.codes.notSupported;
    platform::log::plain("%s", m_profile.log.triggering);
    const int triggered = m_profile.kit.triggerMeasurement(m_hDevice);
    platform::log::plain("%s", m_profile.log.triggered);
    // The line after the trigger is logged on failure too; the status is examined only afterwards.
    if (triggered != 0) return mapped(triggered);
    platform::log::plain("%s", m_profile.log.readTriStimulus);
    float tristimulus[3] = {};
    // The output is written only after a successful read, so a failed one leaves the caller's X, Y
    // and Z unchanged.
    if (const int read = m_profile.kit.getTriStimulus(m_hDevice, tristimulus, 0); read != 0) return mapped(read);
    output.X = tristimulus[0];
    output.Y = tristimulus[1];
    output.Z = tristimulus[2];
    return m_profile.codes.success;
}

// Reports the object's own open flag without asking the kit.
int I1SpotCalibrator::IsActive() { return openOr(m_profile.codes.success); }

int I1SpotCalibrator::UnInitCalibrator() {
    if (!m_bOpen) return m_profile.codes.notOpen;
    // The handler is unregistered before the device closes, so that the kit no longer holds the
    // sink pointer during or after closing.
    m_profile.kit.registerDeviceEventHandler(nullptr, nullptr);
    m_pEventSink = nullptr;
    if (m_hDevice != 0) {
        platform::log::plain("%s", m_profile.log.closeDevice);
        // When closing fails, the handle and m_bOpen stay set, so the caller can try
        // UnInitCalibrator again.
        if (const int closed = m_profile.kit.closeDevice(m_hDevice); closed != 0) return mapped(closed);
        m_hDevice = 0;
    }
    m_bSelfCalibrated = false;
    m_eType = e_CALIBRATOR_NONE;
    m_eMode = m_profile.idleMode;
    m_bOpen = false;
    return m_profile.codes.success;
}

int I1SpotCalibrator::CalibrateCalibrator() {
    if (!m_bOpen) return m_profile.codes.notOpen;
    // One calibration serves until the instrument is closed; further calls return success without
    // touching the device.
    if (m_bSelfCalibrated) return m_profile.codes.success;
    if (m_eMode != m_profile.measuringMode) return m_profile.codes.notSupported;
    platform::log::plain("%s", m_profile.log.measurementMode);
    // The measurement mode is set before calibrating, so that the calibration runs with spot
    // emission selected.
    if (const int set = m_profile.kit.setOption(m_hDevice, "MeasurementMode", "EmissionSpot"); set != 0) {
        return mapped(set);
    }
    platform::log::plain("%s", m_profile.log.calibrate);
    if (const int calibrated = m_profile.kit.calibrate(m_hDevice); calibrated != 0) return mapped(calibrated);
    platform::log::plain("%s", m_profile.log.colorSpace);
    if (const int set = m_profile.kit.setOption(m_hDevice, "ColorSpaceDescription.Type", "CIEXYZ"); set != 0) {
        return mapped(set);
    }
    // Set only after all three steps succeeded: if the colour space is refused, say, the next call
    // starts again from the measurement mode.
    m_bSelfCalibrated = true;
    return m_profile.codes.success;
}

// Answers the same whether open or not; the stubs below go through openOr and report a closed
// instrument first.
int I1SpotCalibrator::ReservedOperation() { return m_profile.codes.notSupported; }
int I1SpotCalibrator::SetLEDControl(int) { return openOr(m_profile.codes.notSupported); }
int I1SpotCalibrator::SetAmbientLightControlReg(int) { return openOr(m_profile.codes.notSupported); }
int I1SpotCalibrator::ReadAmbientLightLevel(std::string&) { return openOr(m_profile.codes.notSupported); }
int I1SpotCalibrator::SetMeasurementTime(float) { return openOr(m_profile.codes.notSupported); }
int I1SpotCalibrator::ReadDiffuserPosition(int, std::uint16_t*) { return openOr(m_profile.codes.notSupported); }
// Accepted without effect: the panel type is neither stored nor sent to the kit.
int I1SpotCalibrator::SetBackLightPanelType(eCalibratorType, eBackLightPanelType) {
    return openOr(m_profile.codes.success);
}

// Removes the whole handler, so attached and removed messages are no longer logged either. Only a
// new InitCalibrator registers it again.
int I1SpotCalibrator::DisableButtonEvents(eCalibratorType) {
    if (!m_bOpen) return m_profile.codes.notOpen;
    m_profile.kit.registerDeviceEventHandler(nullptr, nullptr);
    return m_profile.codes.success;
}

}  // namespace metrova::devices
