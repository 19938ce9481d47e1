#pragma once

#include <string>

namespace tintor {

// Writes the engine's last built (published) profile as folder/name (UTF-16
// code units with their counts); true when the file was written. Otherwise
// says why in `reason` when given.
bool WriteProfile(const char16_t* name, int nameLength, const char16_t* folder, int folderLength,
                  std::string* reason = nullptr);

}  // namespace tintor
