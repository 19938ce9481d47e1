/*
 * Carries out one value written to the calibration-control register: it updates the mode flags,
 * then records the value as what the register reads back. An injected fault returns early and so
 * skips that last step.
 */
#include "lab/monitor/CalibrationControlState.h"

#include "CalibrationControlValues.h"
#include "lab/monitor/MonitorFaults.h"

namespace lab {

void CalibrationControlState::apply(std::uint16_t value, MonitorFaults& faults) {
    switch (value) {
        case kColorEngineOff:
        case kColorEngineOn:
            m_bIsColorEngineOn = value == kColorEngineOn;
            break;
        case kControlModeOn:
            m_bIsControlModeOn = true;
            m_bIsCancelled = false;
            break;
        case kControlModeOff:
            if (faults.takeKeptControlMode()) return;  // still reads what it read before
            m_bIsControlModeOn = false;
            break;
        case kStored:
            // The fault is asked for inside its own case, so other values do not use up its count.
            if (faults.takeStoreFailure()) {
                m_readBack = kStoreFailed;
                return;
            }
            ++m_storedCount;
            break;
        case kBeforeSetting:
        case kAfterSetting:
            m_bIsBeforeSetting = value == kBeforeSetting;
            break;
        case kCancel:
            if (faults.takeIgnoredCancel()) return;
            m_bIsControlModeOn = false;
            m_bIsCancelled = true;
            break;
        default:
            // An unknown value changes no flag but is still read back.
            break;
    }
    m_readBack = value;
}

}  // namespace lab
