/*
 * Chains port lookup and opening into one result, which carries a line only if both steps gave the
 * found code.
 */
#include "transport/SerialPortOpening.h"

#include "platform/devices/SerialLine.h"

namespace metrova::transport {

OpenedPort findAndOpenComPort(const SerialPortProfile& profile, const std::string& requestedPath) {
    const PortLookup port = findComPort(profile, requestedPath);
    if (port.code != profile.foundCode) return {port.code, {}, nullptr};
    auto line = std::make_unique<platform::devices::SerialLine>();
    if (const int opened = openComPort(profile, port.path, *line); opened != profile.foundCode) {
        // The path is kept to show which port failed to open.
        return {opened, port.path, nullptr};
    }
    return {profile.foundCode, port.path, std::move(line)};
}

}  // namespace metrova::transport
