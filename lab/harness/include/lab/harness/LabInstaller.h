#pragma once

#include <memory>

#include "platform/kits/KitInstrument.h"

namespace lab {

class VirtualInstrument;
class VirtualMonitor;

// Makes the virtual monitor the back end of every CPanelink that initialises
// after this call (a program's entry point does so when LUMIVANE_LAB is set).
void installVirtualMonitor(std::shared_ptr<VirtualMonitor> monitor);

// The virtual instrument as the instrument the vendors' kits answer from
// (install it with platform::kits::ScopedKitInstrument). It must outlive the result.
std::shared_ptr<platform::kits::IKitInstrument> kitInstrumentFor(VirtualInstrument& instrument);

}  // namespace lab
