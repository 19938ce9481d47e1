#pragma once

#include "devices/SpyderCalibrator.h"

// Datacolor's SpyderX2 (type 5) through its library dcx2mtr; its ambient
// level comes from the SpyderX library.
class CSpyderX2 final : public metrova::devices::SpyderCalibrator {
public:
    static constexpr int kSuccess = 90;
    static constexpr int kNotOpen = 93;
    static constexpr int kKitFailure = 89;
    static constexpr int kStartupFailed = 98;
    static constexpr int kAlreadyOpen = 97;

    CSpyderX2();
};
