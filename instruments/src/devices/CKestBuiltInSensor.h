#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "metrova/ICalibrator.h"
#include "devices/BuiltInSensorProtocol.h"
#include "metrova/KestUsbIds.h"
#include "manager/InstrumentExtensions.h"
#include "transport/ReadFailureRecovery.h"
#include "transport/SerialPortRoutines.h"

namespace platform::devices {
class SerialLine;
}

// The colour sensor built into the maker's monitors, reached through the
// monitor's USB serial bridge. Every request runs on the caller's thread:
// write a packet, give the sensor three seconds, read and check its reply;
// up to three tries.
class CKestBuiltInSensor final : public ICalibrator, public metrova::manager::IBuiltInSensorOperations {
public:
    static constexpr int kFailed = 453;  // initialisation, a reading or a raw reading failed; not active
    static constexpr int kDone = 454;    // the simple operations
    static constexpr int kNotConnected = 457;
    static constexpr int kAlreadyConnected = 461;
    static constexpr int kNoDiffuser = 464;
    static constexpr int kSuccess = 466;  // initialisation, readings and the sensor's own operations
    static constexpr int kPortNotFound = 467;
    static constexpr int kPortNotOpenable = 468;
    static constexpr int kWriteFailed = 469;
    static constexpr int kNoReply = 470;          // nothing read, a failed read, or no open port
    static constexpr int kUnexpectedReply = 471;  // wrong header, too short, error indication 1, target not reached
    static constexpr int kSensorError = 472;      // error indication 3
    static constexpr int kUnInitFailed = 463;     // the manager's answer when closing fails

    static constexpr metrova::transport::SerialPortProfile kSerialPort{
        metrova::kKestUsbVendorId, metrova::kBuiltInSensorUsbProductId, kSuccess, kPortNotFound, kPortNotOpenable,
        19200, false};
    static constexpr int kTries = 3;
    // The sensor's time to answer before its reply is read (scaled by the platform clock).
    static constexpr std::chrono::seconds kAnswerTime{3};

    CKestBuiltInSensor();
    ~CKestBuiltInSensor() override;
    CKestBuiltInSensor(const CKestBuiltInSensor&) = delete;
    CKestBuiltInSensor& operator=(const CKestBuiltInSensor&) = delete;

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

    int GetBuiltInSensorADCValue(CalibratorOutputInformation& output) override;
    int MoveSensorRaiseLowerInfo(T_E_SENSOR_POSITION position) override;
    int GetCorrectionMatrixInfo(double matrix[3][3], double firstVector[3], double secondVector[3]) override;
    int GetUniqueSerialNumberInfo(S_UniqueSerailNumberElement* serialNumber) override;

private:
    using Request = metrova::devices::sensor_packets::Request;
    // Checks and decodes a complete reply: kSuccess, or the failure it found.
    using Decoder = std::function<int(std::span<const std::uint8_t> reply)>;

    int openPort();
    void closePort();
    int connectedOr(int code) const;

    int transact(const Request& request, const Decoder& decode);
    int tryOnce(const Request& request, const Decoder& decode);
    int readReply(const Request& request, std::vector<std::uint8_t>& reply);
    int writeRequest(const Request& request);
    int measure(metrova::devices::sensor_packets::MeasureKind kind, CalibratorOutputInformation& output);
    // The position the sensor reports, or 0 when it does not answer.
    int reportedPosition();

    CalibratorInformation m_information;
    std::atomic<bool> m_bConnected{false};
    std::int16_t m_nMeasurementTime = 5;
    std::mutex m_operationMutex;
    std::string m_strPortPath;
    std::unique_ptr<platform::devices::SerialLine> m_line;
    metrova::transport::ReadFailureRecovery m_readRecovery;
};
