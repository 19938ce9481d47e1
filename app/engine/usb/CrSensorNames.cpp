/*
 * Keeps the latest name per serial port under one lock, and returns copies so that no caller holds
 * a reference into the map.
 */
#include "usb/CrSensorNames.h"

namespace app::usb {

void CrSensorNames::update(const std::string& port, const std::string& name) {
    std::lock_guard lock(m_mutex);
    m_names[port] = name;
}

std::optional<std::string> CrSensorNames::nameFor(const std::string& port) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_names.find(port);
    if (found == m_names.end()) return std::nullopt;
    return found->second;
}

}  // namespace app::usb
