/*
 * Tests the correction of a monitor's built-in sensor against a reference instrument: the
 * arithmetic that applies a stored correction, the measurement lists from which the engine
 * calculates one, and the measurement that uses it. The list tests run the manager on the lab's
 * virtual monitor and check the logged register writes and waits as well as the entries. The later
 * tests put a simulated sensor behind a serial port, looking at the same monitor, so that a
 * corrected reading can be compared with the light the monitor really emits there. Tests on the
 * simulated sensor first set its correction, if they need one, then connect, store the matrix and
 * measure.
 */
#include <algorithm>

#include "RunsTestBench.h"
#include "lab/simulators/BuiltInSensorSimulator.h"
#include "manager/CorrectedMeasurement.h"
#include "metrova/KestUsbIds.h"
#include "platform/devices/SerialPortOverrides.h"

namespace runstest {
namespace {

using lab::simulators::BuiltInSensorSimulator;
using lumivane::manager::S_CORRECTION_MATRIX;
using lumivane::manager::S_MEASURED_VALUE_LIST;

TEST(CorrectedMeasurement, TakesOffBothOffsetsThenAppliesTheMatrix) {
    S_CORRECTION_MATRIX matrix;
    // The single 2 off the diagonal shows that the matrix is stored by rows: read by columns, the
    // same input would give (7, 18, 15) instead of (15, 4, 15).
    matrix.values = {1, 2, 0, 0, 1, 0, 0, 0, 3, /* intercepts */ 1, 1, 1, /* dark offset */ 2, 0, 1};
    // (10, 5, 7) - (2, 0, 1) - (1, 1, 1) = (7, 4, 5); rows: 7 + 2 * 4, 4, 3 * 5.
    EXPECT_EQ(lumivane::manager::correctedMeasurement(matrix, {10, 5, 7}), (std::array<double, 3>{15, 4, 15}));
}

// The engine's matrix from readings that are the reference plus a dark offset
// undoes exactly that offset: the producer and this consumer agree on the layout.
TEST(CorrectedMeasurement, UndoesTheEnginesOwnMatrix) {
    // Row i is the reading for row i of the patches below, so the two tables must keep the same
    // order.
    const double reference[12][3] = {{0.2, 0.21, 0.23},  {41, 21, 2},    {36, 72, 12},    {18, 7, 95},
                                     {1.5, 1.6, 1.7},    {6, 6.3, 6.9},  {25, 26, 29},   {58, 61, 66},
                                     {95, 100, 108},     {77, 93, 14},   {59, 28, 97},   {54, 79, 107}};
    const int patches[12][3] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                {32, 32, 32},    {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
                                {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {0, 255, 255}};
    const std::array<double, 3> darkOffset{3.5, 1.25, 0.5};
    // Twelve patches and one more entry for the dark offset make 13.
    T_stMeasuredValueOfSensor referenceList[13]{};
    T_stMeasuredValueOfSensor builtInList[13]{};
    for (int i = 0; i < 12; ++i) {
        for (T_stMeasuredValueOfSensor* entry : {&referenceList[i], &builtInList[i]}) {
            entry->iRed = patches[i][0];
            entry->iGreen = patches[i][1];
            entry->iBlue = patches[i][2];
        }
        referenceList[i].dReferenceX = reference[i][0];
        referenceList[i].dReferenceY = reference[i][1];
        referenceList[i].dReferenceZ = reference[i][2];
        // For black the sensor's X becomes 0.2 + 3.5 = 3.7, which the finished correction has to
        // bring back to 0.2.
        builtInList[i].dSensorX = reference[i][0] + darkOffset[0];
        builtInList[i].dSensorY = reference[i][1] + darkOffset[1];
        builtInList[i].dSensorZ = reference[i][2] + darkOffset[2];
    }
    // Red, green and blue of -1 mark the entry that holds the dark offset instead of a patch; the
    // offset is in its last three fields.
    builtInList[12] = {-1, -1, -1, 0, 0, 0, darkOffset[0], darkOffset[1], darkOffset[2]};
    referenceList[12] = {-1, -1, -1, 0, 0, 0, 0, 0, 0};  // as the list measurements leave it

    lumivane::manager::DIRIAppManager manager;
    // This call passes the sensor's list first, the engine's own call below the reference list
    // first.
    EXPECT_EQ(manager.RequestCalculateCorrectionMatrix(builtInList, referenceList, 13, nullptr), 9)
        << "no engine before a connection";
    DIRIEngWrapper* wrapper = nullptr;
    ASSERT_EQ(GetMCCEngWrapperObj(&wrapper), 0);
    S_CORRECTION_MATRIX matrix;
    ASSERT_EQ(wrapper->RequestCalculateCorrectionMatrix(referenceList, builtInList, 13, matrix.values.data()), 0);
    // The engine has written its result into the local matrix, so the wrapper can be released
    // before the matrix is used.
    ReleaseMCCEngWrapperObj(wrapper);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const auto xyz = lumivane::manager::correctedMeasurement(
            matrix, {builtInList[i].dSensorX, builtInList[i].dSensorY, builtInList[i].dSensorZ});
        EXPECT_NEAR(xyz[0], reference[i][0], 1e-4);
        EXPECT_NEAR(xyz[1], reference[i][1], 1e-4);
        EXPECT_NEAR(xyz[2], reference[i][2], 1e-4);
    }
}

// The list measurements' traffic on the lab's monitor, with the lab's
// colorimeter selected (it offers no ADC values: those entries stay zero).
class SensorLists : public RunsBench {
protected:
    // The register writes of the correction sequence and its long waits.
    std::vector<std::string> sequence() const {
        // Shorter waits and writes to other registers are dropped, and the order of the rest is
        // kept. The tests compare this list as a whole, so one extra write to 0xE4 or 0x10 makes
        // them fail.
        std::vector<std::string> entries;
        for (const std::string& entry : writesAndWaits()) {
            if (entry.rfind("SetProperty 0xE4", 0) == 0 || entry.rfind("SetProperty 0x10", 0) == 0 ||
                entry == "wait 3 s" || entry == "wait 4 s") {
                entries.push_back(entry);
            }
        }
        return entries;
    }
};

std::vector<std::string> repeated(const std::string& entry, int times) { return std::vector<std::string>(times, entry); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The tests pick patches by index: 0 is black, 1 to 3 are red, green and blue, 4 to 8 are greys
// that rise to white, and 9 to 11 are yellow, magenta and cyan.
constexpr int kPatternRows[12][3] = {{0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                     {32, 32, 32},    {64, 64, 64},    {128, 128, 128}, {192, 192, 192},
                                     {255, 255, 255}, {255, 255, 0},   {255, 0, 255},   {0, 255, 255}};

void expectPatternRowsAndDarkOffsetMarker(const S_MEASURED_VALUE_LIST& list) {
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(list.entries[k].iRed, kPatternRows[k][0]);
        EXPECT_EQ(list.entries[k].iGreen, kPatternRows[k][1]);
        EXPECT_EQ(list.entries[k].iBlue, kPatternRows[k][2]);
    }
    // No patch has a level of -1, so a reader of the list can tell this entry from a colour.
    EXPECT_EQ(list.entries[12].iRed, -1);
    EXPECT_EQ(list.entries[12].iGreen, -1);
    EXPECT_EQ(list.entries[12].iBlue, -1);
}

TEST_F(SensorLists, TheAdcValueRequestSwitchesCalibrationControlAroundThirteenPatterns) {
    // A fatal failure inside a helper ends only the helper; this macro makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    S_MEASURED_VALUE_LIST list;
    manager->RequestGetBuiltInSensorADCValue(&list, 13, 0);
    // The engine's own pattern commands, around this, wait as well.
    const auto entries = sequence();
    const auto on = std::find(entries.begin(), entries.end(), "SetProperty 0xE4=256");
    const auto off = std::find(entries.begin(), entries.end(), "SetProperty 0xE4=0");
    ASSERT_TRUE(on != entries.end() && off != entries.end() && on < off);
    // Between the two writes there is nothing but one 3-second wait per entry: outside mode 1 the
    // brightness register, 0x10, is left alone.
    EXPECT_EQ(std::vector<std::string>(on + 1, off), repeated("wait 3 s", 13));
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "SetProperty 0xE4=256"), 1);
    expectPatternRowsAndDarkOffsetMarker(list);
}

TEST_F(SensorLists, ModeOneMeasuresTheDarkOffsetAtTheBrightnessExtreme) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    for (const bool isReferenceList : {false, true}) {
        SCOPED_TRACE(isReferenceList ? "reference list" : "ADC list");
        // Without this the second round would still see the first round's entries.
        log.clear();
        S_MEASURED_VALUE_LIST list;
        isReferenceList ? manager->RequestGetReferenceSensorXYZList(&list, 13, 1)
                        : manager->RequestGetBuiltInSensorADCList(&list, 13, 1);
        // The thirteen waits come first; then brightness is written as 32768 and as 100, with a
        // 4-second wait after each. Writes to 0xE4 would show here too, so these two requests,
        // unlike RequestGetBuiltInSensorADCValue, do not switch calibration control.
        EXPECT_EQ(sequence(), joined({repeated("wait 3 s", 13), {"SetProperty 0x10=32768", "wait 4 s",
                                                                  "SetProperty 0x10=100", "wait 4 s"}}));
        expectPatternRowsAndDarkOffsetMarker(list);
    }
}

