/*
 * Declares a calibrator that adds only its result codes and a constructor to what SpyderCalibrator
 * already does.
 */
#pragma once

#include "devices/SpyderCalibrator.h"

// Datacolor's SpyderX (type 4) through its library dcxmtr.
class CSpyderX final : public metrova::devices::SpyderCalibrator {
public:
    static constexpr int kSuccess = 78;
    static constexpr int kNotOpen = 81;
    static constexpr int kKitFailure = 77;
    static constexpr int kStartupFailed = 86;
    static constexpr int kAlreadyOpen = 85;

    CSpyderX();
};
