#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "DisplayAssignment.h"
#include "platform/displayprofile/DisplayProfile.h"

// The publishers of a display's profile. Each one first notes in the record
// what the display has, saves the record (`save`), and only then changes it;
// a publisher that finds the display's earlier state already noted keeps it.
namespace platform::displayprofile {

using SaveRecord = std::function<bool(std::string* why)>;

PublisherOutcome publishOnX11(const DisplayTarget& display, std::span<const std::uint8_t> profile,
                              DisplayAssignment& record, const SaveRecord& save);
// Puts back record.x11Previous.
PublisherOutcome restoreOnX11(const DisplayAssignment& record);

PublisherOutcome publishOnColord(const DisplayTarget& display, const std::filesystem::path& installedFile,
                                 std::span<const std::uint8_t> profile, DisplayAssignment& record,
                                 const SaveRecord& save);
// Takes the recorded colord profiles off the device again and makes the
// previous default the default.
PublisherOutcome restoreOnColord(const DisplayAssignment& record);

}  // namespace platform::displayprofile
