#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Value.h"
#include "platform/plist/PropertyListFile.h"

// The main program's preference file as the helpers use it: read afresh at
// every use, never cached, and never created by a helper.
namespace helpers::preferences {

// "GlobalPreferences.plist" in the program's data folder.
std::filesystem::path file();

// The file as it is now (under the shared lock).
platform::plist::PropertyListRead read();

// The boolean under `key`: false when the file or the key is missing or the
// value is of another kind.
bool boolean(const platform::plist::PropertyListRead& read, std::string_view key);

// Sets `key` alone in the file, a read-modify-write under the exclusive lock;
// the other keys keep what other programs wrote. Skipped and logged (false)
// when the file is missing, unreadable or holds no key.
bool write(const std::string& key, platform::Value value);

}  // namespace helpers::preferences
