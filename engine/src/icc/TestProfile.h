#pragma once

#include <filesystem>

#include "tintor/TintorExport.h"

// The temporary test profile "test.icc": the last built profile with the
// video-card gamma tag of a reference profile, given to the display the main
// program names until the temporary installation is undone.
namespace tintor {

// "~/Library/Lumivane/Profiles/Display".
std::filesystem::path testProfileFolder();
// The reference profile whose "vcgt" tag the test profile takes, in the parent of the test-profile folder.
std::filesystem::path referenceProfile();

extern "C" {
// Removes the test profile file. True when there was none or it was removed.
TINTOR_EXPORT bool deleteTestProfile();
// Writes the last built profile as the test profile, with the reference
// profile's "vcgt" tag when there is one. False when an old test profile could
// not be removed or the profile could not be written.
TINTOR_EXPORT bool saveTestICCProfile();
// Installs the test profile and makes it the profile of the display that the
// "TestProfile" list names. False, with nothing installed, when the list names
// no display; false when no publisher of display profiles took it.
TINTOR_EXPORT bool installTemporalProfile();
// Undoes the temporary installations: every display gets back the profile it
// had before, or none. True when there was nothing to undo or all of it is undone.
TINTOR_EXPORT bool restoreTemporalProfile();
}

}  // namespace tintor
