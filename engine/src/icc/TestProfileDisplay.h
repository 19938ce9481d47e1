#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// The display the main program names for the test profile: the integer
// "DisplayID" of the property list "TestProfile" in the Lumivane folder, the
// display's position in the desktop's monitor order (0 for the first).
namespace tintor {

std::filesystem::path testProfileDisplayList();

// Nothing, with the reason logged, when the list is missing or malformed, has
// no "DisplayID", or that is no display number: no display is chosen for the caller.
std::optional<std::uint32_t> testProfileDisplay();

}  // namespace tintor
