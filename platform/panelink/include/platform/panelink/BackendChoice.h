#pragma once

#include <functional>
#include <memory>

#include "platform/panelink/DdcBackend.h"
#include "platform/panelink/PanelinkBackend.h"

// Which back end the monitor-control SDK talks through: the virtual lab's
// monitor when LUMIVANE_LAB names a lab, real monitors over DDC/CI otherwise.
namespace platform::panelink {

enum class BackendKind { VirtualLab, DdcCi };

// `labVariable` is the value of LUMIVANE_LAB, or null when it is not set; an
// empty value counts as not set.
BackendKind chooseBackend(const char* labVariable);
BackendKind chooseBackendFromEnvironment();

// The DDC/CI back end over libddcutil.
std::shared_ptr<IPanelinkBackend> makeDdcBackend(DdcBackendOptions options = {});

// A program's start-up: installs the back end LUMIVANE_LAB asks for, through
// `installLab` (the lab's installer) when it names a lab, the DDC/CI back end
// otherwise. Answers which one it chose.
BackendKind installChosenBackend(const std::function<void()>& installLab, DdcBackendOptions options = {});

}  // namespace platform::panelink
