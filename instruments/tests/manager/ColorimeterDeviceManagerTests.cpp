/*
 * Checks the device manager against instruments whose answers are scripted: which code each call
 * returns, which arguments reach the instrument, and when an instrument object is closed or
 * destroyed. The fixture swaps the factories in the standard instrument table, so selecting a type
 * builds a scripted object, and the test reads or changes that object's script while the manager
 * works with it. Selection comes first in most tests, because later calls go to the object it
 * opened. The last two tests do without the fixture and cover the initialisation guard and the
 * shared handle.
 */
#include "manager/CColorimeterDeviceManager.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "metrova/Metrova.h"
#include "metrova/MetrovaStatusCodes.h"
#include "ScriptedCalibrator.h"
#include "platform/Logger.h"

using metrova::manager::Operation;

namespace {

constexpr int kSuccess = metrova::kManagerSuccess;

// The codes each instrument class answers on success, as the classes define them.
struct ClassCodes {
    eCalibratorType type;
    // Becomes the script's default code, given to each operation that has no entry in the
    // exceptions.
    int success;
    // Looked up before the success code. A ColorMunki script, for instance, answers 132 to the
    // ambient control and 151 to the rest.
    std::map<Operation, int> exceptions;
};

// A type listed here must have a row in the standard table, because the fixture dereferences the
// result of the lookup. The exceptions are success codes too: the first test expects the manager
// to turn each of them into its own.
const ClassCodes kClassCodes[] = {
    {e_CALIBRATOR_SPYDER5, 66, {}},
    {e_CALIBRATOR_I1DISPLAY2, 151, {{Operation::AmbientControl, 132}}},
    {e_CALIBRATOR_COLORMUNKI, 151, {{Operation::AmbientControl, 132}}},
    {e_CALIBRATOR_I1DISPLAY_PRO, 180, {}},
    {e_CALIBRATOR_I1D3L, 230, {}},
    {e_CALIBRATOR_COLORCHECKER_STUDIO, 151, {{Operation::AmbientControl, 132}}},
    {e_CALIBRATOR_KEST, 102, {{Operation::BackLightPanelType, 40}}},
    {e_CALIBRATOR_I1PRO2, 279, {}},
    {e_CALIBRATOR_CR100, 416, {}},
    {e_CALIBRATOR_CR250, 416, {}},
    {e_CALIBRATOR_CA210, 434, {}},
    {e_CALIBRATOR_CA410, 474, {}},
    {e_CALIBRATOR_BUILT_IN_SENSOR, 454,
     {{Operation::Init, 466}, {Operation::GetValue, 466}, {Operation::TypeSpecific, 466}}},
    {e_CALIBRATOR_GS1160B, 506, {{Operation::GetValue, 40}}},
    {e_CALIBRATOR_K10A, 526, {{Operation::UnInit, 512}}},
    {e_CALIBRATOR_I1PRO3, 545, {}},
};

// Its address is what counts: it is registered as the context at initialisation and compared when
// an event arrives.
int eventContext = 0;
// Lives at file scope and so outlasts a single test; the fixture empties it before each of its
// tests.
std::vector<std::pair<void*, S_CALIBRATOR_EVENT_INFO>> receivedEvents;
void recordEvent(void* context, S_CALIBRATOR_EVENT_INFO event) {
    receivedEvents.emplace_back(context, event);
}

// Each test gets a fresh manager and fresh scripts, so codes and counters changed in one test do
// not leak into the next.
class ManagerWithScriptedInstruments : public ::testing::Test {
protected:
    void SetUp() override {
        auto table = metrova::manager::makeStandardInstrumentTable();
        for (const ClassCodes& codes : kClassCodes) {
            auto script = std::make_shared<CalibratorScript>();
            script->defaultCode = codes.success;
            script->codes = codes.exceptions;
            // Replaces just the factory. The rest of the row stays as the standard table has it,
            // so the tests exercise the real settings of the type.
            table.find(codes.type)->factory = scriptedFactory(script);
            // The factory holds the same script. Shared ownership lets a test read the counters
            // after the manager has destroyed the instrument.
            scripts[codes.type] = script;
        }
        // The table is moved into the manager, so the factories have to be replaced before this.
        manager = std::make_unique<CColorimeterDeviceManager>(std::move(table));
        ASSERT_EQ(manager->InitializeDeviceManager(&eventContext), kSuccess);
        receivedEvents.clear();
    }

