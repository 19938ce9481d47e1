#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/SerialWorkQueue.h"
#include "screens/instrument_prep/PreparationPorts.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"

namespace app::prep {

// The two run screens share the preparation; the validation screen differs in a few steps.
enum class RunScreenKind { Calibration, Validation };

// The instrument work of the run screens' Initialize and Next buttons, per
// instrument type and wizard sub-state, and the calibration run's start: the
// reference-sensor decision and correction, then the K-10 aiming-light check.
// Device waits run on platform-clock timers; start-up calibrations, the
// monitor's part of the reference-sensor decision and the aiming-light check
// on a worker; results come back on the GUI thread, with the screen's buttons
// untracked meanwhile. Methods are called on the GUI thread.
class InstrumentPreparation {
public:
    static constexpr std::chrono::milliseconds kReselectionWait{500};
    // The ColorMunki family's rotary disk before its first position event.
    static constexpr std::int32_t kNoDiskPosition = 4;
    static constexpr int kDiffuserOverLens = 35;
    static constexpr int kChannelCallSuccess = 30;

    InstrumentPreparation(RunScreenKind kind, PreparationPorts ports, PreparationScreen screen,
                          CorrectionPorts correction);
    // Ends what is in progress; nothing it started calls back afterwards.
    ~InstrumentPreparation();
    InstrumentPreparation(const InstrumentPreparation&) = delete;
    InstrumentPreparation& operator=(const InstrumentPreparation&) = delete;

    // Initialize for the selected instrument; `diskState` is the ColorMunki
    // family's last reported disk position.
    void initialize(std::int32_t diskState);

    // The instrument work of Next at `subState`. `finished(code)` runs on the
    // GUI thread when it has ended: 0 lets the wizard advance.
    void next(std::int32_t subState, std::function<void(int code)> finished);

    // The calibration run's start, once the wizard reached it: the correction
    // when the built-in sensor needs one (it starts the run when measured),
    // else the aiming-light check and `startCalibration`.
    void startRun(std::function<void()> startCalibration);

    // An instrument step or the correction is in progress.
    bool isBusy() const { return m_busy || m_correction.isMeasuring(); }

    // The screen closes or the displays change: ends the correction and any
    // pending step; no run is started afterwards.
    void cancel();

    ReferenceSensorCorrection& correction() { return m_correction; }

private:
    void reselect(std::int32_t type, std::optional<std::int32_t> channel, bool moveSensor,
                  std::function<void(int)> finished);
    void checkDiffuser(std::function<void(int)> finished);
    void initializeColorMunki(std::int32_t type, std::int32_t diskState);
    void initializeCA410();
    void initializeStartUpCalibration(std::int32_t type);
    void checkAimingLightsThenStart(std::function<void()> startCalibration);
    // Runs `call` on the worker and `then(code)` back on the GUI thread.
    void onWorker(std::function<int()> call, std::function<void(int)> then);
    void after(std::function<void()> then);
    void busy(bool on);
    void popUp(const char* key);
    std::int32_t selectedType() const;
    std::function<void()> guarded(std::function<void()> task) const;

    RunScreenKind m_kind;
    PreparationPorts m_ports;
    PreparationScreen m_screen;
    std::function<bool()> m_modelSupportsReferenceSensor;
    std::function<void(bool)> m_setReferenceSensorSupported;
    bool m_busy = false;
    std::shared_ptr<bool> m_live = std::make_shared<bool>(true);  // replaced on cancel
    ReferenceSensorCorrection m_correction;
    platform::qt::SerialWorkQueue m_worker;  // last: joined first
};

}  // namespace app::prep
