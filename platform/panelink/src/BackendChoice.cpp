/*
 * Reads the environment once per start-up call and turns the answer into the installed back end.
 */
#include "platform/panelink/BackendChoice.h"

#include <cstdlib>
#include <utility>

#include "platform/panelink/DdcutilLibrary.h"

namespace platform::panelink {

BackendKind chooseBackend(const char* labVariable) {
    // The null test must come first, as it guards the dereference; any other text, even "0",
    // selects the lab.
    return labVariable != nullptr && *labVariable != '\0' ? BackendKind::VirtualLab : BackendKind::DdcCi;
}

BackendKind chooseBackendFromEnvironment() { return chooseBackend(std::getenv("LUMIVANE_LAB")); }

std::shared_ptr<IPanelinkBackend> makeDdcBackend(DdcBackendOptions options) {
    return std::make_shared<DdcBackend>(std::make_shared<DdcutilLibrary>(), std::move(options));
}

BackendKind installChosenBackend(const std::function<void()>& installLab, DdcBackendOptions options) {
    const BackendKind kind = chooseBackendFromEnvironment();
    if (kind == BackendKind::VirtualLab) {
        // Must hold a callable here, or std::function throws std::bad_function_call; `options`
        // goes unused on this path.
        installLab();
    } else {
        installBackend(makeDdcBackend(std::move(options)));
    }
    return kind;
}

}  // namespace platform::panelink
