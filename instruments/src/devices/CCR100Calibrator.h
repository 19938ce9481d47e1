#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metrova/ICalibrator.h"
#include "devices/CR100Protocol.h"
#include "manager/InstrumentExtensions.h"
#include "transport/LineStream.h"
#include "transport/SerialPortRoutines.h"

// The CR-100 and CR-250 colorimeters over their own text protocol on a USB
// serial port that the user chose. Calls from the manager are serialised; a
// receive thread gathers reply lines, and each request reads its reply with a
// time limit.
class CCR100Calibrator final : public ICalibrator, public metrova::manager::IUserMatrixOperations {
public:
    static constexpr int kSuccess = 416;
    static constexpr int kNotActive = 415;
    static constexpr int kNotConnected = 419;
    static constexpr int kAlreadyConnected = 423;
    static constexpr int kNoDiffuser = 426;
    static constexpr int kStepDone = 428;
    static constexpr int kPortNotFound = 429;
    static constexpr int kPortNotOpenable = 430;
    static constexpr int kNoValidReply = 432;  // no reply in time, an error reply, or no receive thread
    static constexpr int kUnInitFailed = 425;  // the manager's answer when closing fails

    static constexpr metrova::transport::SerialPortProfile kSerialPort{
        0x2799, 0x0002, kStepDone, kPortNotFound, kPortNotOpenable, 9600, true};
    // How long one reply line may take (scaled by the platform clock).
    static constexpr std::chrono::seconds kReplyLimit{15};
    // "Invalid" is answered by measuring again, at most this many times in a row.
    static constexpr int kMeasurementRepeats = 4;

    CCR100Calibrator();
    ~CCR100Calibrator() override;
    CCR100Calibrator(const CCR100Calibrator&) = delete;
    CCR100Calibrator& operator=(const CCR100Calibrator&) = delete;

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

    int GetDeviceNameInfo(std::string& name) override;
    int GetCurrentMatrixInfo(int& matrix) override;
    int GetUserCalibModeInfo(int& mode) override;
    int GetUserMatrixInfo(std::vector<CR100Matrix>& matrices) override;
    int SetUserCalibModeInfo(int mode) override;
    int SetUserMatrixInfo(int matrix) override;
    int GetUserMatchInfo(std::vector<CR100Match>& matches) override;
    int SetUserMatchInfo(int match) override;
    int GetCurrentMatchInfo(int& match) override;

private:
    int openPort(const sCalibratorExtraInitValues& extraValues);
    void closePort();
    void releaseStream();
    void onPortGone();
    int connectedOr(int code) const;

    // Sends `command` after dropping whatever came before it and waits for one reply line.
    metrova::transport::Reply requestLine(std::string_view command);
    // One measurement: "M", repeated after "Invalid", then "RM XYZ".
    int measure(metrova::devices::cr100::XyzReading& reading);
    // A request whose one-line reply must be "OK" or "None": the line, or empty.
    std::optional<std::string> queryLine(std::string_view command);
    int readUserList(metrova::devices::cr100::UserList list, std::vector<metrova::devices::cr100::ListEntry>& entries);
    int sendSetting(const std::string& line);

    CalibratorInformation m_information;
    std::atomic<bool> m_bConnected{false};
    std::int16_t m_nMeasurementTime = 5;
    std::mutex m_operationMutex;
    std::string m_strPortPath;
    std::unique_ptr<metrova::transport::LineStream> m_stream;
};