    // Throws for a type without a script, such as Spyder3.
    CalibratorScript& script(eCalibratorType type) { return *scripts.at(type); }

    std::map<eCalibratorType, std::shared_ptr<CalibratorScript>> scripts;
    std::unique_ptr<CColorimeterDeviceManager> manager;
};

// Uses the code table for both sides: the instrument answers its own success number, for example
// 416 for a CR-250, and the manager must translate it to the one success code applications know.
TEST_F(ManagerWithScriptedInstruments, EveryClassSuccessReachesTheApplicationAs30) {
    for (const ClassCodes& codes : kClassCodes) {
        SCOPED_TRACE("type " + std::to_string(codes.type));
        ASSERT_EQ(manager->SetActiveCalibrator(codes.type, e_MODE_GENERIC, 0, {}), kSuccess);
        CalibratorOutputInformation output;
        CalibratorInformation information;
        EXPECT_EQ(manager->ReadCalibratorValue(output), kSuccess);
        EXPECT_TRUE(manager->IsCalibratorConnected(codes.type));
        EXPECT_EQ(manager->GetCurActCalibratorInformation(information), kSuccess);
        EXPECT_EQ(manager->SetAmbientLightControl(1), kSuccess);
        // Spyder5 gives 36 although its script would answer 66 to a calibration, the same code the
        // Spyder types without an object give further down.
        EXPECT_EQ(manager->CalibrateCalibrator(), codes.type == e_CALIBRATOR_SPYDER5 ? 36 : kSuccess);
        EXPECT_EQ(manager->SetBackLightPanelType(codes.type, eBackLightPanelType{}), kSuccess);
        EXPECT_EQ(manager->DisableCalibratorButtonEvents(codes.type), kSuccess);
        EXPECT_EQ(manager->UnInitCalibrator(), kSuccess);
        manager->UnplugDevice();  // the i1Display3 slot would serve type 10 with the type-9 object
    }
}

// Each case selects the type while its script still answers success, makes one operation fail, and
// checks what the manager returns for it.
TEST_F(ManagerWithScriptedInstruments, FailuresAnswerTheClassCodeOrTheTypesFailureCode) {
    struct Case {
        eCalibratorType type;
        Operation failing;
        int classAnswer;
        std::function<int(CColorimeterDeviceManager&)> call;
        int expected;
    };
    const auto read = [](CColorimeterDeviceManager& m) {
        CalibratorOutputInformation output;
        return m.ReadCalibratorValue(output);
    };
    const auto close = [](CColorimeterDeviceManager& m) { return m.UnInitCalibrator(); };
    // Some class codes pass through and others are replaced: a failed CA-410 reading stays 491,
    // while a Spyder5 reading turns from 70 into 65. The same 536 from the i1Pro 3 becomes 582
    // when the instrument is closed and 32 when the whole manager is shut down. That shutdown case
    // comes last, so no selection has to follow it.
    const Case cases[] = {
        {e_CALIBRATOR_SPYDER5, Operation::GetValue, 70, read, 65},
        {e_CALIBRATOR_CA410, Operation::GetValue, 491, read, 491},
        {e_CALIBRATOR_CA410, Operation::UnInit, 478, close, 484},
        {e_CALIBRATOR_KEST, Operation::UnInit, 103, close, 111},
        {e_CALIBRATOR_I1PRO3, Operation::UnInit, 536, close, 582},
        {e_CALIBRATOR_I1PRO3, Operation::UnInit, 536, [](CColorimeterDeviceManager& m) {
             return m.UnInitializeDeviceManager(); }, 32},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE("type " + std::to_string(testCase.type));
        ASSERT_EQ(manager->SetActiveCalibrator(testCase.type, e_MODE_GENERIC, 0, {}), kSuccess);
        // Set after the selection, so that initialisation and the closing of the previous
        // instrument still see success codes.
        script(testCase.type).codes[testCase.failing] = testCase.classAnswer;
        EXPECT_EQ(testCase.call(*manager), testCase.expected);
        // Brings back the default code, which the next selection needs when it closes this
        // instrument. Erasing drops the entry altogether, so a case must not name an operation
        // that the code table lists as an exception for its type.
        script(testCase.type).codes.erase(testCase.failing);
    }
}

TEST_F(ManagerWithScriptedInstruments, WithoutAnInstrumentObjectOnlyAReadingFails) {
    CalibratorOutputInformation output;
    // A marker value, checked again below to show that a failed reading leaves the caller's record
    // untouched.
    output.X = 5.0;
    CalibratorInformation information;
    std::array<std::string, 100> channels;
    S_UniqueSerailNumberElement serial;
    std::uint16_t position = 0;
    // Nothing recorded.
    EXPECT_EQ(manager->ReadCalibratorValue(output), 39) << "nothing was read";
    // With no type recorded the information answers 39; once a type without a class is selected,
    // the same call succeeds.
    EXPECT_EQ(manager->GetCurActCalibratorInformation(information), 39);
    // Calls that have nothing to act on answer success, so a caller cannot take that code as proof
    // that an instrument did something.
    EXPECT_EQ(manager->CalibrateCalibrator(), kSuccess);
    EXPECT_EQ(manager->GetAllChannelInfo(channels), kSuccess);
    EXPECT_EQ(manager->MoveSensorRaiseLowerInfo(e_SENSOR_POSITION_MEASURING), kSuccess);
    EXPECT_EQ(manager->GetUniqueSerialNumberInfo(&serial), kSuccess);
    EXPECT_EQ(manager->SetBackLightPanelType(e_CALIBRATOR_KEST, eBackLightPanelType{}), 39);
    // After initialisation the recorded type is none, so asking for that type is answered with
    // true.
    EXPECT_TRUE(manager->IsCalibratorConnected(e_CALIBRATOR_NONE));
    // The types without a class select without an object.
    for (const auto& [noClass, failedRead] : {std::pair{e_CALIBRATOR_SPYDER3, 41}, std::pair{e_CALIBRATOR_SPYDER4, 53}}) {
        SCOPED_TRACE("type " + std::to_string(noClass));
        EXPECT_EQ(manager->SetActiveCalibrator(noClass, e_MODE_GENERIC, 0, {}), kSuccess);
        EXPECT_EQ(manager->activeCalibratorType(), noClass);
        EXPECT_EQ(manager->measurementMode(), e_MODE_DEFAULT);
        EXPECT_TRUE(manager->IsCalibratorConnected(noClass));
        // The failure code belongs to the selected type: 41 for Spyder3 and 53 for Spyder4,
        // against 39 when no type was recorded.
        EXPECT_EQ(manager->ReadCalibratorValue(output), failedRead) << "a reading that measured nothing";
        EXPECT_EQ(output.X, 5.0);
        EXPECT_EQ(manager->GetCurActCalibratorInformation(information), kSuccess);
        EXPECT_EQ(manager->SetAmbientLightControl(1), kSuccess);
        EXPECT_EQ(manager->CalibrateCalibrator(), 36);
        EXPECT_EQ(manager->GetCalibratorDiffuserPosition(noClass, position), 36);
        EXPECT_EQ(manager->UnInitCalibrator(), kSuccess);
    }
    CColorimeterDeviceManager standard;  // no instrument stands behind the kits
    standard.InitializeDeviceManager(&eventContext);
    // The standard factory yields no working instrument here, and the selection answers 35, the
    // same code as when the initialisation attempts run out.
    EXPECT_EQ(standard.SetActiveCalibrator(e_CALIBRATOR_I1PRO2, e_MODE_I1PRO_EMISSION, 0, {}), 35);
    EXPECT_EQ(standard.InitializeSpectrometerSDK(0), 497);
}

TEST_F(ManagerWithScriptedInstruments, SelectingATypeOutsideTheTableClosesTheOpenInstrumentAndRecordsNothing) {
    // Numbers with no row in the table. 11, for example, lies between types 10 and 12, which are
    // both in use.
    for (const int outside : {6, 11, 23, 99}) {
        SCOPED_TRACE("type " + std::to_string(outside));
        ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, {}), kSuccess);
        // Read after the selection and compared as a difference, because the counter keeps growing
        // over the loop: each round destroys one more object of the same script.
        const int destroyed = script(e_CALIBRATOR_CA410).destroyed;
        // The success code does not reveal that nothing was selected; the caller learns that from
        // the connection checks below.
        EXPECT_EQ(manager->SetActiveCalibrator(static_cast<eCalibratorType>(outside), e_MODE_GENERIC, 0, {}),
                  kSuccess);
        EXPECT_EQ(script(e_CALIBRATOR_CA410).destroyed, destroyed + 1) << "closed and destroyed";
        EXPECT_EQ(manager->activeCalibratorType(), e_CALIBRATOR_CA410) << "the previous type stays recorded";
        EXPECT_FALSE(manager->IsCalibratorConnected(static_cast<eCalibratorType>(outside)));
        // The recorded type and the connection state differ here: the CA-410 is still the active
        // type by number, yet it has no open object and does not count as connected.
        EXPECT_FALSE(manager->IsCalibratorConnected(e_CALIBRATOR_CA410)) << "closed: to be selected again";
        std::uint16_t position = 0;
        EXPECT_EQ(manager->GetCalibratorDiffuserPosition(static_cast<eCalibratorType>(outside), position), kSuccess);
        EXPECT_EQ(manager->DisableCalibratorButtonEvents(static_cast<eCalibratorType>(outside)), kSuccess);
        std::string channel;
        EXPECT_EQ(manager->GetSelectedChannelInfo(channel), kSuccess) << "no object";
        CalibratorOutputInformation output;
        EXPECT_EQ(manager->ReadCalibratorValue(output), 39) << "no object: nothing read";
    }
}