// The reference instrument reads full white for every entry; outside mode 1
// the last entry repeats the first one's reading.
TEST_F(SensorLists, TheReferenceListReadsTheColorimeter) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    S_MEASURED_VALUE_LIST list;
    EXPECT_EQ(manager->RequestGetReferenceSensorXYZList(&list, 13, 0), 0);
    EXPECT_EQ(sequence(), repeated("wait 3 s", 13));
    expectPatternRowsAndDarkOffsetMarker(list);
    EXPECT_GT(list.entries[0].dReferenceY, 0.0);
    EXPECT_EQ(list.entries[12].dReferenceY, list.entries[0].dReferenceY);
    EXPECT_EQ(list.entries[0].dSensorY, 0.0) << "the sensor triple is not this list's";
    // The request must have given the application lock back by the time it returns.
    EXPECT_FALSE(manager->isApplicationLockHeld());
}

TEST_F(SensorLists, ListsLongerThanTheTableAreRefusedWithoutTouchingTheMonitor) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    S_MEASURED_VALUE_LIST list;
    // A marker that a refused request must leave in place.
    list.entries[0].iRed = 77;
    // One above the 13 entries that the list holds, then none, then a negative count.
    for (int count : {14, 0, -1}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(manager->RequestGetBuiltInSensorADCValue(&list, count, 0), 6);
        EXPECT_EQ(manager->RequestGetBuiltInSensorADCList(&list, count, 0), 6);
        EXPECT_EQ(manager->RequestGetReferenceSensorXYZList(&list, count, 0), 6);
    }
    EXPECT_EQ(manager->RequestGetBuiltInSensorADCList(nullptr, 13, 0), 6);
    // Holds only because connectAndSelect leaves the log empty; from there on the refusals must
    // not add an entry.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(list.entries[0].iRed, 77);
}

