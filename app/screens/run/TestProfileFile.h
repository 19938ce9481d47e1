#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace app::run {

// "~/Library/Lumivane/TestProfile": the display the engine gives its test profile.
std::filesystem::path testProfilePath();

// Replaces the list atomically with the single entry "DisplayID"; false, with
// `error` saying why, when it could not be written (the old list stays).
bool writeTestProfile(std::uint32_t displayId, std::string* error = nullptr);

}  // namespace app::run
