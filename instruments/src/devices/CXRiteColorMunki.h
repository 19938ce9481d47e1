#pragma once

#include <cstdint>

#include "metrova/ICalibrator.h"

// X-Rite's ColorMunki and i1Studio instruments (types 7, 8 and 12) through the
// i1Studio framework. A turn of the sensor dial reaches the application as an
// event of kind 8 with the new position.
class CXRiteColorMunki final : public ICalibrator {
public:
    static constexpr int kSuccess = 151;
    static constexpr int kNoInstrument = 153;
    static constexpr int kNotOpen = 175;
    static constexpr int kAlreadyOpen = 176;
    static constexpr int kRefused = 177;
    static constexpr int kNotSupported = 179;
    static constexpr int kAmbientControlSet = 132;
    static constexpr int kEventKindSensorDial = 8;

    CXRiteColorMunki() = default;
    ~CXRiteColorMunki() override = default;
    CXRiteColorMunki(const CXRiteColorMunki&) = delete;
    CXRiteColorMunki& operator=(const CXRiteColorMunki&) = delete;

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

    // The class code for a status of the i1Studio framework.
    static int mapKitStatus(int kitStatus);
    // The sensor position the last dial event carried (4 before the first).
    static int lastSensorPosition();

private:
    static std::int32_t onKitMessage(std::int32_t message, const char* text, void* context);
    int openOr(int code) const { return m_bOpen ? code : kNotOpen; }
    // The reading steps of one measurement mode; the first kit status that is not 0.
    int measure(const char* measurementMode, bool isEmission, float tristimulus[3]);
    void readKitInfoTexts(CalibratorInformation& information) const;

    CalibratorInformation m_information;
    bool m_bOpen = false;
    int m_nAmbientControl = 0;
    CalibratorMesurementMode m_eMode = e_MODE_GENERIC;
    eCalibratorType m_eType = e_CALIBRATOR_NONE;
    bool m_bSelfCalibrated = false;
    CColorimeterDeviceManager* m_pEventSink = nullptr;
};
