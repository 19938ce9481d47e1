/*
 * Drives the calibration run screen through instrument preparation, sensor placement and start,
 * and checks its widgets beside the outside calls that the fixture records in `calls`. The tests
 * set fixture members such as `instrument`, `startCode` or `internalPattern` first, open the
 * screen with openRun(), press Next and then compare sub-state, buttons, pop-ups and engine
 * inputs. These members last through a whole test, so the loops clear the records they check and
 * close the screen before the next pass. Timed steps run on the platform clock, which wait() moves
 * on, while settle() and settleUntil() let pending work finish.
 */
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "DiskPositionCases.h"
#include "RunFrameTestKit.h"
#include "screens/instrument_prep/UserCalibrationPanel.h"
#include "screens/run/RunIndicatorTables.h"
#include "screens/run/RunStepIndicator.h"
#include "screens/run/RunStepTable.h"
#include "screens/run/TestProfileFile.h"
#include "shell/hub/HubTypes.h"
#include "tintor/StatusCodes.h"
#include "widgets/KestAttributedTextField.h"
#include "widgets/KestCustomButton.h"

namespace {

using app::run::RunWizardView;
using namespace app::run;

// One expected row per instrument type, read by two tests: RunFrameStepTable holds the plain table
// functions to it, RunFrameButtonRowsAndFirstStepPerInstrument the widgets of an opened screen. A
// changed value must therefore hold for both.
struct InstrumentCase {
    std::int32_t type;
    bool initialize;
    // 5 is the preparation step and 6 the sensor placement. Sub-state 5 does not imply an
    // Initialize button: type 9 starts at 5 with `initialize` false.
    std::int32_t firstSubState;
    // The inverse of hidesPatchTextAtStart(). Sub-state 6 alone does not decide it: type 19 starts
    // there with the text hidden.
    bool patchTextShown;
    bool reopensAfterPopUp;
    // Kept apart from `reopensAfterPopUp` because type 22 differs: its first step opens again
    // after a pop-up but not after an automated error.
    bool reopensAfterAutomatedError;
    // Type 9 is the row that needs two presses, the others need one.
    int automatedPresses;
    const char* picture;  // empty: the picture is not set by the first step
    const char* infoKey;  // raw text of the instruction; empty: the align-and-next text
    // Expected as the screen opens, before any disk event has been posted.
    bool nextEnabled;
};

// Per instrument: buttons, first sub-state, first step and the re-open lists.
const InstrumentCase kInstruments[] = {
    {1, false, 6, true, false, false, 1, "Calibration_bg.png", "", true},
    {8, true, 5, false, true, true, 1, "ColurMunkiInitialize.png", "T_INITIALIZE_COLORMUNKI", false},
    {9, false, 5, false, true, true, 2, "i1Display3.png", "T_CHANGE_STATE_I1DISPLAY_EMISSION_MODE", true},
    {11, true, 5, false, true, true, 1, "ColurMunkiInitialize.png", "T_INITIALIZE_COLORMUNKI", false},
    {12, true, 5, false, true, true, 1, "ColurMunkiInitialize.png", "T_INITIALIZE_COLORCHECKER", false},
    {13, false, 6, true, false, false, 1, "Calibration_bg.png", "", true},
    {14, true, 5, false, true, true, 1, "1Calibration_pro2_bg.png", "T_OPEN_SLIDER_UNTIL_CLICKS", false},
    {18, true, 6, true, false, false, 1, "", "", false},
    {19, false, 6, false, false, false, 1, "1Calibration_pell_bg.png", "", true},
    {20, true, 6, true, false, false, 1, "Calibration_bg.png", "", false},
    {21, false, 6, true, false, false, 1, "Calibration_bg.png", "", true},
    {22, true, 5, false, true, false, 1, "1Calibration_pro2_bg.png", "T_OPEN_SLIDER_UNTIL_CLICKS_I1PRO3", false},
};

// Needs no open screen: the functions take the instrument type or sub-state as an argument.
TEST_F(Screens, RunFrameStepTable) {
    for (const InstrumentCase& c : kInstruments) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(hasInitializeStep(c.type), c.initialize);
        EXPECT_EQ(initialSubState(c.type), c.firstSubState);
        EXPECT_EQ(hidesPatchTextAtStart(c.type), !c.patchTextShown);
        EXPECT_EQ(reopensFirstStepAfterPopUp(c.type), c.reopensAfterPopUp);
        EXPECT_EQ(reopensFirstStepAfterAutomatedError(c.type), c.reopensAfterAutomatedError);
        EXPECT_EQ(automatedNextPresses(c.type), c.automatedPresses);
    }
    // Pairs of sub-state and successor. Starting at 5 the chain is 5, 6, 7, 9, 11, where it stays;
    // 8 leads back to 7, and 10 and 12 lead to themselves.
    const std::array<std::pair<std::int32_t, std::int32_t>, 8> steps = {
        {{5, 6}, {6, 7}, {7, 9}, {8, 7}, {9, 11}, {10, 10}, {11, 11}, {12, 12}}};
    for (const auto& [from, to] : steps) EXPECT_EQ(nextSubState(from), to) << from;

