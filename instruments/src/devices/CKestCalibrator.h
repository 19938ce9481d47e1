#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "metrova/ICalibrator.h"
#include "devices/KestCalibratorModule.h"
#include "platform/devices/HidTransport.h"

// The monitor maker's own USB-HID colorimeter. Button presses, while the
// button is watched, reach the manager as events of kind 13 on the device's
// reader thread.
class CKestCalibrator final : public ICalibrator {
public:
    static constexpr int kFailed = 101;  // a reading failed; not active; no button watch to stop
    static constexpr int kSuccess = 102;
    static constexpr int kAlreadyConnected = 103;
    static constexpr int kNotConnected = 105;
    static constexpr int kOpenFailed = 110;
    static constexpr int kNotOffered = 112;
    static constexpr int kPanelTypeSet = 40;
    static constexpr int kUnInitFailed = 111;  // the manager's answer when closing fails
    static constexpr std::int32_t kButtonEventKind = 13;

    explicit CKestCalibrator(
        metrova::transport::HidTransportOpener opener = metrova::transport::hidapiTransportOpener());
    ~CKestCalibrator() override;
    CKestCalibrator(const CKestCalibrator&) = delete;
    CKestCalibrator& operator=(const CKestCalibrator&) = delete;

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

    // Watches the button again (after a reading stopped the watch). 102,
    // whether the watch started or not (the log says which).
    int StartButtonWatch();

private:
    int startButtonWatch();
    void onButtonPressed();

    CalibratorInformation m_information;
    std::atomic<bool> m_bConnected{false};
    std::int16_t m_nMeasurementTime = 5;
    std::mutex m_operationMutex;
    std::atomic<CColorimeterDeviceManager*> m_pEventSink{nullptr};
    metrova::devices::KestCalibratorModule m_module;
};
