#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace platform::devices {
class SerialLine;
}

// Finding and opening an instrument's USB serial port, parameterised by the
// instrument's ids, status codes and line speed.
namespace metrova::transport {

// The pause after an instrument closes its port.
inline constexpr std::chrono::seconds kPauseAfterClose{1};

struct SerialPortProfile {
    std::uint16_t usbVendorId = 0;
    std::uint16_t usbProductId = 0;
    int foundCode = 0;
    int notFoundCode = 0;
    int openFailedCode = 0;
    int baudRate = 9600;
    bool pathMustMatchRequest = false;  // only the port the caller named will do
};

struct PortLookup {
    int code = 0;
    std::string path;
};

// The first port below a USB device with the profile's ids (and, when the
// profile says so, whose path equals `requestedPath`).
PortLookup findComPort(const SerialPortProfile& profile, const std::string& requestedPath = {});

// Opens `path` on `line` raw 8N1 at the profile's speed: the found code, or the
// open-failed code with nothing left open.
int openComPort(const SerialPortProfile& profile, const std::string& path, platform::devices::SerialLine& line);

}  // namespace metrova::transport
