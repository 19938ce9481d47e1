#pragma once

#include <string>
#include <string_view>

namespace helpers {

// The session-bus name a program owns while it runs: "org.lumivane.Lumivane"
// for the main program, "org.lumivane.<Program>" for a helper.
std::string busNameOf(std::string_view program);

// Whether the program runs: its bus name has an owner, or without a session
// bus, its instance lock is held (ProgramInstance.h).
bool isProgramRunning(std::string_view program);

}  // namespace helpers
