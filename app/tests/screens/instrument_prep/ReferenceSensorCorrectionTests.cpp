/*
 * Drives the reference-sensor correction against a fake sensor manager, from the decision whether
 * a measurement is needed to the stored matrix and the start of the run. A test scripts the fake,
 * points it at an emptied temporary folder, builds the correction from the fake's ports, then
 * checks the outcome, the file, the values handed over and the flag. `isRequired` makes the
 * decision and sets the flag, `measure` works in the calling thread and returns an outcome, and
 * `start` reports back through `postToGui`. The fake is declared before the correction in each
 * test, so it outlives the ports taken from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FakeSensorManager.h"
#include "PrepTestKit.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"

#include <QThread>

namespace {

using app::prep::CorrectionOutcome;
using app::prep::ReferenceSensorCorrection;
using prep_test::FakeSensorManager;

// Gives a path in an empty folder but creates no file there. The process id keeps test programs
// running side by side apart, and `name` does the same for the tests within one.
std::filesystem::path matrixFile(const std::string& name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("lumivane-correction-" + std::to_string(::getpid())) / name;
    // The loops ask for the same name on each round, so a file left by one case would otherwise be
    // found by the next.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder / "COLOR_CALIBRATION_SENSOR_CorrectionMatrix_0A0B.txt";
}

}  // namespace

TEST(Screens, PreparationCorrectionDecisionPerMonitorAndInstrument) {
    struct Case {
        const char* name;
        bool recordSupports;
        std::int32_t type;
        bool monitorStores;
        bool tableModel;
        const char* file;  // nullptr: no stored file
        bool required;
        bool flag;
        bool loaded;
    };
    // Without a stored file, a supported set-up needs a measurement and already has the flag on. A
    // file with usable numbers is loaded instead, so nothing needs measuring. A file that is
    // present but useless, such as "0;0;0", leads to neither a measurement nor a loaded matrix,
    // and the flag stays off.
    const Case cases[] = {
        {"record without the flag", false, 19, true, false, nullptr, false, false, false},
        {"another instrument", true, 9, true, false, nullptr, false, false, false},
        {"monitor without stored values", true, 19, false, false, nullptr, false, false, false},
        {"stored values, no file", true, 19, true, false, nullptr, true, true, false},
        {"table model, no file", true, 19, false, true, nullptr, true, true, false},
        {"stored file", true, 19, true, false, "1;0;0;0;1;0;0;0;1", false, true, true},
        {"file without a number", true, 19, true, false, " ; ;", false, false, false},
        {"file of zeros", true, 19, true, false, "0;0;0", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSensorManager manager;
        manager.recordSupports = c.recordSupports;
        manager.type = c.type;
        manager.monitorStores = c.monitorStores;
        manager.tableModel = c.tableModel;
        manager.path = matrixFile("decision");
        if (c.file) std::ofstream(*manager.path, std::ios::binary) << c.file;
        ReferenceSensorCorrection correction(manager.ports());
        EXPECT_EQ(correction.isRequired(), c.required);
        // An assertion that ends the test, because `front()` on an empty vector is undefined.
        ASSERT_FALSE(manager.flags.empty());
        EXPECT_FALSE(manager.flags.front());  // every decision starts with the flag off
        EXPECT_EQ(manager.flag(), c.flag);
        EXPECT_EQ(manager.filled.size(), c.loaded ? 1U : 0U);
    }
}

TEST(Screens, PreparationCorrectionStoresTheMatrixAndHandsOverWhatWasStored) {
    FakeSensorManager manager;
    manager.path = matrixFile("stored");
    ReferenceSensorCorrection correction(manager.ports());
    ASSERT_TRUE(correction.isRequired());
    EXPECT_EQ(correction.measure({}), CorrectionOutcome::Stored);

    // Fifteen numbers in one line, joined by semicolons with six decimals each: nine that form a
    // near-identity block, then six more. The count handed over below must match.
    EXPECT_EQ(prep_test::fileContents(*manager.path),
              "1.123457;0.000000;0.000000;0.000000;1.000000;0.000000;0.000000;0.000000;1.000000;"
              "0.500000;0.000000;0.000000;0.000000;0.000000;0.250000");
    ASSERT_EQ(manager.filled.size(), 1U);
    EXPECT_EQ(manager.filled[0].second, 15);
    EXPECT_EQ(manager.filled[0].first[0], 1.123457);  // as read back, six decimals
    EXPECT_TRUE(manager.flag());
    // One sensor call for 13 entries; index 12 checked below is therefore the last of them.
    EXPECT_EQ(manager.sensorCounts, std::vector<int>{13});
    // The black offset closes the reference list.
    ASSERT_EQ(manager.referencesGiven.size(), 1U);
    const auto& offset = manager.referencesGiven[0].entries[12];
    EXPECT_EQ(offset.iRed, -1);
    EXPECT_EQ(offset.iBlue, -1);
    EXPECT_EQ(offset.dReferenceY, 0.0);
}

TEST(Screens, PreparationCorrectionFailuresStoreNothingAndTurnTheFlagOff) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the scripts capture nothing and change the
        // fake through their argument.
        void (*script)(FakeSensorManager&);
        CorrectionOutcome outcome;
    };
    const Case cases[] = {
        {"monitor delivers no reference", [](FakeSensorManager& m) { m.referenceCode = 361; },
         CorrectionOutcome::NoReference},
        {"sensor reports a failure", [](FakeSensorManager& m) { m.sensorCode = 7; },
         CorrectionOutcome::MeasurementFailed},
        {"NaN sensor readings", [](FakeSensorManager& m) { m.sensorLeavesNaN = true; },
         CorrectionOutcome::MeasurementFailed},
        {"engine leaves all zeros", [](FakeSensorManager& m) { m.matrix = {}; }, CorrectionOutcome::NoMatrix},
        {"engine computes a NaN", [](FakeSensorManager& m) { m.matrix[4] = std::nan(""); },
         CorrectionOutcome::NoMatrix},
        {"engine reports a failure", [](FakeSensorManager& m) { m.calculateCode = 7; }, CorrectionOutcome::NoMatrix},
        {"no safe path", [](FakeSensorManager& m) { m.path.reset(); }, CorrectionOutcome::NotStored},
        {"path cannot be written",
         [](FakeSensorManager& m) {
             // "blocker" is an ordinary file, so a path that uses it as a folder cannot be opened
             // for writing.
             std::ofstream(m.path->parent_path() / "blocker") << "x";
             m.path = m.path->parent_path() / "blocker" / "matrix.txt";
         },
         CorrectionOutcome::NotStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSensorManager manager;
        manager.path = matrixFile("failures");
        // Taken before the script runs, because a script may clear the path or move it elsewhere.
        const auto folder = manager.path->parent_path();
        c.script(manager);
        ReferenceSensorCorrection correction(manager.ports());
        // This test never calls `isRequired`, so the flag is put on by hand; otherwise a `measure`
        // that left it untouched could pass the check below.
        manager.flags.push_back(true);  // the decision had switched it on
        EXPECT_EQ(correction.measure({}), c.outcome);
        EXPECT_FALSE(manager.flag());
        EXPECT_TRUE(manager.filled.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "COLOR_CALIBRATION_SENSOR_CorrectionMatrix_0A0B.txt"));
    }
}

TEST(Screens, PreparationCorrectionFromATableMeasuresWithTheTableFlag) {
    FakeSensorManager manager;
    manager.tableModel = true;
    manager.monitorStores = true;  // the table wins over the monitor's values
    // The same code ends in `NoReference` in the failure test. `Stored` here shows that a table
    // model does not depend on the monitor's reference values.
    manager.referenceCode = 361;
    manager.path = matrixFile("table");
    ReferenceSensorCorrection correction(manager.ports());
    EXPECT_EQ(correction.measure({}), CorrectionOutcome::Stored);
    EXPECT_EQ(manager.sensorFromTable, std::vector<bool>{true});
    EXPECT_EQ(manager.referencesGiven.at(0).entries[11].dReferenceY, 121.0);
}

// Stops a measurement in two ways: by `cancel` followed by destruction, and by destruction alone.
// Either way the run must not start, the flag must end off and no file may appear.
TEST(Screens, PreparationCorrectionCancelledMidMeasurementStartsNothing) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "screen closed" : "display change");
        FakeSensorManager manager;
        manager.sensorBlocks = true;
        manager.path = matrixFile("cancel");
        int runsStarted = 0;
        auto correction = std::make_unique<ReferenceSensorCorrection>(manager.ports());
        ASSERT_TRUE(correction->isRequired());
        correction->start(prep_test::postToGui, [&] { ++runsStarted; });
        // Waits until the sensor call has begun, so the stop lands in the middle of a measurement
        // and not before it.
        ASSERT_TRUE(prep_test::settleUntil([&] { return manager.sensorStarted.load(); }));
        EXPECT_TRUE(correction->isMeasuring());
        if (!destroy) {
            correction->cancel();
            EXPECT_FALSE(correction->isMeasuring());
        }
        correction.reset();  // waits for the sensor call, which the stop ends
        // Delivers anything already queued for the GUI thread, so a late start would be counted
        // before the check for zero.
        QCoreApplication::processEvents();
        EXPECT_EQ(runsStarted, 0);
        EXPECT_FALSE(manager.flag());
        EXPECT_FALSE(std::filesystem::exists(*manager.path));
    }
}

TEST(Screens, PreparationCorrectionStartsTheRunOnTheGuiThreadOnceMeasured) {
    FakeSensorManager manager;
    manager.path = matrixFile("start");
    ReferenceSensorCorrection correction(manager.ports());
    ASSERT_TRUE(correction.isRequired());
    bool onGuiThread = false;
    int runsStarted = 0;
    correction.start(prep_test::postToGui, [&] {
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++runsStarted;
    });
    // The callback is queued to this thread and runs while `settleUntil` processes events. That
    // helper processes events once more after the condition holds, which gives a second, unwanted
    // callback the chance to show up in the count.
    ASSERT_TRUE(prep_test::settleUntil([&] { return runsStarted > 0; }));
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(runsStarted, 1);
    EXPECT_TRUE(std::filesystem::exists(*manager.path));
    EXPECT_TRUE(manager.flag());
}
