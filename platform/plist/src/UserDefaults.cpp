/*
 * Keeps the settings of one domain in a property-list file. Nothing is cached: each lookup reads
 * the file again and so sees what other programs wrote meanwhile. The typed getters go through the
 * general lookup and fold absent, unreadable and wrong-kind values into an empty text or false;
 * only the general lookup tells an absent value from an empty one.
 */
#include "platform/plist/UserDefaults.h"

#include <utility>

#include "platform/Logger.h"
#include "platform/Paths.h"

namespace platform::plist {
namespace {

// A value of another kind than the caller reads is treated as absent, and said so.
void logWrongKind(const std::string& key, const Value& value, const char* wanted) {
    LV_LOG("user default \"%s\" is of kind %s, not %s: read as absent", key.c_str(),
           std::string(value.kindName()).c_str(), wanted);
}

}  // namespace

std::filesystem::path UserDefaults::fileFor(const std::string& domain) {
    return paths::lumivaneConfig() / (domain + ".plist");
}

UserDefaults::UserDefaults(const std::string& domain) {
    // The domain becomes part of a path, so it is used only if safeFileName leaves it unchanged.
    // Otherwise m_file stays unset, lookups find nothing and writes answer false.
    if (paths::safeFileName(domain) == domain) {
        m_file.emplace(fileFor(domain));
    } else {
        LV_LOG("user-defaults domain \"%s\" is no file name: nothing is read or written", domain.c_str());
    }
}

std::optional<Value> UserDefaults::value(const std::string& key) const {
    if (!m_file) return std::nullopt;
    const PropertyListRead read = m_file->read();
    // A missing file is not logged, being the normal state before the first write. In all three
    // cases the dictionary is empty and the lookup below answers absent.
    if (read.status == PropertyListRead::Status::Invalid || read.status == PropertyListRead::Status::NotLocked) {
        LV_LOG("user defaults not read: %s", read.error.c_str());
    }
    const auto found = read.dictionary.find(key);
    if (found == read.dictionary.end()) return std::nullopt;
    return found->second;
}

std::string UserDefaults::text(const std::string& key) const {
    const auto stored = value(key);
    if (!stored) return {};
    if (!stored->isString()) {
        logWrongKind(key, *stored, "text");
        return {};
    }
    return stored->toString();
}

bool UserDefaults::boolean(const std::string& key) const {
    const auto stored = value(key);
    if (!stored) return false;
    if (!stored->isBool()) {
        logWrongKind(key, *stored, "boolean");
        return false;
    }
    return stored->toBool();
}

bool UserDefaults::setValue(const std::string& key, Value value) {
    if (!m_file) return false;
    const PropertyListWrite write = m_file->update([&](const PropertyListRead&, UserInfo& dictionary) {
        // Moving is fine because update calls the edit at most once.
        dictionary[key] = std::move(value);
        return true;
    });
    if (!write.written) LV_LOG("user default \"%s\" not written: %s", key.c_str(), write.error.c_str());
    return write.written;
}

}  // namespace platform::plist
