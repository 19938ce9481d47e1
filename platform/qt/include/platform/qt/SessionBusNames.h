#pragma once

#include <string>
#include <string_view>

// Well-known names of the programs on the user's session bus: a program that
// owns its name runs.
namespace platform::qt::bus_names {

inline constexpr const char* kProgram = "org.lumivane.Lumivane";

// "org.lumivane.<Program>" for a helper program ("Tidewatch").
std::string forHelper(std::string_view program);

enum class Request {
    Owned,           // this process now owns the name
    OwnedByAnother,  // another process owns it; the request was not queued
    Failed           // no session bus, or the bus refused
};

// Asks for `name` without queueing behind an owner and without letting another take it over.
Request request(const std::string& name);

// Whether a process owns `name`; false also when the bus cannot be asked.
bool hasOwner(const std::string& name);

}  // namespace platform::qt::bus_names