// All cases ask for the same mode, so the differences in what arrives come from the manager's
// handling of each type.
TEST_F(ManagerWithScriptedInstruments, TypeTableHandsTypeModeAndExtraValuesToTheInstrument) {
    struct Case {
        eCalibratorType type;
        // Type and mode as plain numbers, in the order the script records them.
        std::pair<int, int> handed;
        // What the manager reports afterwards, which need not equal the mode handed over: the
        // CA-410 is given 28 while the manager keeps the requested emission mode.
        CalibratorMesurementMode stored;
        // False where the instrument must receive an empty port path even though the caller
        // supplied one.
        bool callersPortPath;
    };
    const Case cases[] = {
        {e_CALIBRATOR_I1DISPLAY2, {8, 7}, e_MODE_STUDIO_EMISSION, true},
        {e_CALIBRATOR_COLORCHECKER_STUDIO, {12, 7}, e_MODE_STUDIO_EMISSION, false},
        {e_CALIBRATOR_I1DISPLAY_PRO, {9, 10}, e_MODE_DISPLAY3_DISPLAY, true},
        {e_CALIBRATOR_KEST, {13, 10}, e_MODE_DISPLAY3_DISPLAY, true},
        {e_CALIBRATOR_I1PRO2, {14, 15}, e_MODE_I1PRO_EMISSION, true},
        {e_CALIBRATOR_CA410, {18, 28}, e_MODE_I1PRO_EMISSION, true},
    };
    sCalibratorExtraInitValues extraValues;
    extraValues.strPortPath = "/dev/ttyACM3";
    for (const Case& testCase : cases) {
        SCOPED_TRACE("type " + std::to_string(testCase.type));
        ASSERT_EQ(manager->SetActiveCalibrator(testCase.type, e_MODE_I1PRO_EMISSION, 0, extraValues), kSuccess);
        // Has to be fatal, since calling back() on an empty vector is undefined.
        ASSERT_FALSE(script(testCase.type).initArguments.empty());
        // The script appends one entry for each initialisation call, so the last entry belongs to
        // the selection just made.
        EXPECT_EQ(script(testCase.type).initArguments.back(), testCase.handed);
        EXPECT_EQ(script(testCase.type).initExtraValues.back().strPortPath,
                  testCase.callersPortPath ? "/dev/ttyACM3" : "");
        EXPECT_EQ(manager->measurementMode(), testCase.stored);
        // The manager passes itself as the receiver of events; the event test sends through this
        // pointer.
        EXPECT_EQ(script(testCase.type).eventSink, manager.get());
    }
}

