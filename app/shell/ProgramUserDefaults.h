#pragma once

#include <string>

// The main program's own user-defaults domain, for texts that other parts of
// the program keep under keys of their own.
namespace app::shell::program_defaults {

inline constexpr const char* kDomain = "org.lumivane.Lumivane";

// Stores `value` under `key` and writes the domain at once; a failure is logged.
void saveStringToUserDefaults(const std::string& key, const std::string& value);

// The text under `key`, or the empty text when the key has none.
std::string readStringFromUserDefaults(const std::string& key);

}  // namespace app::shell::program_defaults
