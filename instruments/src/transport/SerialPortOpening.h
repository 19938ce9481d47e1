#pragma once

#include <memory>
#include <string>

#include "transport/SerialPortRoutines.h"

namespace platform::devices {
class SerialLine;
}

namespace metrova::transport {

struct OpenedPort {
    int code = 0;  // the profile's found, not-found or open-failed code
    std::string path;
    std::unique_ptr<platform::devices::SerialLine> line;  // open when `code` is the found code
};

// Looks the instrument's port up and opens it; nothing stays open on failure.
OpenedPort findAndOpenComPort(const SerialPortProfile& profile, const std::string& requestedPath = {});

}  // namespace metrova::transport
