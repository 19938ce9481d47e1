/*
 * Passes peak-brightness reads and writes to the injected ports, turning an unset port or a
 * pending display change into a plain result instead of a call.
 */
#include "facade/PeakBrightness.h"

#include <algorithm>
#include <limits>

#include "platform/Logger.h"

namespace app::facade {

std::uint16_t PeakBrightness::getPeakBrightness(std::int32_t pictureMode) const {
    if (m_ports.isDisplayChangeTriggered && m_ports.isDisplayChangeTriggered()) return 0;
    if (!m_ports.read) return 0;
    unsigned int level = 0;
    const int result = m_ports.read(&level, static_cast<_T_E_PICTUREMODE>(pictureMode));
    // A failure is only logged; `level` started at 0, so a read that wrote nothing returns 0.
    if (result != 0) LV_LOG("GetPeakBrightnessWithPictureMode failed: %d", result);
    // Clamped before narrowing, because 65536 would otherwise wrap to 0.
    return static_cast<std::uint16_t>(std::min<unsigned int>(level, std::numeric_limits<std::uint16_t>::max()));
}

bool PeakBrightness::setPeakBrightness(std::int32_t pictureMode, std::uint16_t level) const {
    return m_ports.write && m_ports.write(level, static_cast<_T_E_PICTUREMODE>(pictureMode)) == 0;
}

}  // namespace app::facade
