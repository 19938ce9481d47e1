#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/KitInstrument.h"

// The spot-measuring spectrophotometer behind both i1Pro frameworks; each
// framework's calls forward here under their own names and device type.
namespace platform::kits::i1pro {

using DeviceHandle = std::uintptr_t;
using EventHandler = void (*)(std::uint32_t message, DeviceHandle device, void* context);

class SpotKit {
public:
    // `prefix` names the operations ("I1_", "I1PRO3_"); the device type
    // ("i1Pro2", "i1Pro3") names the kit's settings in the script:
    // "<type>.attached" (instruments attached), "<type>.option.<key>" (an option's text).
    SpotKit(std::string prefix, std::string deviceType);

    int getDevices(DeviceHandle** devices, std::uint32_t* count);
    int openDevice(DeviceHandle device);
    int registerEventHandler(EventHandler handler, void* context);
    std::uint32_t getOption(DeviceHandle device, const char* key, char* buffer, std::uint32_t* bufferSize);
    int setOption(DeviceHandle device, const char* key, const char* value);
    int calibrate(DeviceHandle device);
    int triggerMeasurement(DeviceHandle device);
    int getTriStimulus(DeviceHandle device, float tristimulus[3]);
    int closeDevice(DeviceHandle device);

private:
    std::string name(std::string_view operation) const { return m_prefix + std::string(operation); }
    bool isOpen(DeviceHandle device) const { return m_open.count(device) != 0; }
    std::optional<std::string> option(std::string_view key) const;

    const std::string m_prefix;
    const std::string m_deviceType;
    mutable std::mutex m_mutex;
    std::vector<DeviceHandle> m_devices;
    std::set<DeviceHandle> m_open;
    std::map<std::string, std::string, std::less<>> m_options;
    std::optional<KitXyz> m_lastMeasurement;
    EventHandler m_eventHandler = nullptr;
    void* m_eventContext = nullptr;
};

}  // namespace platform::kits::i1pro
