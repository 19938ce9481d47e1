#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Giving a display an ICC profile on Linux. The profile is copied into the
// user's ICC folder ($XDG_DATA_HOME/icc) and published to whoever colour-manages
// the desktop: the X server's _ICC_PROFILE root-window properties and colord.
// A temporary installation remembers what the display had before, so that it
// can be undone. The program records every file it copies into the ICC folder;
// it never replaces a file there that it did not install.
namespace platform::displayprofile {

struct DisplayTarget {
    // Position of the display in the desktop's monitor order, 0 for the first:
    // the X property _ICC_PROFILE for 0, _ICC_PROFILE_<n> for the others.
    std::uint32_t index = 0;
    // The output's connector name ("DP-1") when known; colord finds the display
    // by it. Without one, colord's only display stands for display 0.
    std::string outputName;
};

// What one publisher made of a request.
struct PublisherOutcome {
    bool reached = false;
    std::string detail;  // what was done, or why not
};

struct InstallResult {
    std::filesystem::path installedFile;  // the copy in the ICC folder; empty when there is none
    PublisherOutcome x11;
    PublisherOutcome colord;
    std::string error;  // why nothing was copied

    // The copy exists and at least one publisher took it: the copy alone does
    // not change what the desktop shows.
    bool succeeded() const { return !installedFile.empty() && (x11.reached || colord.reached); }
    // One line naming each publisher and what it made of the request.
    std::string describe() const;
};

// Copies `profile` into the ICC folder under its own file name and makes it the
// profile of `display` for every publisher that is present. The first
// temporary installation on a display records what the display had; later ones
// keep that record, so an undo returns to the state before all of them.
InstallResult installTemporaryProfile(const DisplayTarget& display, const std::filesystem::path& profile);

struct RestoreResult {
    bool hadInstallation = false;  // a temporary installation was recorded for the display
    PublisherOutcome x11;          // reached: the previous state is back
    PublisherOutcome colord;
    std::string error;

    // Nothing was recorded, or every publisher that took the temporary profile
    // has its previous profile (or none) again.
    bool succeeded() const { return error.empty(); }
    std::string describe() const;
};

// Undoes the temporary installation on the display with this index: each
// publisher gets back the profile it had, or none, and the temporary copy
// leaves the ICC folder. A publisher that cannot be restored keeps the record,
// so that a later call can finish the undo.
RestoreResult restoreDisplayProfile(std::uint32_t displayIndex);

// Indexes of the displays with a temporary installation recorded.
std::vector<std::uint32_t> displaysWithTemporaryProfile();

// $XDG_DATA_HOME/icc (by default ~/.local/share/icc).
std::filesystem::path iccFolder();

// Names of the files in the ICC folder that the program installed.
std::vector<std::string> installedProfileFiles();

}  // namespace platform::displayprofile
