#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Reading and writing a ".mcc" record file as text.
namespace app::records {

// The whole file as text; nothing for a missing, unreadable or oversized file,
// with the reason in `why`.
std::optional<std::string> readRecordFileText(const std::filesystem::path& file, std::string* why = nullptr);

// Moves an unreadable record file aside to "<name>.unreadable", replacing an
// older one, so that a save does not destroy it. False when it stays in place.
bool moveUnreadableRecordFileAside(const std::filesystem::path& file);

// True for a text that holds no records by design: blank, or an empty JSON array.
bool isEmptyRecordText(const std::string& text);

}  // namespace app::records
