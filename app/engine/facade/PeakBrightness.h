#pragma once

#include <cstdint>
#include <functional>

#include "tintor/RunRecords.h"

namespace app::facade {

// The monitor's peak brightness per picture mode, read and written through the
// application manager. Calls block until the monitor answers.
class PeakBrightness {
public:
    struct Ports {
        // A display reconfiguration is being handled (YES for 15 s after the last one).
        std::function<bool()> isDisplayChangeTriggered;
        // The application manager's calls; 0 when done.
        std::function<int(unsigned int* nits, _T_E_PICTUREMODE mode)> read;
        std::function<int(unsigned int nits, _T_E_PICTUREMODE mode)> write;
    };

    explicit PeakBrightness(Ports ports) : m_ports(std::move(ports)) {}

    // cd/m2; 0 while a display change is being handled or when the monitor did
    // not answer. A value above 65535 reads as 65535.
    std::uint16_t getPeakBrightness(std::int32_t pictureMode) const;
    // YES when the monitor took the value.
    bool setPeakBrightness(std::int32_t pictureMode, std::uint16_t nits) const;

private:
    Ports m_ports;
};

}  // namespace app::facade
