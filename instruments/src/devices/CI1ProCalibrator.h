#pragma once

#include "devices/I1SpotCalibrator.h"

// X-Rite's i1Pro2 (type 14) through the i1Pro framework.
class CI1ProCalibrator final : public metrova::devices::I1SpotCalibrator {
public:
    static constexpr int kSuccess = 279;
    static constexpr int kNotOpen = 280;
    static constexpr int kAlreadyOpen = 281;
    static constexpr int kRefused = 282;
    static constexpr int kNotSupported = 284;
    static constexpr int kDeviceQueryFailed = 285;
    static constexpr int kSeveralInstruments = 286;

    CI1ProCalibrator();

    // The class code for a status of the i1Pro framework.
    static int mapKitStatus(int kitStatus);
};
