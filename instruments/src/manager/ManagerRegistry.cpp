/*
 * Shares one manager among callers by counting uses under a mutex. The first acquire builds it,
 * later ones hand out the same pointer, and the release that brings the count to zero destroys it.
 * Each successful acquire therefore needs one release.
 */
#include "manager/ManagerRegistry.h"

#include <memory>
#include <mutex>
#include <new>

#include "metrova/MetrovaStatusCodes.h"
#include "manager/CColorimeterDeviceManager.h"

namespace metrova::manager {
namespace {

std::mutex registryMutex;
std::unique_ptr<CColorimeterDeviceManager> registeredManager;
int useCount = 0;

}  // namespace

int acquireManager(IColorimeterDeviceManager** manager) {
    if (manager == nullptr) return kManagerNoInstrument;
    std::lock_guard lock(registryMutex);
    if (useCount == 0) {
        registeredManager.reset();
        registeredManager.reset(new (std::nothrow) CColorimeterDeviceManager);
        if (!registeredManager) {
            *manager = nullptr;
            return kManagerNoInstrument;
        }
    }
    *manager = registeredManager.get();
    ++useCount;
    return kManagerSuccess;
}

int releaseManager() {
    // Declared outside the locked block so that the manager's destructor runs after the mutex is
    // released.
    std::unique_ptr<CColorimeterDeviceManager> released;
    {
        std::lock_guard lock(registryMutex);
        if (useCount == 0) return kManagerSuccess;
        if (--useCount == 0) released = std::move(registeredManager);
    }
    return kManagerSuccess;
}

}  // namespace metrova::manager
