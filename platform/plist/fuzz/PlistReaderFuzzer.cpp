// libFuzzer entry for the XML property-list reader: any text. Whatever it
// reads holds no real that is not finite, no string with a NUL and no deeper
// nesting than allowed; the writer takes it, and reading the written text
// gives the same value.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzChecks.h"
#include "PlistTree.h"

namespace {

using platform::Value;
namespace plist = platform::plist;

void requireReadable(const Value& value, std::size_t depth) {
    fuzz::require(!value.isNull());
    if (value.isReal()) fuzz::requireFinite(value.toReal());
    if (value.isString()) fuzz::require(value.toString().find('\0') == std::string::npos);
    if (value.isArray() || value.isDictionary()) fuzz::require(depth <= plist::kDeepestPropertyList);
    if (value.isArray()) {
        for (const Value& item : value.toArray()) requireReadable(item, depth + 1);
    }
    if (value.isDictionary()) {
        for (const auto& [key, item] : value.toDictionary()) requireReadable(item, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plist::PlistTree tree = plist::parseXml(text, nullptr);
    if (!tree) return 0;
    const auto value = plist::toValue(tree.get(), nullptr);
    if (!value) return 0;
    requireReadable(*value, 1);

    const plist::PlistTree written = plist::toNode(*value, nullptr);
    fuzz::require(written != nullptr);
    const auto xml = plist::toXml(written.get(), nullptr);
    fuzz::require(xml.has_value());
    const plist::PlistTree reread = plist::parseXml(*xml, nullptr);
    fuzz::require(reread != nullptr);
    const auto again = plist::toValue(reread.get(), nullptr);
    fuzz::require(again.has_value() && *again == *value);
    return 0;
}
