#pragma once

#include <string>

#include "tintor/ResultRecords.h"

namespace tintor {

// Writes the engine's last built (published) profile as folder/name (UTF-16
// code units with their counts); true when the file was written. Otherwise
// says why in `reason` when given.
bool WriteProfile(const char16_t* name, int nameLength, const char16_t* folder, int folderLength,
                  std::string* reason = nullptr);

// The profile-file reader behind the wrapper: it reads nothing, leaves `info`
// as it is and reports success.
bool ReadProfile(const char16_t* name, int nameLength, const char16_t* folder, int folderLength,
                 ProfileInformation* info);

}  // namespace tintor