    // The arguments are the instrument type, the disk position and whether the second built-in
    // sensor picture applies.
    EXPECT_EQ(firstStep(12, 0, false).textKey, "T_COLORCHECKER_INITIALIZED");
    EXPECT_EQ(firstStep(8, 0, false).picture, "ColourMunkiProperPosition.png");
    EXPECT_TRUE(firstStep(8, 2, false).unchanged) << "an unsupported disk position changes nothing";
    // The third argument selects this picture: the table above expects 1Calibration_pell_bg.png
    // for type 19 when the screen opens with the default model.
    EXPECT_EQ(firstStep(19, 4, true).picture, "1Calibration_pell_bg2");
}

// The built-in sensor's picture by the monitor's model: the second one for the listed models.
TEST_F(Screens, RunFrameBuiltInSensorPictureFollowsTheModel) {
    // The two 27-inch style names show that the whole model counts and not its first characters:
    // 27LVH03 gets the second picture, 27LVX01 the first. An empty model falls back to the first
    // picture. The second name is compared without a file ending.
    const std::pair<const char*, const char*> cases[] = {{"27LVH03", "1Calibration_pell_bg2"},
                                                         {"32LVX02", "1Calibration_pell_bg2"},
                                                         {"27LVX01", "1Calibration_pell_bg.png"},
                                                         {"", "1Calibration_pell_bg.png"}};
    instrument = 19;
    for (const auto& [model, picture] : cases) {
        SCOPED_TRACE(model);
        // Set before openRun(), because the picture is checked straight after opening, with no
        // further step that could change it.
        modelName = model;
        auto& screen = openRun();
        EXPECT_EQ(screen.frame().picture->property("pictureName").toString(), QString::fromLatin1(picture));
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

TEST_F(Screens, RunFrameButtonRowsAndFirstStepPerInstrument) {
    for (const InstrumentCase& c : kInstruments) {
        SCOPED_TRACE(c.type);
        instrument = c.type;
        auto& screen = openRun();
        RunWizardView& frame = screen.frame();
        EXPECT_EQ(screen.subState(), c.firstSubState);
        // A row that is not offered must give up its height as well as hide its button, so both
        // are checked: 30 when present, 0 when absent.
        EXPECT_EQ(frame.rowHeight(RunWizardView::kInitializeRow), c.initialize ? 30 : 0);
        EXPECT_EQ(frame.rowHeight(RunWizardView::kNextRow), 30);
        EXPECT_EQ(frame.rowHeight(RunWizardView::kBackRow), 30);
        EXPECT_EQ(frame.rowHeight(RunWizardView::kCancelRow), 0);
        EXPECT_EQ(!frame.button(RunWizardView::kInitializeRow)->isHidden(), c.initialize);
        EXPECT_TRUE(frame.button(RunWizardView::kCancelRow)->isHidden());
        EXPECT_EQ(!frame.patchText->isHidden(), c.patchTextShown);
        EXPECT_EQ(frame.button(RunWizardView::kNextRow)->mbIsEnabled(), c.nextEnabled);
        // Type 18 names no picture, so the property is left unchecked for it.
        if (*c.picture != '\0') {
            EXPECT_EQ(frame.picture->property("pictureName").toString(), QString::fromLatin1(c.picture));
        }
        // rawText() is compared with the text key itself, not with its translation. Rows without a
        // key expect the text the screen computes.
        const QString info = *c.infoKey != '\0' ? QString::fromLatin1(c.infoKey) : screen.calibrationInfoText();
        EXPECT_EQ(frame.info->rawText(), info);
        EXPECT_EQ(!frame.channelPanel->isHidden(), c.type == 18);
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

// The calibration screen's own handler of the rotary-disk events, held to
// the table of the run screens' preparation step.
TEST_F(Screens, RunFrameDiskPositionGatesNextAndInitialize) {
    for (const screen_test::DiskPositionCase& c : screen_test::kDiskPositionCases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.position));
        instrument = c.type;
        // The error log and the calibration counter would otherwise carry over from the previous
        // case and spoil the exact counts below.
        m_log.errors.clear();
        startUpCalibrations = 0;
        auto& screen = openRun();
        // The disk cases apply to instruments that open at the preparation step with an Initialize
        // button; a case for another type stops here instead of failing later in a confusing way.
        ASSERT_EQ(screen.subState(), kSubStatePrepareCalibrator);
        ASSERT_GT(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0);
        auto* next = screen.frame().button(RunWizardView::kNextRow);
        // Next starts in the opposite of the expected state, so the check passes only if the
        // handler really sets it. For a case with `nextOn` true the button is off before the
        // event.
        next->setMbIsEnabled(!c.nextOn);
        m_center.post(screen_test::diskEvent(c.position));
        settle();
        EXPECT_EQ(next->mbIsEnabled(), c.nextOn);

        screen.handleInitializeButtonClickEvent();
        // The start-up calibration may finish after the click handler has returned, so the result
        // is read once the screen is no longer busy.
        settleUntil([&screen] { return !screen.isNextBusy(); });
        // A case with a pop-up key expects a refusal: one error and no start-up calibration. The
        // others expect no error and exactly one calibration.
        if (c.initializePopUp != nullptr) {
            ASSERT_EQ(m_log.errors.size(), 1U);
            EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text(c.initializePopUp));
            EXPECT_EQ(startUpCalibrations, 0) << "the instrument is not touched";
            // The pop-up is answered before the screen is closed, so that none is left open for
            // the next case.
            pressErrorOk();
            settle();
        } else {
            EXPECT_TRUE(m_log.errors.empty());
            EXPECT_EQ(startUpCalibrations, 1);
            EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kInitializeRow), 0) << "Initialize is hidden";
        }
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }

    // An event without a number is no position; one far out of range is no measuring position.
    instrument = instrument::kColorMunki;
    auto& screen = openRun();
    auto* next = screen.frame().button(RunWizardView::kNextRow);
    ASSERT_FALSE(next->mbIsEnabled());
    // The value is the text "0", not the number 0. Next staying off shows that the text is not
    // converted, since the numeric 0 posted afterwards turns it on.
    m_center.post({"CalibratorPositionEvent", {{"CalibratorEventInfo", platform::Value(std::string("0"))}}, {}});
    settle();
    EXPECT_FALSE(next->mbIsEnabled());
    m_center.post(screen_test::diskEvent(0));
    settle();
    ASSERT_TRUE(next->mbIsEnabled());
    // 2 to the power 32 has 32 zero low bits, so cutting it to 32 bits would give 0, the position
    // that has just enabled Next. Next going off shows that the full value is judged.
    m_center.post({"CalibratorPositionEvent", {{"CalibratorEventInfo", platform::Value(std::int64_t{1} << 32)}}, {}});
    settle();
    EXPECT_FALSE(next->mbIsEnabled());
}

