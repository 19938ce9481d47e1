/*
 * Looks up a USB serial port by its ids and opens it, turning each outcome into the profile's own
 * status codes.
 */
#include "transport/SerialPortRoutines.h"

#include "platform/Logger.h"
#include "platform/devices/SerialLine.h"
#include "platform/devices/UsbSerialDiscovery.h"

namespace metrova::transport {

PortLookup findComPort(const SerialPortProfile& profile, const std::string& requestedPath) {
    for (const std::string& path : platform::devices::findUsbSerialPorts(profile.usbVendorId, profile.usbProductId)) {
        // Paths are compared as exact text, so another name for the same port does not match.
        // Without the flag, requestedPath is ignored and the first port found wins.
        if (profile.pathMustMatchRequest && path != requestedPath) continue;
        return {profile.foundCode, path};
    }
    return {profile.notFoundCode, {}};
}

int openComPort(const SerialPortProfile& profile, const std::string& path, platform::devices::SerialLine& line) {
    std::string error;
    if (!line.open(path, profile.baudRate, &error)) {
        LV_LOG("Failed to open serail port %s: %s", path.c_str(), error.c_str());
        return profile.openFailedCode;
    }
    LV_LOG("MTKSerialCommunincation::openComPort () - Opened the COM port [%s]", path.c_str());
    return profile.foundCode;
}

}  // namespace metrova::transport
