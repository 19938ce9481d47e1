#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The engine's last built profile. The run thread builds into the working
// buffer; the wrapper's profile saving reads the copy published after a
// successful build, under a lock.
namespace tintor {

// Room for a table-based profile with the longest description.
inline constexpr std::size_t kIccProfileCapacity = 78340 + 128;

extern unsigned char _mIccProfile[kIccProfileCapacity];
// Bytes of the last successful build; 0 while no profile has been built, and
// from the start of a build until it succeeds.
extern std::int32_t sizeProfile;
// Description text of the last build.
extern char tDescription[100];

// Publishes the working buffer's first sizeProfile bytes (nothing when there are none).
void publishBuiltProfile();
// Withdraws the published profile: a new calibration has started.
void clearPublishedProfile();
// A copy of the published profile; empty when there is none.
std::vector<unsigned char> publishedProfile();

}  // namespace tintor