TEST_F(SensorLists, WithoutAStoredMatrixTheBuiltInSensorPathMeasuresNothing) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    // Turns on the path through the built-in sensor, which needs a stored matrix. None is stored
    // here, so the measurement returns 38.
    ASSERT_EQ(manager->SetReferenceSensorSupportedMonitor(1), 0);
    CalibratorOutputInformation reading;
    reading.X = 77.0;
    // An unchanged count shows that the colorimeter is not read in the sensor's place.
    const int readingsBefore = lab->instrument().measurementCount();
    EXPECT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 38);
    EXPECT_EQ(reading.X, 77.0);
    EXPECT_EQ(lab->instrument().measurementCount(), readingsBefore);
    EXPECT_EQ(manager->FillReferenceSensorCorrectionMatrix(nullptr, 15), 6);
}

TEST_F(SensorLists, SupportIsBitEightOfThePanelInformation) {
    ASSERT_NO_FATAL_FAILURE(connectAndSelect());
    backend->overrideRegister(0xE9, 0x0100);
    EXPECT_TRUE(manager->IsGetMeasuredValueOfReferenceSensorSupported());
    // Bits 0 to 7 and bit 9 are set and bit 8 is clear, so a test for a nonzero value or for a
    // neighbouring bit would wrongly report support.
    backend->overrideRegister(0xE9, 0x02FF);
    EXPECT_FALSE(manager->IsGetMeasuredValueOfReferenceSensorSupported());
}