TEST_F(ManagerWithScriptedInstruments, SelectingASpyderWritesItsInitialisationLine) {
    // These two types are missing from the code table, so they need scripts of their own before
    // they can be selected.
    for (const eCalibratorType type : {e_CALIBRATOR_SPYDERX, e_CALIBRATOR_SPYDERX2}) {
        auto script = std::make_shared<CalibratorScript>();
        script->defaultCode = type == e_CALIBRATOR_SPYDERX ? 78 : 90;
        scripts[type] = script;
    }
    // The fixture's table was moved into its manager, so a new one is built and gets all the
    // scripts, old and new. Spyder3 and Spyder4 keep their standard rows.
    auto table = metrova::manager::makeStandardInstrumentTable();
    for (const auto& [type, script] : scripts) table.find(type)->factory = scriptedFactory(script);
    manager = std::make_unique<CColorimeterDeviceManager>(std::move(table));
    ASSERT_EQ(manager->InitializeDeviceManager(&eventContext), kSuccess);

    std::vector<std::string> lines;
    // The observer holds a reference to the local vector and has to be removed before the test
    // returns. The checks in the loop below are non-fatal for that reason: a fatal one would
    // return early and leave the reference dangling.
    platform::log::setObserver([&lines](std::string_view line) {
        if (line.find("Initialize") != std::string_view::npos) lines.emplace_back(line);
    });
    // A null text means that no line may appear. Spyder4 writes its line although no object is
    // built for it, and both SpyderX types share one text.
    const std::pair<eCalibratorType, const char*> cases[] = {
        {e_CALIBRATOR_SPYDER3, nullptr},
        {e_CALIBRATOR_SPYDER4, "Initialize Spyder4 Calibrator"},
        {e_CALIBRATOR_SPYDER5, "Initialize Spyder5 Calibrator"},
        {e_CALIBRATOR_SPYDERX, "Initialize SpyderX Calibrator"},
        {e_CALIBRATOR_SPYDERX2, "Initialize SpyderX Calibrator"},
        {e_CALIBRATOR_KEST, nullptr},
    };
    for (const auto& [type, line] : cases) {
        SCOPED_TRACE("type " + std::to_string(type));
        lines.clear();
        EXPECT_EQ(manager->SetActiveCalibrator(type, e_MODE_GENERIC, 0, {}), kSuccess);
        if (line == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{line}) << "once, whatever the attempts";
        }
    }
    platform::log::setObserver({});
}

