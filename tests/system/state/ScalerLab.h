#pragma once

#include <string>

#include "../LabFixture.h"
#include "frame/RunGlobals.h"
#include "lab/monitor/VirtualMonitor.h"
#include "monitor/MonitorInterface.h"
#include "monitor/ProgressBar.h"

// A fresh lab of one scaler type, detected by the engine, with the engine's
// target record and progress-bar flags at their load values.
class ScalerLabTest : public LabFixture {
protected:
    void useScaler(int scaler) {
        TearDown();
        openLab("scaler-" + std::to_string(scaler) + ".json");
        ASSERT_EQ(tintor::Kest_VEDU_GetMonitorScalerModel(), scaler);
        tintor::sTargets = tintor::_SCalibrationTargetInformation{};
        tintor::g_bHideProgressBar = false;
        g_bBlockToChangeProgressBar = false;
        application->monitor().clearLogs();
    }
};