TEST_F(Screens, RunFrameNextFromPreparationThenPlacementStartsTheRun) {
    instrument = 14;  // i1Pro2: prepared first, keeps its connection at the placement
    auto target = std::make_shared<MainViewData>();
    target->brightness = 140;
    target->colorTemp = 6500;
    target->gamma = 2.2F;
    target->calibrationMode = 2;
    // The target is handed to the hub before the screen opens; the engine input checked below must
    // carry its 140 and 6500.
    m_hub->updateCurrentCalibrationData(target);
    auto& screen = openRun();

    pressNext();
    EXPECT_EQ(screen.subState(), kSubStatePlaceCalibrator) << "Next from 5 steps once";
    // Leaving the preparation step only changes the screen: no profile, instrument or engine call
    // has been made yet.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(screen.frame().patchText->isHidden());

    pressNext();
    EXPECT_EQ(screen.subState(), kSubStateStartRequested);
    // The display's profile must be kept before the reference goes on, or the reference itself
    // would be kept as the original. There is no "uninit" in front, unlike the runs with type 13,
    // because this instrument keeps its connection.
    EXPECT_EQ(calls, (std::vector<std::string>{"keep profile", "reference profile", "start", "in progress"}));
    ASSERT_EQ(inputs.size(), 1U);
    EXPECT_EQ(inputs[0].iTargetBrightness, 140);
    EXPECT_EQ(inputs[0].iTargetColorTemp, 6500);
    EXPECT_EQ(inputs[0].eColorPosition, 6);
    // Both buttons stay off from the start request until the engine answers on the sensor
    // position, so a second start cannot be requested in between.
    EXPECT_FALSE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
    EXPECT_FALSE(screen.frame().button(RunWizardView::kBackRow)->mbIsEnabled());

    // The engine accepts the sensor position: the measuring phase with Cancel alone.
    report(status(MCC_SENSOR_POSITION_CONFIRMED));
    settle();
    EXPECT_EQ(screen.subState(), kSubStateMeasuring);
    // Cancel takes the row height that Next gives up: 30 against 0, the reverse of the opening
    // state.
    EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kCancelRow), 30);
    EXPECT_EQ(screen.frame().rowHeight(RunWizardView::kNextRow), 0);
    EXPECT_FALSE(screen.frame().cancelHint->isHidden());
    EXPECT_EQ(screen.frame().cancelHint->rawText(), text("T_CANCELCALIBRATION_VALIDATION_BY_HOT_KEY"));
}

