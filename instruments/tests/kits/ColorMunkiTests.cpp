/*
 * Checks CXRiteColorMunki against the scripted i1Studio kit, both directly and through
 * CColorimeterDeviceManager. Readings go from the calibrator to the kit and are compared with the
 * stepping instrument's, while dial turns travel the other way, from the kit through the manager
 * to a registered callback that stores them. The stored events are static and outlive a test, so
 * the fixture empties them before each one. Kit statuses come back as the calibrator's own codes,
 * which the first test lists and later tests meet again as plain numbers.
 */
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KitTestBench.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/kits/i1studio/I1Studio.h"
#include "devices/CXRiteColorMunki.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

// Statuses 17, 1003 and -1 lie outside the mapped values and answer 151, the same code as status
// 0. The pairs at the edges of each range, such as 1002 and 1003, show where the mapping stops.
TEST(ColorMunkiKitErrors, EachKitStatusHasItsCode) {
    const std::pair<int, int> cases[] = {
        {0, 151},    {1, 152},    {2, 153},    {5, 156},    {14, 165},   {16, 167},   {17, 151},  {1000, 168},
        {1001, 169}, {1002, 170}, {1003, 151}, {2000, 171}, {2001, 172}, {2002, 173}, {2003, 174}, {-1, 151},
    };
    for (const auto& [kitStatus, code] : cases) {
        SCOPED_TRACE(kitStatus);
        EXPECT_EQ(CXRiteColorMunki::mapKitStatus(kitStatus), code);
    }
}

// What the application's event callback received.
struct ReceivedEvents {
    // Static because the handler is registered as a plain function pointer and has no object to
    // write to. The mutex guards both vectors together, so they stay in step if an event arrives
    // on another thread.
    static inline std::mutex mutex;
    static inline std::vector<S_CALIBRATOR_EVENT_INFO> events;
    static inline std::vector<void*> contexts;

    static void handler(void* context, S_CALIBRATOR_EVENT_INFO event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        contexts.push_back(context);
    }
    // Hands over the stored events and leaves none behind, so each call sees only what arrived
    // since the one before.
    static std::vector<S_CALIBRATOR_EVENT_INFO> taken() {
        std::lock_guard lock(mutex);
        auto result = std::move(events);
        // A moved-from vector is valid but its content is unspecified; clearing it makes it surely
        // empty.
        events.clear();
        contexts.clear();
        return result;
    }
};

class ColorMunki : public KitBench {
protected:
    void SetUp() override {
        // Drops events that an earlier test left in the static store.
        ReceivedEvents::taken();
        ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), metrova::kManagerSuccess);
        manager.RegisterCalibratorDeviceMsgHandler(&ReceivedEvents::handler);
    }

    // Declared before the manager and so destroyed after it: the address the manager was given
    // stays valid for the manager's whole life.
    int applicationContext = 0;
    CColorimeterDeviceManager manager;
};

// The refusal comes before any kit call, which the empty log shows.
TEST_F(ColorMunki, GenericAndDefaultModesAreRefused) {
    CXRiteColorMunki calibrator;
    for (CalibratorMesurementMode mode : {e_MODE_GENERIC, e_MODE_DEFAULT}) {
        EXPECT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, mode, &manager, {}), CXRiteColorMunki::kRefused);
    }
    EXPECT_TRUE(script().calls().empty());
}

TEST_F(ColorMunki, WithoutAnInstrumentTheObjectStaysClosed) {
    platform::kits::ScopedKitInstrument none{nullptr};
    CXRiteColorMunki calibrator;
    EXPECT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kNoInstrument);
    EXPECT_EQ(calibrator.IsActive(), CXRiteColorMunki::kNotOpen);
}

TEST_F(ColorMunki, TheSensorDialReachesTheApplicationAsAnEventOfKind8) {
    // The manager accepts the generic mode although the calibrator class refuses it when asked
    // directly.
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_GENERIC, 0, {}), metrova::kManagerSuccess);
    // Codes 2002 and 2003 stand for positions 3 and 2; a code outside 2000..2003 keeps the last position.
    const std::pair<int, int> turns[] = {{2000, 0}, {2001, 1}, {2003, 2}, {2002, 3}, {1999, 3}, {2004, 3}, {2001, 1}};
    // The order of the turns matters, since 1999 and 2004 repeat the position 3 that 2002 set just
    // before them. Those two still send an event, with the old position and the new text.
    for (const auto& [code, position] : turns) {
        SCOPED_TRACE(code);
        platform::kits::i1studio::turnSensorDial(code, "dial " + std::to_string(code));
        const auto events = ReceivedEvents::taken();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].eventKind, 8);
        EXPECT_EQ(events[0].eventCode, position);
        EXPECT_STREQ(events[0].deviceName, "colormunki");
        EXPECT_STREQ(events[0].vendorId, "0971");
        EXPECT_STREQ(events[0].productId, "2007");
        EXPECT_EQ(std::string(events[0].deviceText), "dial " + std::to_string(code));
    }
    ASSERT_EQ(manager.UnInitCalibrator(), metrova::kManagerSuccess);
    // The kit can still report a turn after closing, but it must no longer reach the callback.
    platform::kits::i1studio::turnSensorDial(2000);
    EXPECT_TRUE(ReceivedEvents::taken().empty()) << "a closed instrument sends no events";
}

