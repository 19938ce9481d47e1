/*
 * Carries out the Initialize, Next and Start steps of a run screen for the selected instrument
 * type. Initialize and Start put their instrument calls on a worker through onWorker() and finish
 * in a task posted back to the screen, while Next re-selects the instrument in timed stages
 * through after(). m_busy spans both kinds of work and makes Initialize and Next ignore further
 * clicks. m_live marks the current round of work: cancel() ends that round, and results still on
 * their way are then dropped.
 */
#include "screens/instrument_prep/InstrumentPreparation.h"

#include "shell/Ports.h"
#include "platform/Logger.h"
#include "screens/instrument_prep/ChannelNumbers.h"
#include "screens/run/RunStepTable.h"

namespace app::prep {
namespace {

using namespace app::run::instrument;
using app::run::kSubStateCalibratorError;
using app::run::kSubStatePlaceCalibrator;
using app::run::kSubStatePrepareCalibrator;

bool isColorMunkiType(std::int32_t type) {
    return type == kColorMunki || type == kColorMunkiFamily || type == kColorCheckerStudio;
}

// Instruments that Next leaves connected at sub-state 6.
bool keepsConnection(std::int32_t type) {
    return isColorMunkiType(type) || type == kI1DisplayPro || type == kKestCalibrator || type == kI1Pro2 ||
           type == kGS1160B || type == kI1Pro3;
}

enum DiffuserPosition : std::uint16_t { kDiffuserCoversLens = 1, kDiffuserAway = 2, kDiffuserOther = 3 };

}  // namespace

// The two correction ports are copied out of `correction` before it is moved into m_correction.
// Members are initialised in the order of their declaration, so the class has to declare these two
// ahead of m_correction.
InstrumentPreparation::InstrumentPreparation(RunScreenKind kind, PreparationPorts ports, PreparationScreen screen,
                                             CorrectionPorts correction)
    : m_kind(kind),
      m_ports(std::move(ports)),
      m_screen(std::move(screen)),
      m_modelSupportsReferenceSensor(correction.modelSupportsReferenceSensor),
      m_setReferenceSensorSupported(correction.setReferenceSensorSupported),
      m_correction(std::move(correction)) {
    ports::audit("PreparationPorts", m_ports);
    ports::audit("PreparationScreen", m_screen);
}

// Cancelling first marks the outstanding tasks dead, so one that still fires later does not touch
// the destroyed object.
InstrumentPreparation::~InstrumentPreparation() { cancel(); }

std::int32_t InstrumentPreparation::selectedType() const {
    return m_ports.selectedCalibratorType ? m_ports.selectedCalibratorType() : 0;
}

// The task remembers the m_live of the moment it is wrapped, so it is dropped after a cancel()
// even if new work has begun since. The flag is a plain bool: wrapped tasks and cancel() have to
// run on the same thread.
std::function<void()> InstrumentPreparation::guarded(std::function<void()> task) const {
    return [live = std::weak_ptr<bool>(m_live), task = std::move(task)] {
        if (const auto alive = live.lock(); alive && *alive) task();
    };
}

void InstrumentPreparation::busy(bool on) {
    m_busy = on;
    // Tracking is the inverse of busy: the screen tracks while no instrument work runs.
    if (m_screen.setTracking) m_screen.setTracking(!on);
}

void InstrumentPreparation::popUp(const char* key) {
    if (m_screen.showErrorPopUp) m_screen.showErrorPopUp(key);
}

void InstrumentPreparation::after(std::function<void()> then) {
    if (m_screen.after) {
        m_screen.after(kReselectionWait, guarded(std::move(then)));
    } else {
        // Without a timer the step runs at once, inside the caller. No guard is needed, since no
        // cancel() can come in between.
        then();
    }
}

// Runs `call` on the worker and hands its code to `then` through the screen's post. A missing
// `call` counts as code 0, so an unset port lets the step go on as if it had succeeded.
void InstrumentPreparation::onWorker(std::function<int()> call, std::function<void(int)> then) {
    busy(true);
    auto back = [this, then = std::move(then)](int code) {
        // Busy ends before `then` runs, so that `then` can start the next job, as startRun() does
        // with the aiming-light check.
        busy(false);
        then(code);
    };
    // The job takes copies of what it needs and does not read m_screen on the worker. `back` holds
    // a bare `this`, which is why it runs only after the posted task has found m_live still true.
    m_worker.add([live = std::weak_ptr<bool>(m_live), post = m_screen.post, call = std::move(call),
                  back = std::move(back)](std::stop_token stop) {
        const int code = call ? call() : 0;
        if (stop.stop_requested() || !post) return;
        post([live, back, code] {
            if (const auto alive = live.lock(); alive && *alive) back(code);
        });
    });
}

void InstrumentPreparation::cancel() {
    m_correction.cancel();
    m_worker.cancelAll();
    *m_live = false;
    // A fresh flag lets later work run while tasks of the old round keep seeing the dead one.
    // m_busy is then cleared directly, so the screen's setTracking is not called from here.
    m_live = std::make_shared<bool>(true);
    m_busy = false;
}

// --- Initialize -------------------------------------------------------------

void InstrumentPreparation::initialize(std::int32_t diskState) {
    platform::log::plain("ACTION_EVENT_LOG - Initialize button in Calibration Process view clicked");
    if (m_busy) return;
    const std::int32_t type = selectedType();
    if (isColorMunkiType(type)) {
        initializeColorMunki(type, diskState);
    } else if (type == kCA410Serial) {
        initializeCA410();
    } else if (type == kGS1160B || type == kI1Pro2 || type == kI1Pro3) {
        initializeStartUpCalibration(type);
    }
}

void InstrumentPreparation::initializeColorMunki(std::int32_t type, std::int32_t diskState) {
    const char* wrongDisk =
        type == kColorCheckerStudio ? "T_ROTARY_DISK_MODE_COLORCHECKER_WRONG" : "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG";
    // These disk states are refused before the instrument is asked. State 1 goes on, and a failure
    // there is reported as a communication error; with any other state, such as 4, a failure is
    // reported as a wrong disk.
    if (diskState == 0 || diskState == 2 || diskState == 3) {
        popUp(wrongDisk);
        return;
    }
    onWorker(m_ports.calibrateCalibrator, [this, type, diskState, wrongDisk](int code) {
        if (code == 0) {
            if (m_screen.hideInitialize) m_screen.hideInitialize();
            if (m_screen.setPicture) m_screen.setPicture("ColourMunkiProperPosition.png");
            if (m_screen.setInfoKey) {
                m_screen.setInfoKey(type == kColorCheckerStudio ? "T_COLORCHECKER_INITIALIZED"
                                                                : "T_COLOR_MUNKI_INITIALIZED");
            }
        } else if (diskState == 1) {
            LV_LOG("Communication error with the instrument while calibrating it (%d)", code);
            popUp("T_COMMUNICATION_ERROR_WITH_METER");
        } else {
            popUp(wrongDisk);
        }
    });
}

// The shown channel's title goes to the instrument as it stands, an empty one
// too (no channel of the list shown): the instrument answers for it.
void InstrumentPreparation::initializeCA410() {
    // The title is read here, before the job starts, so the worker does not call into the screen.
    const std::string title = m_screen.channelTitle ? m_screen.channelTitle() : std::string();
    auto setChannel = m_ports.setCalibrationChannel;
    auto zero = m_ports.executeZeroCalibration;
    // 1: the channel could not be set; 2: the zero calibration failed; 0: both done.
    onWorker(
        [setChannel, zero, title]() -> int {
            // The channel has to be set before the zero calibration; if that fails, the
            // calibration is not tried. A port that is not set counts as a failure here.
            if (!setChannel || setChannel(title) != kChannelCallSuccess) return 1;
            platform::log::plain("SUCCESS: Selected channel is set");
            return zero && zero() == kChannelCallSuccess ? 0 : 2;
        },
        [this](int code) {
            // The hint changes in all three cases, but only code 0 turns Initialize off and Next
            // on. After 1 or 2 the buttons stay as they are.
            if (m_screen.setInfoKey) m_screen.setInfoKey("T_ALIGN_METER_SENSOR_CLICK_NEXT");
            if (code == 1) {
                LV_LOG("ERROR: Selected channel is NOT set");
            } else if (code == 2) {
                LV_LOG("ERROR:Retrieved all channels data");
            } else {
                platform::log::plain("SUCCESS:Retrieved all channels data");
                if (m_screen.enableInitialize) m_screen.enableInitialize(false);
                if (m_screen.enableNext) m_screen.enableNext(true);
            }
        });
}

void InstrumentPreparation::initializeStartUpCalibration(std::int32_t type) {
    onWorker(m_ports.calibrateCalibrator, [this, type](int code) {
        // A failure changes nothing but the pop-up: Initialize stays visible and Next is not
        // enabled.
        if (code != 0) {
            popUp(type == kGS1160B  ? "T_GS1160B_NOT_INITIALIZED"
                  : type == kI1Pro2 ? "T_I1PRO2_NOT_INITIALIZED"
                                    : "T_I1PRO3_NOT_INITIALIZED");
            return;
        }
        if (m_screen.hideInitialize) m_screen.hideInitialize();
        if (m_screen.enableNext) m_screen.enableNext(true);
        if (m_screen.setPicture) m_screen.setPicture(type == kGS1160B ? "Calibration_bg.png" : "Calibration_img_2.png");
        // The align text belongs to the calibration screen. Other screens, and a calibration
        // screen without that port, get the general hint.
        if (m_kind == RunScreenKind::Calibration && m_screen.setAlignInfoText) {
            m_screen.setAlignInfoText();
        } else if (m_screen.setInfoKey) {
            m_screen.setInfoKey("T_ALIGN_METER_SENSOR_CLICK_NEXT");
        }
    });
}

// --- Next ---------------------------------------------------------------------

void InstrumentPreparation::next(std::int32_t subState, std::function<void(int)> finished) {
    // While busy the click is dropped and `finished` is not called, so a caller must not wait for
    // it.
    if (m_busy) {
        platform::log::plain("Next ignored while the instrument is prepared");
        return;
    }
    const std::int32_t type = selectedType();
    const bool calibration = m_kind == RunScreenKind::Calibration;
    // The calibration screen hides the channel panel at each accepted Next; the other screens hide
    // it further down, when a CA-410 is placed.
    if (calibration) {
        if (m_screen.hideChannelPanel) m_screen.hideChannelPanel();
        if (type == kCA410Serial && m_screen.hideInitialize) m_screen.hideInitialize();
    }
    const auto done = [finished](int code) {
        if (finished) finished(code);
    };

    if (subState == kSubStatePrepareCalibrator) {
        if (type == kI1DisplayPro) {
            // The diffuser is looked at only after a successful re-selection; a failure goes to
            // the caller with its own code.
            reselect(type, std::nullopt, false, [this, done](int code) {
                if (code != 0) return done(code);
                checkDiffuser(done);
            });
            return;
        }
        return done(0);
    }
    if (subState == kSubStatePlaceCalibrator) {
        if (keepsConnection(type)) {
            // The result of un-initialising is not used: the step finishes with 0 either way.
            if (type == kKestCalibrator && m_ports.unInitCalibrator) m_ports.unInitCalibrator();
            if (type == kGS1160B && calibration && m_screen.hidePictureModePanel) m_screen.hidePictureModePanel();
            return done(0);
        }
        std::optional<std::int32_t> channel;
        if (type == kCA410Serial) {
            // "CH05" gives 5 and an empty title gives 0. On the calibration screen the panel has
            // been hidden above, so channelTitle has to answer for a hidden panel too.
            channel = channelFromTitle(m_screen.channelTitle ? m_screen.channelTitle() : std::string());
            if (calibration && m_ports.updateSelectCAChannel) m_ports.updateSelectCAChannel(*channel);
            if (!calibration) {
                if (m_screen.hideChannelPanel) m_screen.hideChannelPanel();
                if (m_screen.hideInitialize) m_screen.hideInitialize();
            }
        }
        reselect(type, channel, type == kBuiltInSensor, done);
        return;
    }
    // Re-selects only when the port reports a lost connection. A connected instrument, or no such
    // port, finishes with 0.
    if (subState == kSubStateCalibratorError && m_ports.isCalibratorConnected && !m_ports.isCalibratorConnected()) {
        std::optional<std::int32_t> channel;
        if (type == kCA410Serial) {
            channel = channelFromTitle(m_screen.channelTitle ? m_screen.channelTitle() : std::string());
        }
        // Here the built-in sensor is moved only outside the calibration screen, whereas the
        // placing step above moves it on both.
        reselect(type, channel, !calibration && type == kBuiltInSensor, done);
        return;
    }
    done(0);
}

// Un-initialise, wait, select afresh, wait; the built-in sensor then moves
// into its measuring position and waits again.
void InstrumentPreparation::reselect(std::int32_t type, std::optional<std::int32_t> channel, bool moveSensor,
                                     std::function<void(int)> finished) {
    // Busy stays on across the waits, so no second click gets in between the stages. A cancel()
    // during a wait drops the remaining stages, and `finished` is then not called.
    busy(true);
    if (m_ports.unInitCalibrator) m_ports.unInitCalibrator();
    after([this, type, channel, moveSensor, finished = std::move(finished)] {
        // A failed selection still goes through the second wait before it is reported.
        const int selected = m_ports.setActiveCalibrator ? m_ports.setActiveCalibrator(type, channel) : 0;
        after([this, type, moveSensor, selected, finished] {
            auto end = [this, type, finished](int code) {
                // Cleared before the pop-up and `finished`, so the caller may begin the next step
                // from there.
                busy(false);
                if (code != 0) {
                    LV_LOG("Initialization of calibration [%d] Failed with Error [%d]", type, code);
                    popUp("T_COMMUNICATION_ERROR_WITH_METER");
                }
                finished(code);
            };
            // With a failed selection, or no sensor to move, the third stage is left out.
            if (selected != 0 || !moveSensor) return end(selected);
            if (m_screen.updatePatchViewPosition) m_screen.updatePatchViewPosition();
            // The patch view is placed before the sensor moves. A failed move ends the
            // re-selection with its own code, like a failed selection.
            const int moved = m_ports.moveSensor ? m_ports.moveSensor(2) : 0;
            after([end, moved] { end(moved); });
        });
    });
}

void InstrumentPreparation::checkDiffuser(std::function<void(int)> finished) {
    std::uint16_t position = 0;
    // Without the port, `read` and `position` are both 0: the state is logged as unknown and the
    // step passes.
    const int read = m_ports.diffuserPosition ? m_ports.diffuserPosition(position) : 0;
    if (read != 0) return finished(read);  // the step stays; no message
    // Only a covered lens holds the step back, with a code of its own. Unknown positions are
    // logged and let through.
    if (position == kDiffuserCoversLens) {
        popUp("T_DIFFUSER_RECOVERING_LENS");
        return finished(kDiffuserOverLens);
    }
    if (position != kDiffuserAway && position != kDiffuserOther) LV_LOG("Unknown state");
    finished(0);
}

// --- Start --------------------------------------------------------------------

void InstrumentPreparation::startRun(std::function<void()> startCalibration) {
    // Decides whether a reference-sensor correction comes before the run. A model with reference
    // support whose correction does not apply falls through to the plain start, and its support
    // setting is left alone.
    if (m_modelSupportsReferenceSensor && m_modelSupportsReferenceSensor()) {
        if (m_correction.appliesToRun()) {
            // The monitor's answer may take seconds: asked on the worker.
            ReferenceSensorCorrection* correction = &m_correction;
            // The job holds a bare pointer to m_correction, which therefore has to outlive it.
            onWorker([correction] { return correction->needsMeasurement() ? 1 : 0; },
                     [this, startCalibration = std::move(startCalibration)](int needed) {
                         if (needed == 0) return checkAimingLightsThenStart(startCalibration);
                         // The correction starts the run itself once measured.
                         m_correction.start(m_screen.post, guarded(startCalibration));
                     });
            return;
        }
    } else if (m_setReferenceSensorSupported) {
        // A model without reference support has the setting switched off, so that one left on from
        // an earlier monitor does not carry over.
        m_setReferenceSensorSupported(false);
    }
    checkAimingLightsThenStart(std::move(startCalibration));
}

void InstrumentPreparation::checkAimingLightsThenStart(std::function<void()> startCalibration) {
    // Without the port the code is 0 and the run starts. Lights that are on end the attempt with a
    // pop-up, and Start has to be pressed again.
    onWorker(m_ports.checkAimingLights, [this, startCalibration = std::move(startCalibration)](int lights) {
        if (lights != 0) {
            popUp("T_K10_AIMING_LIGHT_ON");
            return;
        }
        if (startCalibration) startCalibration();
    });
}

}  // namespace app::prep
