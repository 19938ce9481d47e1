#include "lab/monitor/CalibrationControlState.h"

#include "lab/monitor/MonitorFaults.h"

namespace lab {

namespace {

constexpr std::uint16_t kColorEngineOff = 0;
constexpr std::uint16_t kColorEngineOn = 1;
constexpr std::uint16_t kControlModeOn = 2;
constexpr std::uint16_t kControlModeOff = 3;
constexpr std::uint16_t kBeforeSetting = 6;
constexpr std::uint16_t kAfterSetting = 7;
constexpr std::uint16_t kCancel = 8;

}  // namespace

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
            break;
    }
    m_readBack = value;
}

}  // namespace lab
