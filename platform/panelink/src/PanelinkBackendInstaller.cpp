/*
 * Holds the one backend shared by the whole process, behind a mutex. Readers get their own
 * shared_ptr, so a backend replaced later lives on until its last user lets go.
 */
#include <mutex>
#include <utility>

#include "platform/panelink/PanelinkBackend.h"

namespace platform::panelink {

namespace {

std::mutex& installMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<IPanelinkBackend>& installedSlot() {
    static std::shared_ptr<IPanelinkBackend> backend;
    return backend;
}

}  // namespace

void installBackend(std::shared_ptr<IPanelinkBackend> backend) {
    std::lock_guard lock(installMutex());
    installedSlot() = std::move(backend);
}

std::shared_ptr<IPanelinkBackend> installedBackend() {
    std::lock_guard lock(installMutex());
    return installedSlot();
}

}  // namespace platform::panelink
