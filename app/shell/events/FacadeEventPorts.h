/*
 * Gives one object the roles of the engine, the run control and the instrument selection, so that
 * a single instance can be passed wherever one of the three interfaces is asked for. The engine
 * facade and the instrument list are only referred to, and calls are forwarded to them or to what
 * the facade hands out.
 */
#pragma once

#include "shell/events/EventPorts.h"

namespace app::facade {
class OrbelEngine;
}
namespace app::usb {
class InstrumentList;
}

namespace app::events {

// The ports of the event handling on the program's engine facade, its
// application manager and the instrument list.
class FacadeEventPorts final : public IEngineRestartPort, public IRunControlPort, public IInstrumentPort {
public:
    // `instruments` may be null: no instrument is selected then.
    FacadeEventPorts(facade::OrbelEngine& engine, const usb::InstrumentList* instruments)
        : m_engine(engine), m_instruments(instruments) {}

    // IEngineRestartPort
    bool isCalibrationInProgress() const override;
    std::int32_t initializationStatus() const override;
    void resetAttemptCount() override;
    void announceUninitialised() override;
    void cancelEngineQueues() override;
    void clearEngineResetInProgress() override;
    void setManagerAppInitInProgress(bool inProgress) override;
    bool isAppInitInProgress() const override;
    void setAppInitInProgress(bool inProgress) override;
    void stopEngine(std::function<void()> completion) override;
    void startEngine(std::function<void()> completion) override;
    bool isMonitorUsbPluggedIn() const override;
    bool isPictureModeChangeOnCalibrationSuccess() const override;

    // IRunControlPort
    void sendStopCalibrationSemaphore() override;
    void stopCalibration() override;
    void stopValidation() override;
    void cancelValidation() override;
    void clearNewColorMatrix() override;
    void resetMonitorToNormalMode() override;
    void restoreOriginalMonitorProfile(std::uint32_t displayId) override;

    // IInstrumentPort
    std::int32_t selectedCalibratorType() const override;
    std::string selectedCalibratorPortPath() const override;
    std::int32_t activeMeasurementMode() const override;
    bool hasActiveCalibrator() override;
    void unInitCalibrator() override;
    // Returns 0 on success, as the interface asks, and -1 when the facade has no application
    // manager.
    int setActiveCalibrator(std::int32_t type, std::int32_t mode, const std::string& portPath) override;

private:
    // Not owned: the facade has to outlive this object, since every call but the three queries on
    // the instrument list goes through it.
    facade::OrbelEngine& m_engine;
    // Not owned and set only at construction; null stands for no selection, so the type, path and
    // mode queries each have a fallback.
    const usb::InstrumentList* m_instruments;
};

}  // namespace app::events
