#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "metrova/ICalibrator.h"
#include "manager/InstrumentExtensions.h"
#include "transport/SerialPortRoutines.h"

class NSKClmtr;

// Klein Instruments' K-10 colorimeter (type 21) behind its USB serial adapter,
// through Klein's framework. A reading is retried while the instrument says it
// is not good yet, and is reported only when it is.
class CK10Calibrator final : public ICalibrator, public metrova::manager::IAimingLightCheck {
public:
    static constexpr int kSuccess = 526;
    static constexpr int kNotOpen = 516;
    static constexpr int kAlreadyOpen = 520;
    static constexpr int kNoAdapter = 527;
    static constexpr int kReadFailed = 513;  // not open, or no good reading within the retries
    static constexpr int kClosed = 512;
    static constexpr int kNoAimingLights = 512;
    static constexpr int kAimingLights = 525;
    static constexpr int kMaximumWaits = 5;
    static constexpr metrova::transport::SerialPortProfile kSerialPort{0x0403, 0x6001, kSuccess, kNoAdapter,
                                                                        kNoAdapter, 9600, false};

    CK10Calibrator();
    ~CK10Calibrator() override;
    CK10Calibrator(const CK10Calibrator&) = delete;
    CK10Calibrator& operator=(const CK10Calibrator&) = delete;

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

    // The error bits left once the harmless ones are cleared; with any left,
    // the framework stops measuring and the bits of that stop are cleared too.
    static int AnalyseMeasurementError(int errorCode, NSKClmtr* framework);
    int CheckAimingLights() override;

    // True when an error code carries no bit beyond the harmless ones.
    static bool isGoodReading(int errorCode);

private:
    int openOr(int code) const { return m_bOpen ? code : kNotOpen; }

    CalibratorInformation m_information;
    bool m_bOpen = false;
    std::int16_t m_nMeasurementTime = 5;
    std::unique_ptr<NSKClmtr> m_framework;
    std::string m_strPortPath;
};
