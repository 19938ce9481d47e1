/*
 * Reads and changes single keys of the preference file, going back to the disk on each call. A
 * reader takes one snapshot and asks it for as many keys as it needs, so the answers belong
 * together. A writer decides inside the update callback, on the content found there, whether its
 * key may be set.
 */
#include "helpers/HelperPreferences.h"

#include <system_error>
#include <utility>

#include "platform/Logger.h"
#include "platform/Paths.h"

namespace helpers::preferences {

using platform::plist::PropertyListFile;
using platform::plist::PropertyListRead;

std::filesystem::path file() {
    return platform::paths::lumivaneData() / "GlobalPreferences.plist";
}

PropertyListRead read() {
    return PropertyListFile(file()).read();
}

bool boolean(const PropertyListRead& read, std::string_view key) {
    if (!read.isRead()) return false;
    const auto found = read.dictionary.find(std::string(key));
    // A number 1 or a text "true" counts as false, since the kind is tested before the value.
    return found != read.dictionary.end() && found->second.isBool() && found->second.toBool();
}

bool write(const std::string& key, platform::Value value) {
    // Checked first: taking the lock would make the folder, and a removed folder stays removed.
    std::error_code error;
    if (!std::filesystem::exists(file(), error)) {
        LV_LOG("\"%s\" not written: there is no preference file", key.c_str());
        return false;
    }
    std::string skipped;
    // The file can vanish or change between the check above and the lock, so its state is judged
    // again here. Returning false leaves the file as it is.
    const auto result = PropertyListFile(file()).update([&](const PropertyListRead& current, platform::UserInfo& dictionary) {
        if (current.status == PropertyListRead::Status::Missing) {
            skipped = "there is no preference file";
        } else if (!current.isRead()) {
            skipped = "the preference file is unreadable: " + current.error;
        } else if (dictionary.empty()) {
            // Going on would turn an empty file into one that holds this key alone.
            skipped = "the preference file holds no key";
        } else {
            dictionary[key] = std::move(value);
            return true;
        }
        return false;
    });
    if (result.written) return true;
    if (result.notLocked) {
        LV_LOG("\"%s\" not written: %s", key.c_str(), result.error.c_str());
    } else if (!skipped.empty()) {
        LV_LOG("\"%s\" not written: %s", key.c_str(), skipped.c_str());
    } else {
        LV_LOG("\"%s\" not written: %s", key.c_str(), result.error.c_str());
    }
    return false;
}

}  // namespace helpers::preferences
