#include "lab/harness/LabInstaller.h"

#include <utility>

#include "lab/monitor/VirtualMonitorBackend.h"
#include "platform/panelink/PanelinkBackend.h"

namespace lab {

void installVirtualMonitor(std::shared_ptr<VirtualMonitor> monitor) {
    platform::panelink::installBackend(std::make_shared<VirtualMonitorBackend>(std::move(monitor)));
}

}  // namespace lab
