#pragma once

#include <optional>
#include <string>
#include <vector>

// The names of the files the program copied into the ICC folder, so that an
// undo or an uninstaller removes those and never a file someone else put there.
namespace platform::displayprofile {

// Nothing, with the reason, when the ledger exists but cannot be read; an
// empty list when there is none yet.
std::optional<std::vector<std::string>> readInstalledFiles(std::string* why);
bool recordInstalledFile(const std::string& name, std::string* why);
bool forgetInstalledFile(const std::string& name, std::string* why);

}  // namespace platform::displayprofile