TEST_F(Screens, RunFrameReselectionWaitsOnThePlatformClockUntracked) {
    instrument = 19;  // built-in sensor: re-selected and moved into position
    auto& screen = openRun();
    // The handler is called directly because pressNext() also runs through the waits up to the
    // start, which would hide the single stages checked here.
    screen.handleNextButtonClickEvent();
    EXPECT_EQ(calls, std::vector<std::string>{"uninit"});
    EXPECT_TRUE(screen.isNextBusy());
    EXPECT_FALSE(screen.frame().button(RunWizardView::kNextRow)->hoverTracking()) << "untracked while waiting";
    // Waiting 499 ms and then 1 ms pins the delay to 500 ms: nothing may be selected before, and
    // the selection must follow once the last millisecond has passed.
    wait(std::chrono::milliseconds(499));
    EXPECT_EQ(calls, std::vector<std::string>{"uninit"});
    wait(std::chrono::milliseconds(1));
    settleUntil([this] { return calls.size() >= 2; });
    EXPECT_EQ(calls, (std::vector<std::string>{"uninit", "select 19"}));
    wait(std::chrono::milliseconds(500));
    settleUntil([this] { return calls.size() >= 3; });
    EXPECT_EQ(calls, (std::vector<std::string>{"uninit", "select 19", "sensor 2"}));
    // The third pause lets the sensor reach its position. With the two before it the start comes
    // after 1500 ms on the platform clock, and Next is busy until then.
    wait(std::chrono::milliseconds(500));
    settleUntil([&screen] { return !screen.isNextBusy(); });
    EXPECT_FALSE(screen.isNextBusy());
    EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->hoverTracking());
    EXPECT_EQ(calls.back(), "in progress");
    ASSERT_EQ(inputs.size(), 1U);
    EXPECT_EQ(inputs[0].eColorPosition, 2) << "the built-in sensor's patch position";
}

