#pragma once

#include <cstdint>
#include <functional>

namespace app::displays {

class MonitorManagement;

inline constexpr std::uint32_t kExtendedModelIdFlag = 0x8000;
inline constexpr std::uint32_t kExtendedModelIdMask = 0x7FF;

// Reads the monitor's model id over DDC/CI and hands it to `monitors`: an id
// with bit 15 set means the extended id is read, and its low 11 bits are given.
void feedMonitorModelIds(MonitorManagement& monitors, const std::function<int()>& readMonitorId,
                         const std::function<int()>& readExtendedMonitorId);

}  // namespace app::displays