// Covers how often initialisation is retried and what remains when it fails for good.
TEST_F(ManagerWithScriptedInstruments, InitialisationAttemptsFollowTheTypeAndAFailedSelectionSelectsNothing) {
    struct Case {
        eCalibratorType type;
        int failingAttempts;
        int expected;
        int calls;
    };
    // Spyder5 gets up to 15 attempts: after 14 failures the 15th succeeds, while 15 failures use
    // them up and give 35. The CA-410 gets a single attempt.
    const Case cases[] = {
        {e_CALIBRATOR_SPYDER5, 14, kSuccess, 15},
        {e_CALIBRATOR_SPYDER5, 15, 35, 15},
        {e_CALIBRATOR_CA410, 1, 35, 1},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE("type " + std::to_string(testCase.type));
        // Starts from no selection, so that finding none afterwards proves the failed type was not
        // recorded. It also closes the Spyder5 left open by the first case before the destruction
        // count is taken.
        ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_NONE, e_MODE_GENERIC, 0, {}), kSuccess);
        CalibratorScript& instrument = script(testCase.type);
        // The script compares this counter with the number of failing attempts, so it must be back
        // at zero for the failures to start with the next call.
        instrument.initCalls = 0;
        instrument.failingInitAttempts = testCase.failingAttempts;
        const int destroyedBefore = instrument.destroyed;
        EXPECT_EQ(manager->SetActiveCalibrator(testCase.type, e_MODE_GENERIC, 0, {}), testCase.expected);
        EXPECT_EQ(instrument.initCalls, testCase.calls);
        if (testCase.expected != kSuccess) {
            EXPECT_EQ(manager->activeCalibratorType(), e_CALIBRATOR_NONE);
            // One more, not fifteen: the attempts are made on the same object, which is dropped
            // once they have failed.
            EXPECT_EQ(instrument.destroyed, destroyedBefore + 1);
        }
    }
}

