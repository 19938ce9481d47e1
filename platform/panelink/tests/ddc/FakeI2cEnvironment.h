#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/panelink/I2cAccess.h"

namespace ddctest {

// Bus devices, the module and the error each device opens with, as a test sets them.
class FakeI2cEnvironment : public platform::panelink::II2cEnvironment {
public:
    std::vector<std::string> busDevices() const override { return devices; }
    bool isDevModuleLoaded() const override { return moduleLoaded; }
    int openError(const std::string& device) const override {
        const auto error = errors.find(device);
        return error == errors.end() ? 0 : error->second;
    }

    std::vector<std::string> devices;
    bool moduleLoaded = false;
    std::map<std::string, int> errors;
};

}  // namespace ddctest