TEST_F(Screens, RunFrameTestProfileNamesTheWindowsDisplay) {
    auto& screen = openRun();
    pressNext();
    // The display list is written as part of the start, so the file can be examined only after
    // Next has brought the screen this far.
    ASSERT_EQ(screen.subState(), kSubStateStartRequested);
    const std::filesystem::path list = app::run::testProfilePath();
    EXPECT_EQ(list, m_data / "Lumivane" / "TestProfile");
    const std::string plistutil = LUMIVANE_PLISTUTIL;
    // The path has been checked by now; without the converter only the file's contents go
    // unexamined.
    if (plistutil.empty()) GTEST_SKIP() << "plistutil is not installed";
    // The list is converted to XML on standard output, so that the entry can be searched as text
    // whatever format the file is stored in.
    const std::string command = plistutil + " -f xml -i '" + list.string() + "' -o -";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string xml;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) xml += buffer.data();
    // The exit status also covers a file the tool cannot read; the text collected so far is
    // printed with the failure.
    ASSERT_EQ(::pclose(pipe), 0) << xml;
    // The match includes the line break and tab between key and value, so it depends on the tool's
    // XML layout as well as on the display number.
    const std::string expected =
        "<key>DisplayID</key>\n\t<integer>" + std::to_string(m_hub->readCurrentWindowDisplayID()) + "</integer>";
    EXPECT_NE(xml.find(expected), std::string::npos) << xml;
    // The search begins at the word DisplayID, behind its own opening key tag, so a hit would mean
    // that another key follows.
    EXPECT_EQ(xml.find("<key>", xml.find("DisplayID")), std::string::npos) << "the single entry";
}

