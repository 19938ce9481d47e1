#pragma once

#include "autotest/AutoTestEnginePorts.h"

namespace app::facade {
class OrbelEngine;
}
namespace app::usb {
class InstrumentList;
}

namespace app::autotest {

// The protocol's engine ports on the program's facade: its run-in-progress
// flag, its application manager's white point, the connected monitor's HDR
// capability, and the instrument list: whether it lists an instrument of a type
// (by the type's display name, as the list names what is attached and
// supported; a name of no instrument is never connected) and its selection
// (the user's, which the run screens follow).
AutoTestEnginePorts facadeAutoTestPorts(facade::OrbelEngine& engine, usb::InstrumentList& instruments);

}  // namespace app::autotest
