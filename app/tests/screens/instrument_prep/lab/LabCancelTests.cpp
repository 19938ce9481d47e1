#include "LabTestBench.h"

#include <chrono>
#include <stop_token>

#include "platform/Clock.h"
#include "screens/instrument_prep/ReferenceSensorCorrection.h"

// A correction cancelled while the built-in sensor measures through the
// manager on the lab: the measurement ends at the next patch instead of
// running through all thirteen, and nothing is stored.
TEST_F(Screens, PreparationLabCancelledCorrectionStopsTheSensorMeasurement) {
    using namespace std::chrono_literals;
    placeBuiltInSensor();
    ASSERT_EQ(connect(), 0);
    ASSERT_EQ(manager->SetActiveCalibrator(e_CALIBRATOR_BUILT_IN_SENSOR, e_MODE_GENERIC, {}), 0);
    app::prep::CorrectionPorts ports = app::prep::managerCorrectionPorts(
        managerSource(), [] { return std::string("LAB/27"); }, [] { return true; },
        [] { return std::int32_t{19}; });
    ports.monitorStoresReferenceValues = [] { return false; };
    ports.isTableModel = [](const std::string&) { return true; };
    ports.fillTableReference = [](const std::string&, app::prep::S_MEASURED_VALUE_LIST& list, int count) {
        for (int i = 0; i < count; ++i) list.entries[i].dReferenceX = list.entries[i].dReferenceY = list.entries[i].dReferenceZ = 1.0;
        return true;
    };
    app::prep::ReferenceSensorCorrection correction(ports);
    ASSERT_TRUE(correction.isRequired());

    // The stop comes as the third patch begins to settle.
    std::stop_source stop;
    int patternWaits = 0;
    const platform::ScopedWaitObserver observer([&](platform::Clock::Duration nominal) {
        if (nominal == std::chrono::duration_cast<platform::Clock::Duration>(3s) && ++patternWaits == 3) stop.request_stop();
    });
    EXPECT_EQ(correction.measure(stop.get_token()), app::prep::CorrectionOutcome::Cancelled);
    EXPECT_EQ(patternWaits, 3) << "no patch measured after the stop";
    EXPECT_TRUE(correction.isRequired()) << "nothing stored";
}
