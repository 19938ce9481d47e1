#pragma once

#include <cstdint>

#include "metrova/ICalibrator.h"
#include "platform/kits/spyder/SpyderTypes.h"

namespace metrova::devices {

// The calls of one Spyder library (DC_, DCX_ or DCX2_).
struct SpyderKitCalls {
    DC_RESULT (*startup)(DC_STARTUP_RECORD* record, std::uint16_t startupValue);
    DC_RESULT (*getDetailedError)(std::uint8_t* error);
    DC_RESULT (*useCalibration)(std::uint8_t index);
    DC_RESULT (*getXyz)(std::uint16_t cycles, std::int64_t* X, std::int64_t* Y, std::int64_t* Z);
    DC_RESULT (*shutdown)();
    // The ambient level comes from this library (the SpyderX2 reads it through dcxmtr).
    DC_RESULT (*readAmbientLightLevel)(std::uint16_t* level);
    DC_RESULT (*getAmbientDetailedError)(std::uint8_t* error);
};

struct SpyderProfile {
    SpyderKitCalls kit;
    const char* className;       // "CSpyder5"
    const char* instrumentName;  // "Spyder5"
    int success;
    int notOpen;
    int kitFailure;      // a reading or setting failed; IsActive when not open
    int startupFailed;   // also: the calibration of a reading could not be selected
    int alreadyOpen;
    std::uint16_t startupValue;
    std::uint8_t calibrationIndex;
    // The identification written over the serial number: the first identification
    // value (Spyder5) or the first two serial bytes (SpyderX, SpyderX2).
    bool identifiesBySerialBytes;
};

// A Datacolor Spyder colorimeter through its library: XYZ integrated over a
// whole number of display refresh cycles. One class per model, each with its profile.
class SpyderCalibrator : public ICalibrator {
public:
    explicit SpyderCalibrator(const SpyderProfile& profile) : m_profile(profile) {}
    ~SpyderCalibrator() override = default;
    SpyderCalibrator(const SpyderCalibrator&) = delete;
    SpyderCalibrator& operator=(const SpyderCalibrator&) = delete;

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

    // The refresh cycles the next reading integrates: measurement time x refresh rate.
    std::uint16_t cycleCount() const;

protected:
    const SpyderProfile& profile() const { return m_profile; }
    bool isOpen() const { return m_bOpen; }
    int openOr(int code) const { return m_bOpen ? code : m_profile.notOpen; }
    // Asks the library why its last call failed and answers `code`.
    int failWith(int code, DC_RESULT (*getDetailedError)(std::uint8_t*)) const;

private:
    const SpyderProfile& m_profile;
    CalibratorInformation m_information;
    bool m_bOpen = false;
    std::int16_t m_nMeasurementTime = 5;
    float m_fRefreshRate = 60.0F;
    std::uint16_t m_nCycleCount = 300;
};

}  // namespace metrova::devices
