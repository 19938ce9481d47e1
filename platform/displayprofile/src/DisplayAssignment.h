#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "X11ProfileProperty.h"

// What a temporary installation changed on one display, kept on disk until it
// is undone: per publisher, what the display had before the first temporary
// profile, and which colord objects the installations added.
namespace platform::displayprofile {

struct ColordProfileChange {
    std::string profile;  // object path
    bool created = false;   // the installation created the colord profile
    bool added = false;     // the installation added it to the device
};

struct ColordAssignment {
    std::string device;                        // object path
    std::string previousDefault;               // empty: the device had no profile
    std::vector<ColordProfileChange> changes;  // oldest first
};

struct DisplayAssignment {
    std::uint32_t display = 0;
    std::string outputName;
    std::vector<std::string> installedFiles;  // names in the ICC folder, oldest first
    std::optional<ProfileProperty> x11Previous;
    std::optional<ColordAssignment> colord;
};

// Lumivane's folder for the records: "<Lumivane data>/DisplayProfiles".
std::filesystem::path assignmentFolder();

struct LoadedAssignment {
    std::optional<DisplayAssignment> assignment;  // nothing: none recorded, or unreadable
    std::string error;                            // set when a record exists but cannot be used
};
LoadedAssignment loadAssignment(std::uint32_t display);
bool saveAssignment(const DisplayAssignment& assignment, std::string* why);
bool removeAssignment(std::uint32_t display, std::string* why);
std::vector<std::uint32_t> recordedDisplays();

}  // namespace platform::displayprofile
