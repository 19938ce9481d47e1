#pragma once

namespace tintor {

// Writes the engine's last built profile as folder/name (UTF-16 code units with
// their counts); true when the file was written.
bool WriteProfile(const char16_t* name, int nameLength, const char16_t* folder, int folderLength);

}  // namespace tintor
