#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Value.h"
#include "platform/plist/PropertyListFile.h"

namespace platform::plist {

// A user-defaults domain: the XML property list "<config>/Lumivane/<domain>.plist"
// ($XDG_CONFIG_HOME/Lumivane), shared by the programs that name the same domain.
// Every change is written at once.
class UserDefaults {
public:
    // A domain is one safe file name ("org.lumivane.Lumivane"); any other gives
    // a store that reads nothing and writes nothing.
    explicit UserDefaults(const std::string& domain);

    static std::filesystem::path fileFor(const std::string& domain);

    bool isUsable() const { return m_file.has_value(); }

    // The value under `key`, or nothing when the domain has none.
    std::optional<Value> value(const std::string& key) const;
    // The text under `key`; the empty text when there is none or it is no text.
    std::string text(const std::string& key) const;
    // The boolean under `key`; false when there is none or it is no boolean.
    bool boolean(const std::string& key) const;

    // Stores `value` under `key` and writes the domain; false when it was not written.
    bool setValue(const std::string& key, Value value);

private:
    std::optional<PropertyListFile> m_file;
};

}  // namespace platform::plist
