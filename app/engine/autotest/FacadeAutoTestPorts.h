#pragma once

#include <functional>
#include <vector>

#include "autotest/AutoTestEnginePorts.h"
#include "platform/usb/UsbEventSource.h"

namespace app::facade {
class OrbelEngine;
}
namespace app::usb {
class InstrumentList;
}

namespace app::autotest {

// The USB devices attached now.
using AttachedDevices = std::function<std::vector<platform::usb::UsbDevice>()>;

// Whether an attached device is an instrument of a type (by its USB ids; 0 names none).
std::function<bool(int calibratorType)> instrumentAttachedCheck(AttachedDevices attached);

// The protocol's engine ports on the program's facade: its run-in-progress
// flag, its application manager's white point, the connected monitor's HDR
// capability, whether an attached device is an instrument of a type, and the
// selection in the instrument list (the user's, which the run screens follow).
AutoTestEnginePorts facadeAutoTestPorts(facade::OrbelEngine& engine, AttachedDevices attached,
                                        usb::InstrumentList& instruments);

}  // namespace app::autotest
