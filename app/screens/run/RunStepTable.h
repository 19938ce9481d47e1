#pragma once

#include <cstdint>
#include <string>

// The run wizard's fixed tables: the sub-states, which instruments have an
// Initialize step, where a run starts and how one Next step moves the wizard,
// the tray menu's states and the kinds of failure a run stores.
namespace app::run {

enum RunSubState : std::int32_t {
    kSubStatePrepareCalibrator = 5,
    kSubStatePlaceCalibrator = 6,
    kSubStateCalibratorPlaced = 7,
    kSubStateCalibratorError = 8,
    kSubStateStartRequested = 9,
    kSubStatePositionConfirmed = 10,
    kSubStateMeasuring = 11,
    kSubStateCompleted = 12,
};

// Instrument types the wizard tells apart.
namespace instrument {
inline constexpr std::int32_t kColorMunki = 8;
inline constexpr std::int32_t kI1DisplayPro = 9;
inline constexpr std::int32_t kColorMunkiFamily = 11;
inline constexpr std::int32_t kColorCheckerStudio = 12;
inline constexpr std::int32_t kKestCalibrator = 13;
inline constexpr std::int32_t kI1Pro2 = 14;
inline constexpr std::int32_t kCA410Serial = 18;
inline constexpr std::int32_t kBuiltInSensor = 19;
inline constexpr std::int32_t kGS1160B = 20;
inline constexpr std::int32_t kK10 = 21;
inline constexpr std::int32_t kI1Pro3 = 22;
}  // namespace instrument

// Button rows are shown at this height and removed at 0.
inline constexpr int kButtonRowShown = 30;
inline constexpr int kButtonRowRemoved = 0;

// The tray menu's states a run screen sets: idle, and an error pop-up shown.
inline constexpr std::int32_t kTrayIdle = 3;
inline constexpr std::int32_t kTrayErrorShown = 4;

// What a failed run stores as the failure's cause.
inline constexpr std::int32_t kFailureMonitor = 1;
inline constexpr std::int32_t kFailureInstrument = 2;

bool isColorMunkiFamily(std::int32_t type);
// Types 8, 11, 12, 14, 18, 20 and 22 show the Initialize button.
bool hasInitializeStep(std::int32_t type);
// 5 for the instruments prepared first (8, 9, 11, 12, 14, 22), else 6.
std::int32_t initialSubState(std::int32_t type);
// Whether the first step hides the patch view's text (the prepared instruments and the built-in sensor).
bool hidesPatchTextAtStart(std::int32_t type);
// One step of the wizard: 5→6, 6→7, 7→9, 8→7, 9→11; 10, 11 and 12 stay.
std::int32_t nextSubState(std::int32_t subState);

// Which instruments re-open their first step: after the error pop-up closes
// (with the i1Pro3), and after an automated-test run's error (without it).
bool reopensFirstStepAfterPopUp(std::int32_t type);
bool reopensFirstStepAfterAutomatedError(std::int32_t type);

// Next presses an automated-test start makes: two for the i1Display Pro, one otherwise.
int automatedNextPresses(std::int32_t type);

// The first step's picture and text for an instrument (empty: left as it is).
struct FirstStep {
    std::string picture;
    std::string textKey;  // empty with useAlignText: the align-and-next text
    bool useAlignText = false;
    bool disablesNext = false;
    bool showsChannelPanel = false;  // the CA-410's probe-channel panel
    bool reselects = false;          // the instrument is opened afresh on its port
    bool unchanged = false;          // an unsupported disk position: a log line only
};
FirstStep firstStep(std::int32_t type, std::int32_t diskState, bool isSecondSensorPictureModel);

}  // namespace app::run