// A failed start of any kind: the monitor pop-up, no run in progress, and the
// wizard back at the sensor placement with Back and Next enabled.
TEST_F(Screens, RunFrameFailedStartsLeaveNoRunAndReturnToPlacement) {
    struct Case {
        const char* name;
        // Sets up one kind of failure on the fixture. It runs after the defaults are restored and
        // before the screen opens.
        std::function<void(Screens&)> arrange;
        // The exact calls show how far the start came before it failed.
        std::vector<std::string> calls;
    };
    // Once "keep profile" has been recorded, a failure must also record "restore profile". The
    // display list is written before the profile is kept, so its failure leaves nothing to restore
    // and the expected calls are just "uninit" and "not in progress".
    const Case cases[] = {
        {"refused by the engine", [](Screens& t) { t.startCode = 9; },
         {"uninit", "keep profile", "reference profile", "start", "restore profile", "not in progress"}},
        {"reference profile refused", [](Screens& t) { t.referenceInstalls = false; },
         {"uninit", "keep profile", "reference profile", "restore profile", "not in progress"}},
        {"display list cannot be written",
         [](Screens& t) {
             // A file where the folder should be stops even a privileged writer; the folder is also read-only.
             std::filesystem::create_directories(t.m_data / "Lumivane");
             ::chmod((t.m_data / "Lumivane").c_str(), 0500);
             std::ofstream(t.m_data / "blocked") << "x";
             ::setenv("XDG_DATA_HOME", (t.m_data / "blocked").c_str(), 1);
         },
         {"uninit", "not in progress"}},
    };
    instrument = 13;  // the maker's calibrator: Next only un-initialises it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        m_log.errors.clear();
        // The previous case may have changed the engine's answer, the reference profile or the
        // data folder, so all three return to their working values before the next failure is
        // arranged.
        startCode = 0;
        referenceInstalls = true;
        ::setenv("XDG_DATA_HOME", m_data.c_str(), 1);
        c.arrange(*this);
        auto& screen = openRun();
        pressNext();
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(inProgress);
        EXPECT_EQ(screen.subState(), kSubStatePlaceCalibrator);
        ASSERT_EQ(m_log.errors.size(), 1U);
        EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_COMMUNICATION_ERROR_WITH_MONITOR"));
        pressErrorOk();
        settle();
        EXPECT_TRUE(screen.frame().button(RunWizardView::kBackRow)->mbIsEnabled());
        EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
        EXPECT_EQ(screen.subState(), kSubStatePlaceCalibrator);
        ::chmod((m_data / "Lumivane").c_str(), 0700);
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

// A failed start leaves the wizard at the sensor placement for every
// instrument: closing the pop-up re-opens no preparation step and closes no screen.
TEST_F(Screens, RunFrameFailedStartReturnsToPlacementForEveryInstrument) {
    // Any engine refusal will do here; 9 is also the code used for the refused start above.
    startCode = 9;
    for (const std::int32_t type : {1, 8, 9, 12, 13, 14, 18, 19, 20, 21, 22}) {
        SCOPED_TRACE(type);
        instrument = type;
        m_log.errors.clear();
        calls.clear();
        auto& screen = openRun();
        wait(std::chrono::milliseconds(500));  // a first step that selects the instrument afresh
        // Types that open at the preparation step need one Next more to reach the placement. Type
        // 14 goes from 5 to 6 here, while type 13 is already at 6.
        if (screen.subState() == kSubStatePrepareCalibrator) pressNext();
        ASSERT_EQ(screen.subState(), kSubStatePlaceCalibrator);
        pressNext();
        // A count is used instead of the full list because the calls before the start differ by
        // instrument: type 19 is selected again, type 14 is not.
        ASSERT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
        ASSERT_EQ(m_log.errors.size(), 1U);
        EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_COMMUNICATION_ERROR_WITH_MONITOR"));
        pressErrorOk();
        settle();
        // Comparing addresses shows that the controller still holds the same screen and has not
        // opened another in its place.
        ASSERT_EQ(m_controller->calibrationProcess(), &screen) << "the screen stays";
        EXPECT_EQ(screen.subState(), kSubStatePlaceCalibrator);
        EXPECT_TRUE(screen.frame().button(RunWizardView::kBackRow)->mbIsEnabled());
        EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
        EXPECT_FALSE(inProgress);
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

// The preparation checks the aiming light off the GUI thread before the
// start: a lit one stops the run with its pop-up. The wizard stays where the
// start found it (sub-state 9, Back and Next off); with the K-10 closing the
// pop-up closes the screen.
TEST_F(Screens, RunFrameLitAimingLightStopsTheStart) {
    aimingLights = 1;
    // The cast gives both list entries the type int, which the braced list needs to deduce a
    // single element type.
    for (const std::int32_t type : {13, static_cast<int>(instrument::kK10)}) {
        SCOPED_TRACE(type);
        instrument = type;
        calls.clear();
        m_log.errors.clear();
        auto& screen = openRun();
        pressNext();
        // The full call list is fixed for type 13 only; for the K-10 the counts below rule out the
        // two calls that matter.
        if (type == 13) {
            EXPECT_EQ(calls, std::vector<std::string>{"uninit"}) << "no reference profile, no start";
        }
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reference profile"), 0) << "no reference profile";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 0) << "no start";
        EXPECT_TRUE(inputs.empty());
        EXPECT_FALSE(inProgress);
        ASSERT_EQ(m_log.errors.size(), 1U);
        EXPECT_EQ(QString::fromStdString(m_log.errors[0]), text("T_K10_AIMING_LIGHT_ON"));
        // Unlike a start that fails, which returns to the placement, this stop leaves the
        // sub-state where it was, even before the pop-up is answered.
        EXPECT_EQ(screen.subState(), kSubStateStartRequested);
        EXPECT_FALSE(screen.frame().button(RunWizardView::kBackRow)->mbIsEnabled());
        EXPECT_FALSE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled());
        pressErrorOk();
        settle();
        // Closing the pop-up has already closed the K-10's screen, so only the other type is
        // closed by hand.
        if (type == instrument::kK10) {
            EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
        } else {
            m_controller->closeCalibrationProcessViewController(false, false);
            settle();
        }
    }
}

// The CA-410's first step waits 0.5 s between its un-initialisation and its
// selection on the platform clock, with the buttons untracked meanwhile.
TEST_F(Screens, RunFrameCA410FirstStepWaitsUntracked) {
    // The two uses of the name do not clash: in front of "::" C++ looks up only namespaces, types
    // and templates, so the fixture member is passed over there.
    instrument = instrument::kCA410Serial;
    auto& screen = openRun();
    auto* next = screen.frame().button(RunWizardView::kNextRow);
    // Opening the screen is enough to start this step; no button has been pressed.
    EXPECT_EQ(calls, std::vector<std::string>{"uninit"});
    EXPECT_FALSE(next->hoverTracking());
    wait(std::chrono::milliseconds(499));
    EXPECT_FALSE(next->hoverTracking());
    EXPECT_EQ(calls, std::vector<std::string>{"uninit"});
    wait(std::chrono::milliseconds(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"uninit", "select 18"}));
    EXPECT_TRUE(next->hoverTracking());
}

// The gamut-mapping rows of the step lists: never in the DICOM list, in the
// 1D LUT list only on a monitor that maps its gamut to sRGB; a row left out
// takes no room, so the next step moves up into its place.
TEST_F(Screens, RunFrameGamutMappingRowOfTheStepLists) {
    // `entry` is the row's index in the step lists. The last case is a control: entry 21 in mode 4
    // is shown although the monitor does not map to sRGB.
    const struct {
        std::int32_t mode;
        bool mapsToSRGB;
        int entry;
        bool shown;
    } cases[] = {
        {1, false, kDICOMGamutMappingEntry, false}, {1, true, kDICOMGamutMappingEntry, false},
        {2, false, k1DLUTGamutMappingEntry, false}, {2, true, k1DLUTGamutMappingEntry, true},
        {4, false, 21, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.mapsToSRGB ? ", maps to sRGB" : ""));
        gamutMappingToSRGB = c.mapsToSRGB;
        useTarget(c.mode);
        auto& screen = openRun();
        const RunStepIndicator& steps = *screen.frame().steps;
        EXPECT_EQ(steps.isRowShown(c.entry), c.shown);
        // The neighbours are found by their caption names at entry - 1 and entry + 1, so an entry
        // needs a captioned row on both sides.
        const auto* above = steps.findChild<QWidget*>(QString::fromLatin1(indicatorEntryNames(c.entry - 1).caption));
        const auto* below = steps.findChild<QWidget*>(QString::fromLatin1(indicatorEntryNames(c.entry + 1).caption));
        ASSERT_NE(above, nullptr);
        ASSERT_NE(below, nullptr);
        // The distance is counted in caption heights: with a height of 20, a shown row puts the
        // neighbours 40 apart, and one left out puts them 20 apart.
        EXPECT_EQ(below->y() - above->y(), (c.shown ? 2 : 1) * above->height());
        m_controller->closeCalibrationProcessViewController(false, false);
        settle();
    }
}