// The lab's monitor with its built-in sensor behind the sensor's serial bridge:
// the sensor reads what the monitor shows on its spot.
class BuiltInSensor : public RunsBench {
protected:
    void SetUp() override {
        RunsBench::SetUp();
        // The sensor's serial replies need real moments; every wait stays short.
        fast.emplace(0.02);
        // A copy of the lab's instrument, moved to the sensor's spot and freed of noise, so that
        // readings can be compared closely with the monitor's emission.
        lab::InstrumentDescription onTheSensorSpot = lab->description().instrument;
        onTheSensorSpot.position = lab::VirtualMonitor::kBuiltInSensorPosition;
        onTheSensorSpot.relativeNoise = 0.0;
        onTheSensorSpot.absoluteNoise = 0.0;
        sensorView = std::make_shared<lab::VirtualInstrument>(lab->sharedMonitor(), onTheSensorSpot);
        simulator = std::make_unique<BuiltInSensorSimulator>(lab::simulators::readingsOf(sensorView));
        // The override sends a search for the sensor's USB ids to the simulator's device path, so
        // the simulator has to exist first.
        port.emplace(metrova::kKestUsbVendorId, metrova::kBuiltInSensorUsbProductId, simulator->devicePath());
    }
    void TearDown() override {
        // The order matters: the override goes first because it names the simulator's device, and
        // the simulator goes only after the base class has torn down, so that its port is still
        // there until then.
        port.reset();
        RunsBench::TearDown();
        simulator.reset();
        fast.reset();
    }
    void connectToTheSensor() {
        ASSERT_EQ(connect(), 0);
        ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_GENERIC, {}), 0);
        // Leaves only the traffic that follows the connection in the log.
        log.clear();
    }

    // Held in optionals and pointers so that SetUp can create them after the base class and
    // TearDown can end them in its own order.
    std::optional<platform::ScopedTimeScale> fast;
    std::shared_ptr<lab::VirtualInstrument> sensorView;
    std::unique_ptr<BuiltInSensorSimulator> simulator;
    std::optional<platform::devices::ScopedSerialPortOverride> port;
};

TEST_F(BuiltInSensor, TheAdcListFollowsThePatternsOnTheSensorsSpot) {
    ASSERT_NO_FATAL_FAILURE(connectToTheSensor());
    // A skip raised inside the helper ends only the helper, and the macro above reacts to failures
    // alone, so the test has to leave by itself.
    if (IsSkipped()) return;
    S_MEASURED_VALUE_LIST list;
    ASSERT_EQ(manager->RequestGetBuiltInSensorADCValue(&list, 13, 0), 0);
    expectPatternRowsAndDarkOffsetMarker(list);
    EXPECT_EQ(list.entries[12].dSensorY, list.entries[0].dSensorY) << "outside mode 1 black stands for the offset";
    // Greys rise with their level, and each primary is brightest in its own channel.
    const auto Y = [&](int k) { return list.entries[k].dSensorY; };
    // Entries 0 and 4 to 8 are black and the greys 32, 64, 128, 192 and 255.
    EXPECT_LT(Y(0), Y(4));
    EXPECT_LT(Y(4), Y(5));
    EXPECT_LT(Y(5), Y(6));
    EXPECT_LT(Y(6), Y(7));
    EXPECT_LT(Y(7), Y(8));
    EXPECT_GT(list.entries[1].dSensorX, list.entries[3].dSensorX);
    EXPECT_GT(list.entries[3].dSensorZ, list.entries[1].dSensorZ);
    EXPECT_GT(Y(2), Y(3));
}