TEST_F(ManagerWithScriptedInstruments, Display3ObjectSurvivesTypeSwitchesUntilUnplugged) {
    CalibratorScript& display3 = script(e_CALIBRATOR_I1D3L);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_I1D3L, e_MODE_GENERIC, 0, {}), kSuccess);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_KEST, e_MODE_GENERIC, 0, {}), kSuccess);
    // Reaches the retained i1Display3 object although another type is active at this point.
    EXPECT_EQ(manager->SetBackLightPanelType(e_CALIBRATOR_I1D3L, eBackLightPanelType{}), kSuccess);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_I1D3L, e_MODE_GENERIC, 0, {}), kSuccess);
    // Two initialisations and no destruction show that the second selection reused the object
    // instead of building a new one.
    EXPECT_EQ(display3.initCalls, 2);
    EXPECT_EQ(display3.destroyed, 0);
    // The single close comes from the switch to the other type; it ended the session but left the
    // object in place.
    EXPECT_EQ(std::count(display3.calls.begin(), display3.calls.end(), "uninit"), 1);
    EXPECT_EQ(manager->UnplugDevice(), kSuccess);
    EXPECT_EQ(display3.destroyed, 1);
    // With the object already gone, unplugging again changes nothing and still succeeds.
    EXPECT_EQ(manager->UnplugDevice(), kSuccess);
}

TEST_F(ManagerWithScriptedInstruments, TypeSpecificOperationsReachOnlyTheirType) {
    std::array<std::string, 100> channels;
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_KEST, e_MODE_GENERIC, 0, {}), kSuccess);
    EXPECT_EQ(manager->GetAllChannelInfo(channels), kSuccess) << "nothing of the kind for this type";
    // Unlike the channel query above, these two report a code of their own, 77, when the active
    // type has no such operation.
    EXPECT_EQ(manager->MeasurePanelFreq(), 77);
    EXPECT_EQ(manager->CheckAimingLights(), 77);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, {}), kSuccess);
    EXPECT_EQ(manager->GetAllChannelInfo(channels), kSuccess);
    EXPECT_EQ(manager->ExecuteZeroCalibration(), kSuccess);
    // One entry covers all channel operations, because the scripted class files them under the
    // same operation. The class success 474 is translated for the caller, while 475 comes through
    // unchanged.
    script(e_CALIBRATOR_CA410).codes[Operation::TypeSpecific] = 475;
    EXPECT_EQ(manager->SetCalibrationChannel("CH07"), 475);
}

TEST_F(ManagerWithScriptedInstruments, EventsReachTheHandlerWithTheContextOnlyOnceRegistered) {
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_KEST, e_MODE_GENERIC, 0, {}), kSuccess);
    S_CALIBRATOR_EVENT_INFO event;
    event.eventKind = 13;
    event.eventCode = 2;
    // Sends the event as an instrument would, through the receiver it was given at initialisation.
    script(e_CALIBRATOR_KEST).eventSink->OnCalibratorDeviceMessage(&event);
    EXPECT_TRUE(receivedEvents.empty());  // no handler yet

    manager->RegisterCalibratorDeviceMsgHandler(recordEvent);
    script(e_CALIBRATOR_KEST).eventSink->OnCalibratorDeviceMessage(&event);
    ASSERT_EQ(receivedEvents.size(), 1u);
    // The handler gets the pointer passed to the manager's initialisation, not one given at
    // registration.
    EXPECT_EQ(receivedEvents[0].first, &eventContext);
    EXPECT_EQ(receivedEvents[0].second.eventKind, 13);
    EXPECT_EQ(receivedEvents[0].second.eventCode, 2);

    CColorimeterDeviceManager withoutContext;
    withoutContext.RegisterCalibratorDeviceMsgHandler(recordEvent);
    // A handler is registered, but this manager was not initialised and so has no context; the
    // event is dropped and the count stays at one.
    withoutContext.OnCalibratorDeviceMessage(&event);
    EXPECT_EQ(receivedEvents.size(), 1u);
}