// The CR-100's user-calibration panel belongs to the screen, under the
// instruction text; no step opens it, and Next puts it away.
TEST_F(Screens, RunFrameUserCalibrationPanelHiddenByNext) {
    instrument = 15;
    auto& screen = openRun();
    auto* panel = screen.view()->findChild<app::prep::UserCalibrationPanel*>(QStringLiteral("m_objViewUserCalibration"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), screen.view());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->x(), screen.frame().info->x());
    EXPECT_GT(panel->y(), screen.frame().info->geometry().bottom());
    // Next is switched off first, so that finding it on afterwards can only come from opening the
    // panel.
    screen.frame().button(RunWizardView::kNextRow)->setMbIsEnabled(false);
    panel->updateUIForUserCalibration();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(screen.frame().button(RunWizardView::kNextRow)->mbIsEnabled()) << "the panel's Next";
    screen.handleNextButtonClickEvent();
    EXPECT_TRUE(panel->isHidden());
    // Next may have begun timed steps; they are run to their end before the test finishes.
    finishWaits();
}

// The display's profile is kept once per screen, before the reference profile
// goes on; a monitor that draws its own patches keeps it but gets no reference.
// A start again after a rejected sensor position keeps nothing new (the display
// then shows the reference), and Back after the rejection puts the original back.
TEST_F(Screens, RunFrameReferenceProfileAndTheOriginalOnTheWayOut) {
    instrument = 13;
    internalPattern = true;
    auto& internal = openRun();
    pressNext();
    EXPECT_EQ(calls, (std::vector<std::string>{"uninit", "keep profile", "start", "in progress"}));
    // The first run is in progress, so it is cancelled before its screen is closed and the second
    // part starts from a fresh one.
    internal.handleCancelButtonClickEvent();
    settle();
    m_controller->closeCalibrationProcessViewController(false, false);
    settle();

    internalPattern = false;
    calls.clear();
    auto& screen = openRun();
    pressNext();
    EXPECT_EQ(calls, (std::vector<std::string>{"uninit", "keep profile", "reference profile", "start", "in progress"}));
    // The rejection gives Next and Back their use again, which both the second start and the final
    // Back below depend on.
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    settle();
    calls.clear();
    pressNext();
    EXPECT_EQ(calls, (std::vector<std::string>{"reference profile", "start", "in progress"}))
        << "the original profile stays the one kept before the first start";
    report(status(MCC_SENSOR_NOT_ON_SCREEN));
    settle();
    calls.clear();
    screen.handleBackButtonClickEvent();
    settle();
    // The run is marked as ended before the original profile returns, and the profile kept before
    // the first start is the one put back.
    EXPECT_EQ(calls, (std::vector<std::string>{"not in progress", "restore profile"}));
}

