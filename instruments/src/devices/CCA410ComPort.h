#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "metrova/ICalibrator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "manager/InstrumentExtensions.h"
#include "transport/LineChannel.h"
#include "transport/SerialPortRoutines.h"

// The CA-410 colour analyser over its own text protocol on its USB serial port.
// Calls from the manager are serialised; a receive thread collects replies.
class CCA410ComPort final : public ICalibrator, public metrova::manager::IMemoryChannelOperations {
public:
    static constexpr metrova::transport::SerialPortProfile kSerialPort{
        0x132B, 0x210D, metrova::kCa410StepDone, metrova::kCa410PortNotFound, metrova::kCa410PortNotOpenable,
        9600, false};
    // How long a command waits for its reply (scaled by the platform clock).
    static constexpr std::chrono::seconds kReplyLimit{15};
    // How long closing waits for the reply to "communication off".
    static constexpr std::chrono::seconds kTurnOffReplyLimit{1};

    CCA410ComPort();
    ~CCA410ComPort() override;
    CCA410ComPort(const CCA410ComPort&) = delete;
    CCA410ComPort& operator=(const CCA410ComPort&) = delete;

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

    int GetAllChannelInfo(std::array<std::string, 100>& channels) override;
    int GetSelectedChannelInfo(std::string& channel) override;
    int ExecuteZeroCalibration() override;
    int SetCalibrationChannel(std::string channel) override;

private:
    int openPort();
    int sendSetUp(const sCalibratorExtraInitValues& extraValues);
    void turnOff();
    void closePort();
    void releaseChannel();
    void onPortGone();
    // Sends an awaited command; the reply when it came and contains "OK".
    std::optional<std::string> request(std::string_view command);
    int connectedOr(int code) const;

    CalibratorInformation m_information;
    std::atomic<bool> m_bConnected{false};
    std::int16_t m_nMeasurementTime = 5;
    std::mutex m_operationMutex;
    std::string m_strPortPath;
    std::unique_ptr<metrova::transport::LineChannel> m_channel;
};
