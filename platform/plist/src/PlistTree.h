#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <plist/plist.h>

#include "platform/Value.h"

// The one place that turns libplist's nodes into our values and back.
namespace platform::plist {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistTree = std::unique_ptr<void, PlistFree>;

// Far above any property list the programs write; keeps a wrong file from being read whole.
inline constexpr std::uintmax_t kLargestPropertyList = 1U << 20;

// Far deeper than any property list the programs write: a tree nested deeper
// is refused, so no walk over it runs out of stack.
inline constexpr std::size_t kDeepestPropertyList = 32;

// Calls `visit` with each key and value of a dictionary node, in the tree's
// order, until it answers false.
void forEachEntry(plist_t dictionary, const std::function<bool(const char* key, plist_t item)>& visit);

// The tree of an XML property list, or nothing with the reason (a tree nested
// deeper than kDeepestPropertyList containers is none).
PlistTree parseXml(std::string_view text, std::string* why);

// The XML text of a tree (version 1.0, libplist's layout).
std::optional<std::string> toXml(plist_t tree, std::string* why);

// A node's value. Integers come back 64 bits wide (the format keeps no width);
// data and UID nodes, reals that are not finite and strings holding a NUL
// character have no value here (toNode refuses them as well) and answer
// nothing, with the reason.
std::optional<Value> toValue(plist_t node, std::string* why);

// A node for a value; nothing, with the reason, for an empty value, a real
// that is not finite (the format has no such number) or a string holding a
// NUL character (XML cannot).
PlistTree toNode(const Value& value, std::string* why);

}  // namespace platform::plist
