#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace app::usb {

// The display names the CR-series instruments reported, by serial port.
class CrSensorNames {
public:
    void update(const std::string& port, const std::string& name);
    std::optional<std::string> nameFor(const std::string& port) const;
    bool hasNameFor(const std::string& port) const { return nameFor(port).has_value(); }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_names;
};

}  // namespace app::usb