TEST(ColorimeterDeviceManager, RefusesWorkUntilInitialisedAndInitialisesOnce) {
    CColorimeterDeviceManager manager;
    std::list<CalibratorInformation> calibrators;
    CalibratorOutputInformation output;
    const std::function<int()> operations[] = {
        [&] { return manager.GetCalibratorList(calibrators); },
        [&] { return manager.UnInitializeDeviceManager(); },
        [&] { return manager.SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, {}); },
        [&] { return manager.ReadCalibratorValue(output); },
        [&] { return manager.MeasurePanelFreq(); },
        [&] { return manager.CalibrateCalibrator(); },
        [&] { return manager.UnInitCalibrator(); },
        [&] { return manager.EnumerateCalibrator(calibrators); },
        [&] { return manager.ExecuteZeroCalibration(); },
    };
    // Each guarded call answers 33 before it looks at its arguments or at any instrument.
    for (const auto& operation : operations) EXPECT_EQ(operation(), 33);
    // The same question is answered with true once the manager is initialised, so initialisation
    // is checked before the type.
    EXPECT_FALSE(manager.IsCalibratorConnected(e_CALIBRATOR_NONE));
    // Unplugging is not guarded: it succeeds even before initialisation.
    EXPECT_EQ(manager.UnplugDevice(), kSuccess);

    int first = 0;
    int second = 0;
    EXPECT_EQ(manager.InitializeDeviceManager(&first), kSuccess);
    // A second initialisation is refused with 34, even with another context.
    EXPECT_EQ(manager.InitializeDeviceManager(&second), 34);
    EXPECT_EQ(manager.UnInitializeDeviceManager(), kSuccess);
    // Shutting down brings the guard back, so the manager answers as it did before its first
    // initialisation.
    EXPECT_EQ(manager.ReadCalibratorValue(output), 33);
}

TEST(MetrovaEntryPoints, HandOutOneManagerUntilEveryHolderReleasedIt) {
    IColorimeterDeviceManager* first = nullptr;
    IColorimeterDeviceManager* second = nullptr;
    // Each request counts as one hold on the shared manager and needs a release of its own.
    ASSERT_EQ(GetCalibratorHandler(&first), kSuccess);
    ASSERT_EQ(GetCalibratorHandler(&second), kSuccess);
    EXPECT_EQ(first, second);
    // A null context is accepted at initialisation.
    ASSERT_EQ(first->InitializeDeviceManager(nullptr), kSuccess);
    EXPECT_EQ(ReleaseCalibratorHandler(first), kSuccess);
    std::list<CalibratorInformation> calibrators;
    EXPECT_EQ(second->GetCalibratorList(calibrators), kSuccess);  // still held once
    EXPECT_EQ(ReleaseCalibratorHandler(second), kSuccess);
    EXPECT_EQ(ReleaseCalibratorHandler(second), kSuccess);  // nothing held: no effect

    IColorimeterDeviceManager* fresh = nullptr;
    ASSERT_EQ(GetCalibratorHandler(&fresh), kSuccess);
    // The new manager answers 33, so the initialisation done through the first handle ended with
    // the last release.
    EXPECT_EQ(fresh->GetCalibratorList(calibrators), 33);
    EXPECT_EQ(ReleaseCalibratorHandler(fresh), kSuccess);
}

}  // namespace
