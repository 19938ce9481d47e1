#pragma once

#include <cstdint>
#include <functional>

#include "tintor/RunRecords.h"

namespace app::facade {

// The monitor's peak-brightness level per picture mode, read and written
// through the application manager. The value is the monitor's 16-bit level
// word (low byte 0 normal, 1 high, 2 very high; 0x100 set: the extended
// range), passed through unchanged; the manager's calls name it in cd/m2 but
// the monitor keeps the level. Calls block until the monitor answers.
class PeakBrightness {
public:
    struct Ports {
        // A display reconfiguration is being handled (YES for 15 s after the last one).
        std::function<bool()> isDisplayChangeTriggered;
        // The application manager's calls; 0 when done.
        std::function<int(unsigned int* level, _T_E_PICTUREMODE mode)> read;
        std::function<int(unsigned int level, _T_E_PICTUREMODE mode)> write;
    };

    explicit PeakBrightness(Ports ports) : m_ports(std::move(ports)) {}

    // The level word; 0 (normal) while a display change is being handled or
    // when the monitor did not answer. A value above 65535 reads as 65535.
    std::uint16_t getPeakBrightness(std::int32_t pictureMode) const;
    // YES when the monitor took the level word.
    bool setPeakBrightness(std::int32_t pictureMode, std::uint16_t level) const;

private:
    Ports m_ports;
};

}  // namespace app::facade