// A scheduled automatic calibration runs the reserved target, its manual white
// point and contrast included, without a press of Next by the user.
TEST_F(Screens, RunFrameStoredTargetWithTheManualWhitePointGivesItToTheRun) {
    using platform::Value;
    // The record holds white point coordinates and a contrast ratio but no flag that says they are
    // in use. The checks below expect the run to derive both flags from the values themselves.
    auto reserved = std::make_shared<platform::UserInfo>(platform::UserInfo{
        {"brightness", Value(std::int32_t{140})}, {"colorTemp", Value(std::int32_t{5000})},
        {"gamma", Value(2.4)}, {"calibratorInfo", Value(std::int32_t{1})}, {"calibrationMode", Value(std::int32_t{2})},
        {"dManualWhitepointX", Value(0.3101)}, {"dManualWhitepointY", Value(0.3162)},
        {"dWhiteContrastRatio", Value(800.0)}});
    // Target and automatic flag are stored and saved before openRun(), because the screen must
    // find them when it opens.
    m_preferences->updatePreviouslySavedCalibrationData(reserved);
    m_preferences->updateIsAutoCalibrationStartedState(true);
    m_preferences->saveUserPreference();
    openRun();
    // No Next is pressed; running out the waits is what lets the automatic start reach the engine.
    finishWaits();
    ASSERT_EQ(inputs.size(), 1U) << "the automatic start";
    const AlgorithmInput& input = inputs[0];
    EXPECT_EQ(input.iTargetBrightness, 140);
    EXPECT_EQ(input.iTargetColorTemp, 5000);
    EXPECT_TRUE(input.bIsManualWhitepointSelected);
    EXPECT_DOUBLE_EQ(input.dManualWhitepointX, 0.3101);
    EXPECT_DOUBLE_EQ(input.dManualWhitepointY, 0.3162);
    EXPECT_EQ(input.iUseContrastRatio, 1);
    EXPECT_DOUBLE_EQ(input.dContrastRatio, 800.0);
}

TEST_F(Screens, RunFrameBackClosesTheScreen) {
    auto& screen = openRun();
    // The block is set by hand so that Back has something to clear; otherwise the last check would
    // pass without any work done.
    m_hub->updateShouldBlockAutoCalibration(true);
    screen.handleBackButtonClickEvent();
    settle();
    EXPECT_EQ(m_controller->calibrationProcess(), nullptr);
    EXPECT_FALSE(m_hub->getShouldBlockAutoCalibration());
}

}  // namespace
