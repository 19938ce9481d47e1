#pragma once

#include <string>
#include <string_view>

// Each program runs once per user session. On the session bus a program's one
// instance owns its well-known name (ProgramBusNames.h); without a reachable
// bus it holds its instance lock (InstanceLock.h) instead, so that the single
// instance and the checks of who runs hold either way.
namespace helpers {

enum class InstanceClaim {
    Owned,           // this process is the one instance
    OwnedByAnother,  // another process is
    Unavailable      // neither the bus nor a lock could decide
};

// Claims the instance `busName`: the name on the session bus, or the lock of
// that name when no bus can be reached (logged with the reason). Unavailable,
// with the reason in `why`, when neither can be had.
InstanceClaim claimInstance(const std::string& busName, std::string* why = nullptr);

// Gives the claim up (the bus name or the lock); true when this process held it.
bool releaseInstance(const std::string& busName);

// Whether a process holds the instance `busName`: it owns the name on the
// session bus, or, without a bus, holds its lock.
bool isInstanceRunning(const std::string& busName);

// The program's own instance (busNameOf(program)): a claim that another holds
// or that cannot be had is logged with the program's name.
InstanceClaim claimProgramInstance(std::string_view program);

}  // namespace helpers
