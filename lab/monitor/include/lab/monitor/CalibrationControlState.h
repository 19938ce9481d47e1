#pragma once

#include <cstdint>

namespace lab {

class MonitorFaults;

// The monitor's side of the calibration-control register (0xE4): what a write
// does to the monitor and what a read of the register answers.
//   0/1 colour engine off/on        2/3 control mode on/off (read back 3)
//   4 store (read back 4, or 5)     6/7 before/after setting
//   8 cancel (read back 8)          9/10/11 SDR/HDR calibration states
//   15 analogue auto colour
class CalibrationControlState {
public:
    static constexpr std::uint16_t kStored = 4;
    static constexpr std::uint16_t kStoreFailed = 5;

    // Applies an accepted write; the faults decide whether a store fails and
    // whether control mode off or a cancel are carried out.
    void apply(std::uint16_t value, MonitorFaults& faults);

    std::uint16_t readBack() const { return m_readBack; }
    bool isColorEngineOn() const { return m_bIsColorEngineOn; }
    bool isControlModeOn() const { return m_bIsControlModeOn; }
    bool isCancelled() const { return m_bIsCancelled; }
    bool isBeforeSetting() const { return m_bIsBeforeSetting; }
    int storedCount() const { return m_storedCount; }

private:
    std::uint16_t m_readBack = 3;
    bool m_bIsColorEngineOn = true;
    bool m_bIsControlModeOn = false;
    bool m_bIsCancelled = false;
    bool m_bIsBeforeSetting = false;
    int m_storedCount = 0;
};

}  // namespace lab