// With a matrix that is the simulated sensor's own correction, the corrected
// measurement is what the monitor emits on the sensor's spot.
TEST_F(BuiltInSensor, TheCorrectedMeasurementIsTheLightOnTheSensorsSpot) {
    BuiltInSensorSimulator::Correction correction;
    // Entries off the diagonal and two different offsets make a mistake in the layout visible. For
    // a corrected Y of 100, for instance, the raw Y has to be 100 / 4 + 2 + 0.25 = 27.25.
    correction.matrix = {2.0, 0.0, 0.25, 0.0, 4.0, 0.0, 0.0, -0.5, 5.0};
    correction.first = {1.0, 2.0, 3.0};
    correction.second = {0.5, 0.25, 0.125};
    simulator->setCorrection(correction);
    ASSERT_NO_FATAL_FAILURE(connectToTheSensor());
    if (IsSkipped()) return;
    ASSERT_EQ(manager->SetReferenceSensorSupportedMonitor(1), 0);
    S_CORRECTION_MATRIX matrix;
    std::copy(correction.matrix.begin(), correction.matrix.end(), matrix.values.begin());
    // The stored layout is nine matrix values by rows, then the first offset from index 9 and the
    // second from index 12, which makes the 15 values passed below.
    std::copy(correction.first.begin(), correction.first.end(), matrix.values.begin() + 9);
    std::copy(correction.second.begin(), correction.second.end(), matrix.values.begin() + 12);
    ASSERT_EQ(manager->FillReferenceSensorCorrectionMatrix(&matrix, 15), 0);
    // White, and a colour with three different levels, so that swapped channels would show.
    for (const lab::HostPatch patch : {lab::HostPatch{255, 255, 255}, lab::HostPatch{200, 40, 90}}) {
        lab->showHostPatch(patch.red, patch.green, patch.blue);
        CalibratorOutputInformation reading;
        ASSERT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 0);
        const lab::Xyz truth = lab->monitor().emissionAt(lab::VirtualMonitor::kBuiltInSensorPosition);
        // The tolerance is relative above 1 and absolute below it: 0.025 for a value of 250, but
        // 0.0001 for a value of 0.3.
        EXPECT_NEAR(reading.X, truth.X, 1e-4 * std::max(1.0, truth.X));
        EXPECT_NEAR(reading.Y, truth.Y, 1e-4 * std::max(1.0, truth.Y));
        EXPECT_NEAR(reading.Z, truth.Z, 1e-4 * std::max(1.0, truth.Z));
    }
}

// What the correction hands on is a reading as a colorimeter's: a matrix that
// makes Y negative or the reading infinite fails the measurement as the
// sensor's own XYZ reading with a negative Y does, and so does a sensor whose
// raw values come back below 0. The caller's record stays as it was.
TEST_F(BuiltInSensor, AReadingTheCorrectionCannotMakeAColourFails) {
    struct Case {
        const char* what;
        BuiltInSensorSimulator::Correction sensor;  // the simulated sensor's own
        std::array<double, 15> stored;              // the stored correction
    };
    const BuiltInSensorSimulator::Correction identity;
    BuiltInSensorSimulator::Correction negative;
    negative.matrix = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
    // The six values not given are zero, so this correction has no offsets and returns the raw
    // reading unchanged.
    std::array<double, 15> unit{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 15> flipsY = unit;
    // Index 4 is the middle of the diagonal, so only Y changes its sign.
    flipsY[4] = -1.0;
    std::array<double, 15> huge{};
    // The offsets are 1e308 too: taking off both leaves about -2e308, beyond the range of a
    // double, so the result is infinite.
    huge.fill(1e308);
    const Case cases[] = {
        {"a negative luminance", identity, flipsY},
        {"values of 1e308", identity, huge},
        {"raw values below 0", negative, unit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the sensor up and connects anew; UnInitCalibrator at the end of the loop
        // closes the round before the next one.
        simulator->setCorrection(c.sensor);
        ASSERT_NO_FATAL_FAILURE(connectToTheSensor());
        if (IsSkipped()) return;
        ASSERT_EQ(manager->SetReferenceSensorSupportedMonitor(1), 0);
        S_CORRECTION_MATRIX matrix;
        matrix.values = c.stored;
        ASSERT_EQ(manager->FillReferenceSensorCorrectionMatrix(&matrix, 15), 0);
        lab->showHostPatch(255, 255, 255);
        CalibratorOutputInformation reading;
        // Values to recognise afterwards: the failed measurement must not write its result here.
        reading.X = reading.Y = reading.Z = 42.0;
        EXPECT_EQ(manager->MCCEngMeasureDisplayPatch(&reading), 453);
        EXPECT_EQ(reading.Y, 42.0);
        manager->UnInitCalibrator();
    }
}

}  // namespace
}  // namespace runstest
