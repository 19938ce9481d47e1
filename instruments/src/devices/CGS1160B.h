#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "metrova/ICalibrator.h"
#include "platform/kits/mkusb/Mkusb.h"
#include "manager/InstrumentExtensions.h"

// UPRtek's GS-1160B spectrometer (type 20) through libmkusb. Its readings
// integrate over display cycles of the flicker frequency it measures first.
class CGS1160B final : public ICalibrator, public metrova::manager::ISpectrometerOperations {
public:
    static constexpr int kSuccess = 506;
    static constexpr int kFailed = 497;
    static constexpr int kAlreadyInitialised = 501;
    static constexpr int kMatrixTransferFailed = 494;
    // A complete reading; the manager counts it as the reading's success.
    static constexpr int kReadingComplete = 40;
    static constexpr float kFallbackFrequency = 59.93F;
    static constexpr int kFlickerPasses = 10;

    CGS1160B() = default;
    ~CGS1160B() override;
    CGS1160B(const CGS1160B&) = delete;
    CGS1160B& operator=(const CGS1160B&) = delete;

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

    int SetCorrectionMatrixIndex(int index);
    // Reads the correction matrix of the correction-matrix index into the
    // correction-matrix text, or writes that text for the index: 506; 494
    // when the kit refuses; 497 when not initialised or not open.
    int GetCorrectionMatrix();
    int SetCorrectionMatrix();
    const char* correctionMatrixText() const { return m_szCorrectionMatrix; }
    // Asks the kit to rescan the bus, then searches as the initialisation
    // does, counting the devices by enumeration; needs the kit started. 506
    // when a spectrometer was opened, else 497.
    int RescanDevices(int tries);
    // 0 starts the kit, any other value stops it.
    int StartOrStopKit(int flag) override;
    int GetFPSFreq() override;

    float flickerFrequency() const { return m_fFlickerFrequency; }
    const CalibratorInformation& information() const { return m_information; }

    // The mean of the samples without the lowest and the highest, counting only
    // those above 0; the fallback frequency when none is.
    static float trimmedFlickerMean(std::array<float, kFlickerPasses> samples);

private:
    // Looks for a spectrometer up to `tries` times, 300 ms apart, and opens the first.
    void searchDevice(int tries);
    // The number of devices found; the first one's name goes to deviceType.
    int enumerateDevices();
    // Up to `tries` times, a pause apart: opens the first device once `found` answers true.
    void openOnceFound(int tries, const std::function<bool()>& found);
    void openFirstDevice();
    // 0 when the matrix can be transferred, else the answer.
    int matrixTransferRefusal(const char* operation) const;
    int initialisedOr(int code) const { return m_bInitialised ? code : kFailed; }

    CalibratorInformation m_information;
    int m_nDeviceHandle = -1;
    bool m_bDarkCalibrated = false;
    bool m_bInitialised = false;
    int m_nCorrectionMatrixIndex = 0;
    char m_szCorrectionMatrix[MK_NAME_SIZE] = {};
    bool m_bKitStarted = false;
    float m_fFlickerFrequency = 0.0F;
};
