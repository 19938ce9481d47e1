#pragma once

#include "devices/SpyderCalibrator.h"

// Datacolor's Spyder5 (type 3) through its library dccmtr; it also drives the
// instrument's LED and ambient-light register.
class CSpyder5 final : public metrova::devices::SpyderCalibrator {
public:
    static constexpr int kSuccess = 66;
    static constexpr int kNotOpen = 69;
    static constexpr int kKitFailure = 65;
    static constexpr int kStartupFailed = 74;
    static constexpr int kAlreadyOpen = 73;

    CSpyder5();

    int SetLEDControl(int value) override;
    int SetAmbientLightControlReg(int value) override;

private:
    int m_nLedValue = 1;
    int m_nAmbientControl = 1;
};
