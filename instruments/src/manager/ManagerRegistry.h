#pragma once

class IColorimeterDeviceManager;

// The process-wide, use-counted manager behind the library's entry points.
namespace metrova::manager {

// Hands out the registered manager, building one when nobody holds it; 30.
int acquireManager(IColorimeterDeviceManager** manager);

// Gives up one hold; the last one destroys the manager (closing its instrument); 30.
int releaseManager();

}  // namespace metrova::manager
