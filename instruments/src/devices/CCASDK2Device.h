/*
 * Declares a calibrator whose state is one owned kit connection plus raw pointers reached through
 * it. InitCalibrator builds that state, GetValue measures through it, and UnInitCalibrator or the
 * destructor takes it down. The result codes are class constants, so callers compare return values
 * with these names.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "metrova/ICalibrator.h"
#include "transport/SerialPortRoutines.h"

// Forward declarations keep the kit's header out of this one. The unique_ptr below needs the
// complete type to delete its object, so the constructor and destructor are defined in the source
// file.
class CASDK2Ca200;
class CASDK2Cas;
class CASDK2Ca;
class CASDK2Probes;
class CASDK2OutputProbes;
class CASDK2Probe;
class CASDK2Memory;

// Konica Minolta's CA-410 through the CASDK2 kit (type 17): checks that the
// instrument's USB serial port is there, lets the kit connect, sets the
// instrument up and measures XYZ with luminance, chromaticity and flicker.
class CCASDK2Device final : public ICalibrator {
public:
    static constexpr int kSuccess = 434;
    static constexpr int kStepFailed = 435;  // a kit step failed; IsActive when not connected
    static constexpr int kNotConnected = 438;
    static constexpr int kInitFailed = 443;
    // Answered by ReadDiffuserPosition while connected; the position argument is not written.
    static constexpr int kDiffuserWhileConnected = 445;
    static constexpr int kPortFound = 447;
    static constexpr int kPortNotFound = 448;
    static constexpr int kMeasurementFailed = 451;
    // Both failure codes are kPortNotFound, so the lookup result does not tell the two cases
    // apart. InitCalibrator turns any code but kPortFound into kInitFailed.
    static constexpr metrova::transport::SerialPortProfile kSerialPort{0x02AE, 0x03EA, kPortFound, kPortNotFound,
                                                                        kPortNotFound, 9600, false};

    CCASDK2Device();
    ~CCASDK2Device() override;
    CCASDK2Device(const CCASDK2Device&) = delete;
    CCASDK2Device& operator=(const CCASDK2Device&) = delete;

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

    // The code of the latest kit failure, or 0 before the first one. A later success does not
    // clear it.
    int lastKitError() const { return m_nLastKitError; }

private:
    int connect();
    int setUp();
    int measure(CalibratorOutputInformation& output);
    int disconnect();
    // Keeps the code and writes the kit's text for it.
    void reportKitError(int code);
    // Lets operations without a kit call still report a missing connection.
    int connectedOr(int code) const { return m_bConnected ? code : kNotConnected; }

    std::unique_ptr<CASDK2Ca200> m_connection;
    // Not owned here: these pointers are valid only while m_connection lives, and disconnect sets
    // them to null together with it.
    CASDK2Cas* m_pInstruments = nullptr;
    CASDK2Ca* m_pInstrument = nullptr;
    CASDK2Probes* m_pProbes = nullptr;
    CASDK2OutputProbes* m_pOutputProbes = nullptr;
    CASDK2Probe* m_pProbe = nullptr;
    CASDK2Memory* m_pMemory = nullptr;
    CalibratorInformation m_information;
    // Becomes true only after connect and setUp have both succeeded, so during initialisation
    // m_connection can be set while this is still false.
    bool m_bConnected = false;
    std::int16_t m_nMeasurementTime = 0;
    std::string m_strPortPath;
    bool m_bAutoConnected = true;
    int m_nLastKitError = 0;
};
