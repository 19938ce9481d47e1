#pragma once

#include <memory>

namespace lab {

class VirtualMonitor;

// Makes the virtual monitor the back end of every CPanelink that initialises
// after this call (a program's entry point does so when LUMIVANE_LAB is set).
void installVirtualMonitor(std::shared_ptr<VirtualMonitor> monitor);

}  // namespace lab
