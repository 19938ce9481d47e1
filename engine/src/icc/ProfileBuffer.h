#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The engine's last built profile, read by the wrapper's profile saving.
namespace tintor {

// Room for a table-based profile with the longest description.
inline constexpr std::size_t kIccProfileCapacity = 78340 + 128;

extern unsigned char _mIccProfile[kIccProfileCapacity];
// Bytes of the last successful build; 0 while no profile has been built, and
// from the start of a build until it succeeds.
extern std::int32_t sizeProfile;
// Description text of the last build.
extern char tDescription[100];

}  // namespace tintor
