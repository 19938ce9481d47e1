/*
 * Drives the preparation steps before a run: Initialize, Next at the different sub-states, and the
 * start of the run. PrepBench scripts the instrument and the screen and logs both in order, so
 * most tests set a few return codes, trigger one step and compare the logs. Worker results come
 * back through the posted-to-GUI route and are awaited with settleUntil, while timed delays are
 * collected in waits and run out at once, without real time passing. Types are plain numbers, and
 * which steps a type takes is the main thing under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "FakeSensorManager.h"
#include "PrepTestKit.h"
#include "screens/instrument_prep/InstrumentPreparation.h"
#include "screens/run/RunStepTable.h"

namespace {

using app::prep::InstrumentPreparation;
using app::prep::RunScreenKind;

// A scripted instrument behind the manager and a screen that records what it is told.
struct PrepBench {
    // The defaults let each instrument call succeed, so a test sets only what should go wrong.
    // Success is 30 for the channel and zero calls and 0 for the others.
    std::int32_t type = 1;
    int calibrateCode = 0;
    int channelCode = 30;
    int zeroCode = 30;
    int selectCode = 0;
    int diffuserCode = 0;
    std::uint16_t diffuser = 2;
    int moveCode = 0;
    int lightsCode = 0;
    bool connected = true;
    std::string title = "CH05";

    std::vector<std::string> calls;   // instrument calls, in order
    std::vector<std::string> screen;  // what the screen was told, in order
    std::vector<std::string> popUps;
    prep_test::FakeWaits waits;
    prep_test::FakeSensorManager sensor;
    int runsStarted = 0;

    // The ports capture the bench and its sensor by pointer. Each test creates the bench before
    // the preparation object, so the bench is still there when that object is destroyed.
    std::unique_ptr<InstrumentPreparation> make(RunScreenKind kind = RunScreenKind::Calibration) {
        app::prep::PreparationPorts p;
        p.selectedCalibratorType = [this] { return type; };
        p.calibrateCalibrator = [this] {
            calls.push_back("calibrate");
            return calibrateCode;
        };
        p.setCalibrationChannel = [this](const std::string& channel) {
            calls.push_back("channel " + channel);
            return channelCode;
        };
        p.executeZeroCalibration = [this] {
            calls.push_back("zero");
            return zeroCode;
        };
        p.unInitCalibrator = [this] {
            calls.push_back("uninit");
            return 0;
        };
        p.setActiveCalibrator = [this](std::int32_t t, std::optional<std::int32_t> channel) {
            // The channel is logged only if one was passed, which makes "select 1" and "select 18
            // ch5" different calls in the log.
            calls.push_back("select " + std::to_string(t) + (channel ? " ch" + std::to_string(*channel) : ""));
            return selectCode;
        };
        p.diffuserPosition = [this](std::uint16_t& position) {
            calls.push_back("diffuser");
            position = diffuser;
            return diffuserCode;
        };
        p.moveSensor = [this](std::int32_t position) {
            calls.push_back("sensor " + std::to_string(position));
            return moveCode;
        };
        p.checkAimingLights = [this] {
            calls.push_back("aiming");
            return lightsCode;
        };
        p.updateSelectCAChannel = [this](std::int32_t channel) { calls.push_back("facade ch" + std::to_string(channel)); };
        p.isCalibratorConnected = [this] { return connected; };

        app::prep::PreparationScreen s;
        s.showErrorPopUp = [this](const std::string& key) { popUps.push_back(key); };
        s.setInfoKey = [this](const std::string& key) { screen.push_back("text " + key); };
        s.setAlignInfoText = [this] { screen.push_back("align text"); };
        s.setPicture = [this](const std::string& name) { screen.push_back("picture " + name); };
        s.hideInitialize = [this] { screen.push_back("hide initialize"); };
        s.enableInitialize = [this](bool on) { screen.push_back(on ? "initialize on" : "initialize off"); };
        s.enableNext = [this](bool on) { screen.push_back(on ? "next on" : "next off"); };
        s.channelTitle = [this] { return title; };
        s.updatePatchViewPosition = [this] { screen.push_back("patch to sensor"); };
        s.hidePictureModePanel = [this] { screen.push_back("hide picture-mode panel"); };
        // Nothing waits here: the delay is noted and the continuation kept until runAll is called.
        s.after = [this](std::chrono::milliseconds delay, std::function<void()> then) {
            waits.add(delay, std::move(then));
        };
        s.post = prep_test::postToGui;
        return std::make_unique<InstrumentPreparation>(kind, p, s, sensor.ports());
    }

    // Initialize, with its worker call and the result's way back run out.
    void initialize(InstrumentPreparation& prep, std::int32_t disk = InstrumentPreparation::kNoDiskPosition) {
        prep.initialize(disk);
        // Some types finish without any worker call; the condition then holds at once.
        ASSERT_TRUE(prep_test::settleUntil([&] { return !prep.isBusy(); }));
    }
    // Next at a sub-state with the waits run out; the code it finished with (-1: none).
    int next(InstrumentPreparation& prep, std::int32_t subState) {
        int code = -1;
        // The code starts at -1 and is replaced only if the step reports that it finished, so -1
        // in a test means Next was ignored or did not get to its end.
        prep.next(subState, [&](int c) { code = c; });
        waits.runAll();
        return code;
    }
    bool told(const std::string& what) const { return std::find(screen.begin(), screen.end(), what) != screen.end(); }
};

}  // namespace

TEST(Screens, PreparationInitializeStartUpCalibrationPerType) {
    struct Case {
        std::int32_t type;
        std::int32_t disk;
        int calibrateCode;
        bool calibrates;
        const char* popUp;     // nullptr: none
        const char* picture;   // on success
    };
    // For types 8, 11 and 12 the disk position is checked before the instrument is asked: 0, 2 and
    // 3 are turned down without a call, 1 and 4 let type 8 through. When the call itself fails,
    // type 8 reports a communication error but type 12 the wrong-disk message again. Types 9 and
    // 19 have no start-up calibration, so Initialize neither calls, shows a message nor changes
    // the picture.
    const Case cases[] = {
        {8, 1, 0, true, nullptr, "ColourMunkiProperPosition.png"},
        {8, 4, 0, true, nullptr, "ColourMunkiProperPosition.png"},
        {8, 0, 0, false, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG", nullptr},
        {11, 2, 0, false, "T_ROTARY_DISK_MODE_COLORMUNKI_WRONG", nullptr},
        {12, 3, 0, false, "T_ROTARY_DISK_MODE_COLORCHECKER_WRONG", nullptr},
        {8, 1, 5, true, "T_COMMUNICATION_ERROR_WITH_METER", nullptr},
        {12, 4, 5, true, "T_ROTARY_DISK_MODE_COLORCHECKER_WRONG", nullptr},
        {20, 4, 0, true, nullptr, "Calibration_bg.png"},
        {14, 4, 0, true, nullptr, "Calibration_img_2.png"},
        {22, 4, 0, true, nullptr, "Calibration_img_2.png"},
        {20, 4, 3, true, "T_GS1160B_NOT_INITIALIZED", nullptr},
        {14, 4, 3, true, "T_I1PRO2_NOT_INITIALIZED", nullptr},
        {22, 4, 3, true, "T_I1PRO3_NOT_INITIALIZED", nullptr},
        {9, 4, 0, false, nullptr, nullptr},
        {19, 4, 0, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " disk " + std::to_string(c.disk) + " code " +
                     std::to_string(c.calibrateCode));
        PrepBench bench;
        bench.type = c.type;
        bench.calibrateCode = c.calibrateCode;
        auto prep = bench.make();
        bench.initialize(*prep, c.disk);
        // An empty log means that the instrument was not touched, which matters for the wrong disk
        // positions.
        EXPECT_EQ(!bench.calls.empty(), c.calibrates);
        EXPECT_EQ(bench.popUps, c.popUp ? std::vector<std::string>{c.popUp} : std::vector<std::string>{});
        // Initialize is hidden only after success, so that the user can press it again after a
        // failure.
        EXPECT_EQ(bench.told("hide initialize"), c.picture != nullptr);
        if (c.picture) {
            EXPECT_TRUE(bench.told(std::string("picture ") + c.picture));
        }
        // Only the i1Pro and GS-1160B steps enable Next; the disk events do it for the ColorMunki family.
        EXPECT_EQ(bench.told("next on"), c.picture != nullptr && c.type != 8 && c.type != 11 && c.type != 12);
    }
}

TEST(Screens, PreparationInitializeSetsTheProbeChannelThenZeroCalibrates) {
    struct Case {
        const char* title;
        int channelCode;
        int zeroCode;
        std::vector<std::string> calls;
        bool ready;
    };
    // The zero calibration may run only on the channel that was just set, so a channel code other
    // than 30 ends the step before "zero" is logged. In the third case zeroCode would succeed, but
    // it is never asked.
    const Case cases[] = {
        {"CH05", 30, 30, {"channel CH05", "zero"}, true},
        {"CH05", 30, 7, {"channel CH05", "zero"}, false},
        {"CH05", 9, 30, {"channel CH05"}, false},
        // No channel shown: the empty title goes to the instrument, which refuses it.
        {"", 473, 30, {"channel "}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PrepBench bench;
        bench.type = 18;
        bench.title = c.title;
        bench.channelCode = c.channelCode;
        bench.zeroCode = c.zeroCode;
        auto prep = bench.make();
        bench.initialize(*prep);
        EXPECT_EQ(bench.calls, c.calls);
        // The alignment text appears whether or not the step succeeded; only the two buttons show
        // the difference.
        EXPECT_TRUE(bench.told("text T_ALIGN_METER_SENSOR_CLICK_NEXT"));
        EXPECT_EQ(bench.told("next on"), c.ready);
        EXPECT_EQ(bench.told("initialize off"), c.ready);
        EXPECT_TRUE(bench.popUps.empty());  // failures are logged only
    }
}

TEST(Screens, PreparationNextAtPreparationChecksTheDiffuser) {
    struct Case {
        std::int32_t type;
        int selectCode;
        int diffuserCode;
        std::uint16_t position;
        int code;
        const char* popUp;
    };
    // Position 1 is the only one that holds type 9 back, with code 35 and a message; even the odd
    // value 9 passes. A failed selection and a failed read both end the step with the instrument's
    // own code, but only the selection shows a message. The other types pass with position 1 as
    // well, because they are not asked.
    const Case cases[] = {
        {9, 0, 0, 1, 35, "T_DIFFUSER_RECOVERING_LENS"},
        {9, 0, 0, 2, 0, nullptr},
        {9, 0, 0, 3, 0, nullptr},
        {9, 0, 0, 9, 0, nullptr},
        {9, 0, 4, 2, 4, nullptr},  // the read failed: the step stays, no message
        {9, 6, 0, 2, 6, "T_COMMUNICATION_ERROR_WITH_METER"},
        {8, 0, 0, 1, 0, nullptr},
        {14, 0, 0, 1, 0, nullptr},
        {22, 0, 0, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " position " + std::to_string(c.position));
        PrepBench bench;
        bench.type = c.type;
        bench.selectCode = c.selectCode;
        bench.diffuserCode = c.diffuserCode;
        bench.diffuser = c.position;
        auto prep = bench.make();
        EXPECT_EQ(bench.next(*prep, 5), c.code);
        EXPECT_EQ(bench.popUps, c.popUp ? std::vector<std::string>{c.popUp} : std::vector<std::string>{});
        if (c.type != 9) {
            // For the types without this check not even a selection may be sent.
            EXPECT_TRUE(bench.calls.empty());
        }
    }
}

TEST(Screens, PreparationNextAtPlacementReselectsPerType) {
    struct Case {
        std::int32_t type;
        std::vector<std::string> calls;
        std::size_t waits;
    };
    // Reselecting means dropping the instrument first and then choosing it again, with pauses
    // around it: two for types 1 and 18, and a third for type 19, which also moves its sensor.
    // Type 18 has its channel number passed on before the drop, so the new selection can use it.
    // Type 13 is only dropped, and the last three are left alone.
    const Case cases[] = {
        {1, {"uninit", "select 1"}, 2},
        {18, {"facade ch5", "uninit", "select 18 ch5"}, 2},
        {19, {"uninit", "select 19", "sensor 2"}, 3},
        {13, {"uninit"}, 0},
        {9, {}, 0},
        {20, {}, 0},
        {8, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        PrepBench bench;
        bench.type = c.type;
        auto prep = bench.make();
        EXPECT_EQ(bench.next(*prep, 6), 0);
        EXPECT_EQ(bench.calls, c.calls);
        EXPECT_EQ(bench.waits.taken.size(), c.waits);
        // Each pause is 500 ms, so type 19 spends 1.5 s here and type 1 one second.
        for (const auto wait : bench.waits.taken) EXPECT_EQ(wait, std::chrono::milliseconds(500));
        // The patch moves to the sensor for type 19 alone, and the picture-mode panel goes for
        // type 20 alone, although that type makes no instrument call.
        EXPECT_EQ(bench.told("patch to sensor"), c.type == 19);
        EXPECT_EQ(bench.told("hide picture-mode panel"), c.type == 20);
    }
}

TEST(Screens, PreparationChannelNumberComesFromTheTitle) {
    // The digits after the "CH" are the number and anything behind them is ignored. A title
    // without a number gives 0 and not an error, so such a selection is still sent, with channel
    // 0.
    const std::pair<const char*, std::int32_t> cases[] = {{"CH05", 5}, {"CH99 ch", 99}, {"abc", 0}, {"", 0}};
    for (const auto& [title, channel] : cases) {
        PrepBench bench;
        bench.type = 18;
        bench.title = title;
        auto prep = bench.make();
        bench.next(*prep, 6);
        // The third call is the selection, after the facade update and the drop. Using at() makes
        // a missing call throw instead of reading past the end of the log.
        EXPECT_EQ(bench.calls.at(2), "select 18 ch" + std::to_string(channel)) << title;
    }
}

TEST(Screens, PreparationFailedReselectionKeepsTheStepAndSaysSo) {
    // The same code and the same single message are expected whether the selection fails or the
    // sensor movement after it.
    for (const bool moveFails : {false, true}) {
        PrepBench bench;
        bench.type = 19;
        (moveFails ? bench.moveCode : bench.selectCode) = 12;
        auto prep = bench.make();
        EXPECT_EQ(bench.next(*prep, 6), 12);
        EXPECT_EQ(bench.popUps, std::vector<std::string>{"T_COMMUNICATION_ERROR_WITH_METER"});
        // The step must not stay busy after a failure, or the user could not press Next again.
        EXPECT_FALSE(prep->isBusy());
    }
}

TEST(Screens, PreparationNextAfterRejectedPositionReselectsOnlyWhenGone) {
    // With the instrument still connected nothing is sent at all. If it is gone it is dropped and
    // selected again, and only the validation screen also moves the sensor back to position 2.
    for (const auto kind : {RunScreenKind::Calibration, RunScreenKind::Validation}) {
        for (const bool connected : {true, false}) {
            PrepBench bench;
            bench.type = 19;
            bench.connected = connected;
            auto prep = bench.make(kind);
            EXPECT_EQ(bench.next(*prep, 8), 0);
            std::vector<std::string> expected;
            if (!connected) expected = {"uninit", "select 19"};
            if (!connected && kind == RunScreenKind::Validation) expected.push_back("sensor 2");
            EXPECT_EQ(bench.calls, expected);
        }
    }
}

TEST(Screens, PreparationStartChecksTheAimingLight) {
    for (const int lights : {0, 4}) {
        PrepBench bench;
        bench.type = 21;
        // Without support for the built-in sensor no correction is measured, so the start goes
        // straight to the aiming-light check.
        bench.sensor.recordSupports = false;
        bench.lightsCode = lights;
        auto prep = bench.make();
        prep->startRun([&] { ++bench.runsStarted; });
        ASSERT_TRUE(prep_test::settleUntil([&] { return !prep->isBusy(); }));
        // A failing check must stop the run, not just show a message.
        EXPECT_EQ(bench.runsStarted, lights == 0 ? 1 : 0);
        EXPECT_EQ(bench.popUps.empty(), lights == 0);
        // The application is told once that the sensor is not supported, even though the lights
        // decide about the run.
        EXPECT_EQ(bench.sensor.flags, std::vector<bool>{false});
    }
}

TEST(Screens, PreparationStartWithTheBuiltInSensorMeasuresTheCorrectionFirst) {
    PrepBench bench;
    bench.type = 19;
    bench.sensor.path = std::filesystem::temp_directory_path() / ("lumivane-prep-start-" + std::to_string(::getpid())) /
                        "matrix.txt";
    // A file left from before would satisfy the check below, so the folder is removed first. Its
    // being there afterwards also shows that the correction creates the folder itself.
    std::filesystem::remove_all(bench.sensor.path->parent_path());
    auto prep = bench.make();
    prep->startRun([&] { ++bench.runsStarted; });
    // The run starting is the last thing to happen, so the file and the flag can be checked as
    // soon as it has.
    ASSERT_TRUE(prep_test::settleUntil([&] { return bench.runsStarted > 0; }));
    EXPECT_TRUE(std::filesystem::exists(*bench.sensor.path));
    EXPECT_TRUE(bench.sensor.flag());
    EXPECT_TRUE(bench.calls.empty());  // no aiming-light check after the correction
}

// The monitor's answer whether it keeps reference values takes up to 5 reads
// 1 s apart: the GUI thread goes on meanwhile, and Next waits for the decision.
TEST(Screens, PreparationStartAsksTheMonitorOffTheGuiThread) {
    PrepBench bench;
    bench.type = 19;
    // Keeps the answer back, so that the decision stays open for as long as the checks below need.
    bench.sensor.holdMonitorAnswer = true;
    bench.sensor.path = std::filesystem::temp_directory_path() /
                        ("lumivane-prep-decision-" + std::to_string(::getpid())) / "matrix.txt";
    std::filesystem::remove_all(bench.sensor.path->parent_path());
    auto prep = bench.make();
    prep->startRun([&] { ++bench.runsStarted; });
    // Once the question has arrived, the worker is known to be waiting inside it; checking earlier
    // could find the preparation in a different state.
    ASSERT_TRUE(prep_test::settleUntil([&] { return bench.sensor.monitorAsked.load(); }));
    EXPECT_NE(bench.sensor.monitorAskedOn.load(), std::this_thread::get_id());
    EXPECT_TRUE(prep->isBusy());
    int code = -1;
    prep->next(app::run::kSubStatePlaceCalibrator, [&code](int finished) { code = finished; });
    EXPECT_EQ(code, -1) << "Next is ignored while the decision is pending";

    // From here the worker can answer, and the start goes on to measure the correction and then to
    // run.
    bench.sensor.holdMonitorAnswer = false;
    ASSERT_TRUE(prep_test::settleUntil([&] { return bench.runsStarted > 0; }));
    EXPECT_TRUE(std::filesystem::exists(*bench.sensor.path)) << "the correction was measured";
    std::filesystem::remove_all(bench.sensor.path->parent_path());
}

TEST(Screens, PreparationScreenClosedDuringTheCorrectionStartsNoRun) {
    PrepBench bench;
    bench.type = 19;
    // Makes the measurement wait up to 45 s, so it is certainly still going when the screen
    // closes. It ends early only because a stop is requested.
    bench.sensor.sensorBlocks = true;
    bench.sensor.path = std::filesystem::temp_directory_path() /
                        ("lumivane-prep-closed-" + std::to_string(::getpid())) / "matrix.txt";
    std::filesystem::remove_all(bench.sensor.path->parent_path());
    auto prep = bench.make();
    prep->startRun([&] { ++bench.runsStarted; });
    // Closing before the measurement has begun would test a different case, so the test waits for
    // the sensor call first.
    ASSERT_TRUE(prep_test::settleUntil([&] { return bench.sensor.sensorStarted.load(); }));
    EXPECT_TRUE(prep->isBusy());
    // Destroying the object is what closing the screen comes to. The bench stays alive, since the
    // worker may still use its ports while it ends.
    prep.reset();
    // Gives anything already posted to the GUI thread the chance to arrive; a late result must
    // neither start the run nor touch the destroyed object.
    QCoreApplication::processEvents();
    EXPECT_EQ(bench.runsStarted, 0);
    EXPECT_FALSE(bench.sensor.flag());
    // A measurement that was broken off must leave no matrix behind that a later start could load.
    EXPECT_FALSE(std::filesystem::exists(*bench.sensor.path));
}
