/*
 * Tests the K-10 calibrator with error codes queued in the kit script, one for each measurement
 * request. The fixture opens the device before each test body and records the nominal length of
 * every wait, so retry timing can be checked although no time passes. Codes pass through an
 * analysis that clears harmless bits, and its result decides whether a reading counts and whether
 * aiming lights are reported. Tests that need a failed opening, the bare analysis or the manager
 * build their own surroundings without the fixture.
 */
#include <chrono>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/klein/NSKClmtr.h"
#include "devices/CK10Calibrator.h"
#include "manager/CColorimeterDeviceManager.h"

using namespace std::chrono_literals;

namespace {

// The K-10's adapter stands at a path that exists; the framework is only given it.
class K10 : public KitBench {
protected:
    // A failed assertion here makes the framework skip the test body, so the bodies can rely on an
    // open device.
    void SetUp() override { ASSERT_EQ(open(), CK10Calibrator::kSuccess); }
    int open() { return k10.InitCalibrator(e_CALIBRATOR_K10A, e_MODE_DEFAULT, nullptr, {}); }
    std::vector<platform::Clock::Duration> waits() {
        std::lock_guard lock(m_waitMutex);
        return m_waits;
    }

    platform::devices::ScopedSerialPortOverride adapter{0x0403, 0x6001, "/dev/null"};
    std::mutex m_waitMutex;
    std::vector<platform::Clock::Duration> m_waits;
    // The callback uses the mutex and the vector, so it is declared after them and destroyed
    // before them. The calibrator comes last, so it is gone before the observer is.
    platform::ScopedWaitObserver waitObserver{[this](platform::Clock::Duration nominal) {
        std::lock_guard lock(m_waitMutex);
        m_waits.push_back(nominal);
    }};
    CK10Calibrator k10;
};

TEST_F(K10, ReadingsAreRetriedWhileTheInstrumentSaysTheyAreNotGoodYet) {
    using Duration = platform::Clock::Duration;
    const Duration retry = 500ms;
    const Duration settle = 150ms;
    // A retry pause follows each request, from the second on, that does not end the retries, and
    // one settle wait closes the reading. For 16, 8, 0 that means three requests, one pause after
    // the 8, then the settle wait. Six requests are the limit, and the pause follows the sixth as
    // well.
    struct Case {
        std::vector<double> codes;
        int requests;
        std::vector<Duration> waits;
        int answer;
    } cases[] = {
        {{0}, 1, {settle}, CK10Calibrator::kSuccess},
        {{32}, 1, {settle}, CK10Calibrator::kSuccess},
        {{8, 0}, 2, {settle}, CK10Calibrator::kSuccess},
        {{8, 16}, 2, {settle}, CK10Calibrator::kSuccess},           // 16 ends the retries and is harmless
        {{16, 8, 0}, 3, {retry, settle}, CK10Calibrator::kSuccess},  // a first 16 is retried
        {{8, 8, 8, 8, 8, 8}, 6, {retry, retry, retry, retry, retry, settle}, CK10Calibrator::kReadFailed},
        {{0x48, 0x48, 0x48, 0x48, 0x48, 0x80}, 6, {retry, retry, retry, retry, retry, settle},
         CK10Calibrator::kSuccess},  // the sixth carries only a harmless bit
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(::testing::PrintToString(testCase.codes));
        script().queueValues("K10.errorCode", testCase.codes);
        // The instrument counts over the whole test, so each case compares the difference.
        const int measurementsBefore = instrument->measurements();
        {
            // Drops the waits of the opening and of earlier cases.
            std::lock_guard lock(m_waitMutex);
            m_waits.clear();
        }
        CalibratorOutputInformation output;
        EXPECT_EQ(k10.GetValue(output), testCase.answer);
        EXPECT_EQ(instrument->measurements() - measurementsBefore, testCase.requests);
        EXPECT_EQ(waits(), testCase.waits);
        // Exact comparison works because readings move in steps of 0.25, which binary floating
        // point holds without rounding; the second measurement gives Y = 100.5.
        const double lastY = SteppingInstrument::readingNumber(instrument->measurements()).Y;
        EXPECT_EQ(output.Y, testCase.answer == CK10Calibrator::kSuccess ? lastY : 0.0)
            << "the last measurement's values, and none from a reading that never became good";
        script().reset();
    }
}

TEST_F(K10, AFailingInstrumentIsNeverReadAsASuccess) {
    // A failing instrument still counts its attempts, so the total of 6 shows that the retries
    // were used up.
    instrument->setFailing(true);
    CalibratorOutputInformation output;
    EXPECT_EQ(k10.GetValue(output), CK10Calibrator::kReadFailed);
    EXPECT_EQ(instrument->measurements(), 6);
}

TEST(K10ErrorBits, AnalysisClearsTheHarmlessBitsAndStopsMeasuringForTheRest) {
    platform::kits::ScopedKitScript freshScript;
    NSKClmtr framework;
    // The remaining value and the stop are separate results. 0x48 loses its 0x40 bit and leaves 8,
    // while 0x40 alone leaves 0 and yet stops the measuring, so a remainder of 0 does not prove a
    // good reading.
    struct Case {
        int code;
        int remaining;
        bool stops;
    } cases[] = {
        {0, 0, false},
        {0x80 | 0x100 | 0x200 | 0x400 | 0x10 | 0x20 | 0x800000 | 0x1000000, 0, false},
        {0x48, 8, true},
        {0x40, 0, true},
        {0x80007, 0, true},
        {0x8 | 0x80, 8, true},
        {0x2000 | 0x10, 0x2000, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.code);
        const std::size_t stopsBefore = platform::kits::script().countOf("NSKClmtr::stopMeasuring");
        EXPECT_EQ(CK10Calibrator::AnalyseMeasurementError(testCase.code, &framework), testCase.remaining);
        EXPECT_EQ(platform::kits::script().countOf("NSKClmtr::stopMeasuring") - stopsBefore, testCase.stops ? 1u : 0u);
        EXPECT_EQ(CK10Calibrator::isGoodReading(testCase.code), !testCase.stops);
    }
}

TEST_F(K10, TheAimingLightsAreFoundByTheRemainingValue8) {
    // After the analysis 0x48 leaves 8, 0xA0 leaves 0 and 0x2000 stays as it is. The last row
    // shows that a nonzero remainder other than 8 does not count as aiming lights.
    const std::pair<double, int> cases[] = {{0x48, CK10Calibrator::kAimingLights},
                                            {0x80 | 0x20, CK10Calibrator::kNoAimingLights},
                                            {0x2000, CK10Calibrator::kNoAimingLights}};
    for (const auto& [code, answer] : cases) {
        script().queueValues("K10.errorCode", {code});
        EXPECT_EQ(k10.CheckAimingLights(), answer);
    }
}

TEST_F(K10, ClosingAnswersItsCloseCodeAndOpeningAgainConnectsAgain) {
    EXPECT_EQ(open(), CK10Calibrator::kAlreadyOpen);
    EXPECT_EQ(k10.UnInitCalibrator(), CK10Calibrator::kClosed);
    EXPECT_EQ(k10.UnInitCalibrator(), CK10Calibrator::kNotOpen);
    CalibratorOutputInformation output;
    // A reading on a closed object answers the read failure, not the not-open code that a second
    // close gives.
    EXPECT_EQ(k10.GetValue(output), CK10Calibrator::kReadFailed);
    EXPECT_EQ(open(), CK10Calibrator::kSuccess);
    // One connect belongs to SetUp and one to the reopening, so the refused second opening made
    // none.
    EXPECT_EQ(script().countOf("NSKClmtr::connect"), 2u);
}

TEST(K10Opening, NoAdapterOrNoAnsweringInstrumentLeavesItClosed) {
    platform::kits::ScopedKitScript freshScript;
    auto instrument = std::make_shared<SteppingInstrument>();
    platform::kits::ScopedKitInstrument installed{instrument};
    {
        // The path does not exist, so opening must give up before it connects. The inner scope
        // ends this override before the usable one is installed.
        platform::devices::ScopedSerialPortOverride adapter{0x0403, 0x6001, "/nonexistent/k10"};
        CK10Calibrator k10;
        EXPECT_EQ(k10.InitCalibrator(e_CALIBRATOR_K10A, e_MODE_DEFAULT, nullptr, {}), CK10Calibrator::kNoAdapter);
        EXPECT_EQ(platform::kits::script().countOf("NSKClmtr::connect"), 0u);
    }
    platform::devices::ScopedSerialPortOverride adapter{0x0403, 0x6001, "/dev/null"};
    // Now the port exists but nothing answers behind it, and the result is the same code as for a
    // missing adapter.
    platform::kits::ScopedKitInstrument none{nullptr};
    CK10Calibrator k10;
    EXPECT_EQ(k10.InitCalibrator(e_CALIBRATOR_K10A, e_MODE_DEFAULT, nullptr, {}), CK10Calibrator::kNoAdapter);
    EXPECT_EQ(k10.IsActive(), CK10Calibrator::kNotOpen);
}

TEST(K10ThroughTheManager, ACloseIsASuccessAndAFailedReadingIsNot) {
    platform::ScopedTimeScale noWaiting{0.0};
    platform::kits::ScopedKitScript freshScript;
    auto instrument = std::make_shared<SteppingInstrument>();
    platform::kits::ScopedKitInstrument installed{instrument};
    platform::devices::ScopedSerialPortOverride adapter{0x0403, 0x6001, "/dev/null"};
    int context = 0;
    CColorimeterDeviceManager manager;
    ASSERT_EQ(manager.InitializeDeviceManager(&context), metrova::kManagerSuccess);
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_K10A, e_MODE_DEFAULT, 0, {}), metrova::kManagerSuccess);
    CalibratorOutputInformation output;
    EXPECT_EQ(manager.ReadCalibratorValue(output), metrova::kManagerSuccess);
    // Six codes are needed to fill all six requests; with fewer, a later request would no longer
    // meet a scripted error.
    platform::kits::script().queueValues("K10.errorCode", {8, 8, 8, 8, 8, 8});
    EXPECT_EQ(manager.ReadCalibratorValue(output), CK10Calibrator::kReadFailed);
    platform::kits::script().queueValues("K10.errorCode", {0x48});
    EXPECT_EQ(manager.CheckAimingLights(), CK10Calibrator::kAimingLights);
    // The manager turns the calibrator's own close code into its general success, whereas the read
    // failure and the aiming-light answer above pass through unchanged.
    EXPECT_EQ(manager.UnInitCalibrator(), metrova::kManagerSuccess);
}

}  // namespace
