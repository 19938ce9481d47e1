#pragma once

#include <span>

namespace platform::qt {
class DistributedNotifications;
}

namespace helpers {

// A message that starts a run or ends a program, and the one program that sends it.
struct TrustedSender {
    const char* message;
    const char* program;
};

std::span<const TrustedSender> trustedSenders();

// Makes `notifications` take each of these messages from another process only
// when the sender owns its program's bus name at that moment.
void acceptTrustedMessagesOnlyFromTheirSenders(platform::qt::DistributedNotifications& notifications);

}  // namespace helpers
