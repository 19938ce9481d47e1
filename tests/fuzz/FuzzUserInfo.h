#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "FuzzValues.h"
#include "PlistTree.h"
#include "platform/Value.h"

// Dictionaries (user info, stored records) for targets whose reader takes one:
// the fuzz input read as an XML property list, as the files hold them.
namespace fuzz {

inline std::optional<platform::UserInfo> userInfoFromPropertyList(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::plist::PlistTree tree = platform::plist::parseXml(text, nullptr);
    if (!tree) return std::nullopt;
    auto value = platform::plist::toValue(tree.get(), nullptr);
    if (!value || !value->isDictionary()) return std::nullopt;
    return value->toDictionary();
}

}  // namespace fuzz
