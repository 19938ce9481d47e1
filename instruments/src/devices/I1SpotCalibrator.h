#pragma once

#include <cstdint>

#include "metrova/ICalibrator.h"
#include "devices/KitErrorTable.h"

namespace metrova::devices {

// The calls of one i1Pro framework (I1_ or I1PRO3_), as the class makes them.
struct I1SpotKitCalls {
    using Handle = std::uintptr_t;
    using EventHandler = void (*)(std::uint32_t message, Handle device, void* context);

    int (*getDevices)(Handle** devices, std::uint32_t* count);
    int (*openDevice)(Handle device);
    int (*registerDeviceEventHandler)(EventHandler handler, void* context);
    std::uint32_t (*getOption)(Handle device, const char* key, char* buffer, std::uint32_t* bufferSize);
    int (*setOption)(Handle device, const char* key, const char* value);
    int (*calibrate)(Handle device);
    int (*triggerMeasurement)(Handle device);
    int (*getTriStimulus)(Handle device, float tristimulus[3], std::int32_t index);
    int (*closeDevice)(Handle device);
};

struct I1SpotCodes {
    int success;
    int notOpen;
    int alreadyOpen;
    int refused;             // mode refused, open failed, no event sink
    int notSupported;
    int deviceQueryFailed;
    int severalInstruments;
};

// The log lines of one class, in the order of its steps.
struct I1SpotLogLines {
    const char* getDevices;
    const char* openDevice;
    const char* registerHandler;
    const char* serialNumber;
    const char* hardwareRevision;
    const char* deviceType;
    const char* triggering;
    const char* triggered;
    const char* readTriStimulus;
    const char* closeDevice;
    const char* measurementMode;
    const char* calibrate;
    const char* colorSpace;
};

// Writes one line for a kit message (button, attached, removed) and forwards nothing.
void logSpotDeviceEvent(std::uint32_t message, I1SpotKitCalls::Handle device, std::uint32_t attachedMessage,
                        std::uint32_t removedMessage);

template <std::uint32_t AttachedMessage, std::uint32_t RemovedMessage>
void onSpotDeviceEvent(std::uint32_t message, I1SpotKitCalls::Handle device, void*) {
    logSpotDeviceEvent(message, device, AttachedMessage, RemovedMessage);
}

struct I1SpotProfile {
    I1SpotKitCalls kit;
    I1SpotKitCalls::EventHandler eventHandler;
    I1SpotCodes codes;
    KitErrorTable kitErrors;
    CalibratorMesurementMode idleMode;
    CalibratorMesurementMode measuringMode;
    I1SpotLogLines log;
};

// An i1Pro spectrophotometer through its framework: spot emission readings as
// CIE XYZ. The i1Pro and i1Pro3 classes are this class with their own profile.
class I1SpotCalibrator : public ICalibrator {
public:
    explicit I1SpotCalibrator(const I1SpotProfile& profile);
    ~I1SpotCalibrator() override = default;
    I1SpotCalibrator(const I1SpotCalibrator&) = delete;
    I1SpotCalibrator& operator=(const I1SpotCalibrator&) = delete;

    int InitCalibrator(eCalibratorType type, CalibratorMesurementMode mode, CColorimeterDeviceManager* eventSink,
                       sCalibratorExtraInitValues extraValues) override;
    int GetDeviceInformation(CalibratorInformation& information) override;
    int GetValue(CalibratorOutputInformation& output) override;
    int IsActive() override;
    int UnInitCalibrator() override;
    int CalibrateCalibrator() override;
    int ReservedOperation() override;
    int SetLEDControl(int value) override;
    int SetAmbientLightControlReg(int value) override;
    int ReadAmbientLightLevel(std::string& level) override;
    int SetMeasurementTime(float seconds) override;
    int ReadDiffuserPosition(int type, std::uint16_t* position) override;
    int SetBackLightPanelType(eCalibratorType type, eBackLightPanelType panelType) override;
    int DisableButtonEvents(eCalibratorType type) override;

private:
    int openOr(int code) const { return m_bOpen ? code : m_profile.codes.notOpen; }
    int mapped(int kitStatus) const { return m_profile.kitErrors.map(kitStatus); }
    // Asks the kit for one option's text; empty when it has none.
    bool queryOption(const char* key, const char* logLine);

    const I1SpotProfile& m_profile;
    CalibratorInformation m_information;
    bool m_bOpen = false;
    bool m_bSelfCalibrated = false;
    CalibratorMesurementMode m_eMode;
    eCalibratorType m_eType = e_CALIBRATOR_NONE;
    CColorimeterDeviceManager* m_pEventSink = nullptr;
    I1SpotKitCalls::Handle m_hDevice = 0;
    std::uint32_t m_nDeviceCount = 0;
    char m_szOptionText[256] = {};
    std::uint32_t m_nOptionTextSize = sizeof m_szOptionText;
};

}  // namespace metrova::devices