TEST_F(ColorMunki, AnOverlongKitTextIsCutToTheEventsField) {
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_GENERIC, 0, {}), metrova::kManagerSuccess);
    platform::kits::i1studio::turnSensorDial(2001, std::string(1000, 'x'));
    const auto events = ReceivedEvents::taken();
    ASSERT_EQ(events.size(), 1u);
    // Of 1000 characters 255 are left. Building the string stops at the terminator, so the
    // comparison also shows that one follows the last character kept.
    EXPECT_EQ(std::string(events[0].deviceText), std::string(255, 'x'));
}

TEST_F(ColorMunki, AnEmissionReadingIsTheInstrumentsAfterItsSteps) {
    CXRiteColorMunki calibrator;
    ASSERT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kSuccess);
    // Noted after opening, so the opening's own kit calls stay out of the comparison.
    const std::size_t before = script().calls().size();
    CalibratorOutputInformation output;
    ASSERT_EQ(calibrator.GetValue(output), CXRiteColorMunki::kSuccess);
    EXPECT_EQ(callNamesSince(before),
              (std::vector<std::string>{"I1STUDIO_GetOption", "I1STUDIO_SetOption", "I1STUDIO_SetOption",
                                        "I1STUDIO_TriggerMeasurement", "I1STUDIO_SetOption", "I1STUDIO_GetTriStimulus"}));
    EXPECT_NEAR(output.Y, SteppingInstrument::readingNumber(1).Y, 1e-4);
}

// The lack of an emission mode does not stop the opening; it shows at the reading. That answers
// 165, the code of kit status 14, and overwrites the 7.0 values with zeros without measuring.
TEST_F(ColorMunki, AnInstrumentWithoutEmissionModeFailsEveryReadingAndZeroesIt) {
    script().setText("i1Studio.option.AvailableMeasurementModes", "SingleReflectance;ScanningReflectance");
    CXRiteColorMunki calibrator;
    ASSERT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kSuccess);
    CalibratorOutputInformation output;
    output.X = output.Y = output.Z = 7.0;
    EXPECT_EQ(calibrator.GetValue(output), 165);
    EXPECT_EQ(output.X + output.Y + output.Z, 0.0);
    EXPECT_EQ(instrument->measurements(), 0);
}

TEST_F(ColorMunki, AFailedKitStepZeroesTheReadingAndAnswersItsCode) {
    CXRiteColorMunki calibrator;
    ASSERT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kSuccess);
    // Kit status 1001 becomes 169, as in the table of the first test. The 3.0 put into Y
    // beforehand tells a zeroed record from an untouched one.
    script().failNext("I1STUDIO_TriggerMeasurement", 1001);
    CalibratorOutputInformation output;
    output.Y = 3.0;
    EXPECT_EQ(calibrator.GetValue(output), 169);
    EXPECT_EQ(output.Y, 0.0);
}

TEST_F(ColorMunki, AmbientModeTakesNoReadingAndCalibratesForAmbientLight) {
    CXRiteColorMunki calibrator;
    ASSERT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kSuccess);
    // This call has a success code of its own, kAmbientControlSet. Afterwards a reading answers
    // success but makes no measurement, so success alone does not mean that the record holds a new
    // value.
    EXPECT_EQ(calibrator.SetAmbientLightControlReg(0), CXRiteColorMunki::kAmbientControlSet);
    CalibratorOutputInformation output;
    EXPECT_EQ(calibrator.GetValue(output), CXRiteColorMunki::kSuccess);
    EXPECT_EQ(instrument->measurements(), 0);
    const std::size_t before = script().calls().size();
    EXPECT_EQ(calibrator.CalibrateCalibrator(), CXRiteColorMunki::kSuccess);
    // Full call texts are compared here, not just names, because the mode written before the
    // calibration is the point.
    const auto calls = script().calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              (std::vector<std::string>{"I1STUDIO_SetOption(MeasurementMode=SingleAmbientLight)", "I1STUDIO_Calibrate()"}));
}

TEST_F(ColorMunki, ClosingResetsTheKitsOptionsAndAFailedResetKeepsItOpen) {
    CXRiteColorMunki calibrator;
    ASSERT_EQ(calibrator.InitCalibrator(e_CALIBRATOR_COLORMUNKI, e_MODE_STUDIO_EMISSION, &manager, {}),
              CXRiteColorMunki::kSuccess);
    // Only one call fails. Status 3 comes back as 154 and the object stays open, so the caller can
    // close again, and the second attempt succeeds.
    script().failNext("I1STUDIO_SetOption", 3);
    EXPECT_EQ(calibrator.UnInitCalibrator(), 154);
    EXPECT_EQ(calibrator.IsActive(), CXRiteColorMunki::kSuccess);
    EXPECT_EQ(calibrator.UnInitCalibrator(), CXRiteColorMunki::kSuccess);
    EXPECT_EQ(calibrator.IsActive(), CXRiteColorMunki::kNotOpen);
}

}  // namespace
