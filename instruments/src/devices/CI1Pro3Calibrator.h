#pragma once

#include "devices/I1SpotCalibrator.h"

// X-Rite's i1Pro3 (type 22) through the i1Pro3 framework.
class CI1Pro3Calibrator final : public metrova::devices::I1SpotCalibrator {
public:
    static constexpr int kSuccess = 545;
    static constexpr int kNotOpen = 536;
    static constexpr int kAlreadyOpen = 540;
    static constexpr int kRefused = 541;
    static constexpr int kNotSupported = 543;
    static constexpr int kDeviceQueryFailed = 546;
    static constexpr int kSeveralInstruments = 547;

    CI1Pro3Calibrator();

    // The class code for a status of the i1Pro3 framework.
    static int mapKitStatus(int kitStatus);
};
