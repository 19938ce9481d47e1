#pragma once

#include <string>
#include <string_view>

namespace helpers {

// The session-bus name a program owns while it runs: "org.lumivane.Lumivane"
// for the main program, "org.lumivane.<Program>" for a helper.
std::string busNameOf(std::string_view program);

// Whether the program runs, as its bus name having an owner shows.
bool isProgramRunning(std::string_view program);

}  // namespace helpers
