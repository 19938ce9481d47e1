#pragma once

#include "manager/DIRIAppManager.h"
#include "platform/qt/DistributedNotifications.h"

namespace lumivane::manager {

// The manager's distributed notifications on the session-bus bridge, which
// must outlive the manager's use of the poster.
inline DIRIAppManager::DistributedPoster bridgePoster(platform::qt::DistributedNotifications& bridge) {
    return [&bridge](const platform::Notification& notification) { bridge.post(notification); };
}

}  // namespace lumivane::manager
