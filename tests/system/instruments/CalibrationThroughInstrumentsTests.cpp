/*
 * Runs a whole lab calibration with the engine's measuring callbacks sent through the instrument
 * manager, then judges the resulting white with the lab's own virtual instrument. The fixture
 * replaces the wrapper's callbacks, initialises engine and manager, and leaves it to the test to
 * select an instrument class before the run. The test does this twice on a fresh lab, once through
 * a kit and once through a simulated serial instrument, and compares the two whites. The manager
 * is shut down before the lab it reads from is torn down.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "../LabFixture.h"
#include "lab/harness/LabInstaller.h"
#include "lab/instruments/VirtualInstrument.h"
#include "lab/simulators/CA410Simulator.h"
#include "metrova/MetrovaStatusCodes.h"
#include "platform/Clock.h"
#include "platform/devices/SerialPortOverrides.h"
#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"
#include "manager/CColorimeterDeviceManager.h"

namespace {

struct White {
    double luminance = 0.0;
    double cct = 0.0;
};

// McCamy's colour temperature of a reading, computed here.
White whiteOf(const lab::Xyz& xyz) {
    // The reading must have some light: an all-zero reading would divide zero by zero here.
    const double sum = xyz.X + xyz.Y + xyz.Z;
    // For D65, x = 0.3127 and y = 0.3290 give n = -0.0193 / 0.1432 = -0.135, and the polynomial
    // yields about 6505 K.
    const double n = (xyz.X / sum - 0.3320) / (xyz.Y / sum - 0.1858);
    return White{xyz.Y, -449.0 * n * n * n + 3525.0 * n * n - 6823.3 * n + 5520.33};
}

// A whole calibration of the lab whose every reading, measuring time and
// self-calibration goes from the engine through the instrument manager to an
// instrument class, as in the main program.
class CalibrationThroughInstruments : public LabFixture {
protected:
    // Static because the callbacks below are lambdas without captures and have no other way to
    // reach the fixture's manager.
    static inline CColorimeterDeviceManager* routed = nullptr;

    // Uses fatal assertions, which leave only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The lab must be open, since wrapper and
    // application are used at once.
    void routeInstrumentCallbacksThroughTheManager() {
        routed = &manager;
        wrapper->pfnMeasureDisplayPatch = [](void*, CalibratorOutputInformation* reading) {
            if (reading == nullptr) return lab::kInstrumentReadFailed;
            // The manager's own success code is turned into the 0 the engine expects; every other
            // result becomes one read failure.
            return routed->ReadCalibratorValue(*reading) == metrova::kManagerSuccess ? 0 : lab::kInstrumentReadFailed;
        };
        wrapper->pfnCalibrationMeasurementTime = [](void*, float seconds) {
            routed->SetCalibrationMeasurementTime(seconds);
            return 0;
        };
        wrapper->pfnCalibrateCalibrator = [](void*) {
            return routed->CalibrateCalibrator() == metrova::kManagerSuccess ? 0 : lab::kApplicationCommandFailed;
        };
        ASSERT_EQ(wrapper->InitializeEngWrapper(application.get()), 0);
        ASSERT_EQ(manager.InitializeDeviceManager(&applicationContext), metrova::kManagerSuccess);
    }
    // Full white as the virtual instrument sees it now, without the manager.
    White measureWhite() {
        application->showHostPatch(255, 255, 255);
        const auto reading = application->instrument().measure();
        EXPECT_TRUE(reading.has_value());
        // A failed reading is recorded as a test failure and returned as zeros, which then also
        // miss the tolerances of the caller.
        return reading ? whiteOf(*reading) : White{};
    }
    void calibrateAndCheck() {
        runCalibration(labCalibrationTarget());
        EXPECT_EQ(application->statuses(), (std::vector<int>{333, 336, 337, 338, 339, 341, 346, 347, 330}))
            << "a good run without gamut mapping";
        // The lab counts calls of its own measuring callback, so a single call here would mean the
        // replacement was not in use.
        EXPECT_EQ(application->callCount("MCCEngMeasureDisplayPatch"), 0) << "no reading bypassed the manager";
        const White after = measureWhite();
        EXPECT_NEAR(after.cct, 6500.0, 100.0);
        EXPECT_NEAR(after.luminance, 120.0, 6.0);
        calibratedWhite = after;
    }
    // Runs twice in the test, once by hand between the two labs and once by the framework at the
    // end. The manager goes first, while the instrument it reads is still there.
    void TearDown() override {
        manager.UnInitializeDeviceManager();
        routed = nullptr;
        LabFixture::TearDown();
        wrapper = nullptr;
    }

    int applicationContext = 0;
    CColorimeterDeviceManager manager;
    White calibratedWhite;
};

TEST_F(CalibrationThroughInstruments, AKitBackedColorimeterCalibratesTheLabAsTheCa410Does) {
    White throughKit;
    {
        // Through the i1Display Pro class and its kit, answered by the lab's instrument.
        ASSERT_NO_FATAL_FAILURE(openLab());
        // Both kit objects live only in this block, so the script's counts have to be read before
        // it ends.
        platform::kits::ScopedKitScript freshScript;
        platform::kits::ScopedKitInstrument kitInstrument{lab::kitInstrumentFor(application->instrument())};
        ASSERT_NO_FATAL_FAILURE(routeInstrumentCallbacksThroughTheManager());
        const White before = measureWhite();
        ASSERT_GT(std::fabs(before.cct - 6500.0), 300.0) << "the default lab starts visibly off target";
        ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_I1DISPLAY_PRO, e_MODE_GENERIC, 0, {}),
                  metrova::kManagerSuccess);
        ASSERT_NO_FATAL_FAILURE(calibrateAndCheck());
        throughKit = calibratedWhite;
        const std::size_t readings = platform::kits::script().countOf("i1d3Measure");
        EXPECT_GT(readings, 30u);
        // Each measurement started in the kit is fetched exactly once.
        EXPECT_EQ(readings, platform::kits::script().countOf("i1d3GetLastMeasurement"));
        TearDown();  // closes the instrument and the engine before the lab goes
    }

    // The same lab, afresh, through the CA-410 class on its protocol simulator.
    ASSERT_NO_FATAL_FAILURE(openLab());
    platform::ScopedTimeScale replies{0.01};  // serial replies need time to arrive
    // The simulator answers with whatever the virtual instrument sees at that moment; a failed
    // reading is passed on as a default XyzReading.
    lab::simulators::CA410Simulator simulator([this] {
        const auto xyz = application->instrument().measure();
        return xyz ? lab::simulators::XyzReading{xyz->X, xyz->Y, xyz->Z} : lab::simulators::XyzReading{};
    });
    // Ties this id pair to the simulator's device path and is in place before the instrument is
    // selected.
    platform::devices::ScopedSerialPortOverride port{0x132B, 0x210D, simulator.devicePath()};
    ASSERT_NO_FATAL_FAILURE(routeInstrumentCallbacksThroughTheManager());
    ASSERT_EQ(manager.SetActiveCalibrator(e_CALIBRATOR_CA410, e_MODE_GENERIC, 0, {}), metrova::kManagerSuccess);
    ASSERT_NO_FATAL_FAILURE(calibrateAndCheck());

    // Tighter than the two separate checks: whites of 6420 K and 6580 K would each pass against
    // 6500 K, yet differ by 160 K and fail here.
    EXPECT_NEAR(throughKit.cct, calibratedWhite.cct, 100.0);
    EXPECT_NEAR(throughKit.luminance, calibratedWhite.luminance, 4.0);
}

}  // namespace
