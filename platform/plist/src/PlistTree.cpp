/*
 * Converts between XML property-list text, libplist's node trees and the program's Value. Reading
 * goes through parseXml and then toValue; writing goes through toNode and then toXml. Dates take a
 * detour through the XML functions in both directions. Containers convert by recursion, which for
 * parsed text is bounded because parseXml rejects deep nesting first. A failure anywhere gives up
 * the whole conversion, and the reason travels up through the optional `why`.
 */
#include "PlistTree.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "Failure.h"
#include "platform/IsoDate.h"

namespace platform::plist {
namespace {

// libplist keeps dates as seconds from 2001 in a double but hands them out
// as 32-bit seconds, which cannot hold dates past 2069 (the "no date" of the
// programs is in 2212). Dates therefore cross through their XML text, which
// libplist writes and reads in full.
std::optional<Date> dateOf(plist_t node, std::string* why) {
    // Writing the single node yields a complete XML document, from which only the text between the
    // date tags is needed.
    const auto text = toXml(node, why);
    if (!text) return std::nullopt;
    const auto begin = text->find("<date>");
    const auto end = text->find("</date>");
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        fail(why, "a date without its text");
        return std::nullopt;
    }
    // The 6 is the length of "<date>", so the view starts at the first character of the date and
    // stops just before "</date>".
    const auto iso = std::string_view(*text).substr(begin + 6, end - begin - 6);
    const auto date = parseIsoDate(iso, IsoDatePrecision::Seconds);
    if (!date) fail(why, "a date that is not ISO 8601: " + std::string(iso));
    return date;
}

PlistTree dateNode(Date date, std::string* why) {
    const std::string text = "<plist version=\"1.0\"><date>" + formatIsoDateSeconds(date) + "</date></plist>";
    PlistTree node = parseXml(text, why);
    // The text may parse and still not give a date node, so the type is checked before the node is
    // handed out as a date.
    if (node && plist_get_node_type(node.get()) != PLIST_DATE) {
        fail(why, "the date " + formatIsoDateSeconds(date) + " cannot be stored");
        return nullptr;
    }
    return node;
}

// Whether containers nest more than `limit` deep, found without recursion.
bool nestsDeeperThan(plist_t root, std::size_t limit) {
    // An explicit stack replaces recursion, so hostile nesting cannot exhaust the call stack here.
    // The root counts as level 1: with a limit of 1, a list inside a list sits at level 2 and is
    // too deep.
    std::vector<std::pair<plist_t, std::size_t>> pending{{root, 1}};
    while (!pending.empty()) {
        // Both halves are copied out before pop_back destroys the pair they come from.
        const plist_t node = pending.back().first;
        const std::size_t depth = pending.back().second;
        pending.pop_back();
        const plist_type type = plist_get_node_type(node);
        // Only containers count as levels, so a plain value inside the deepest allowed container
        // is accepted.
        if (type != PLIST_ARRAY && type != PLIST_DICT) continue;
        if (depth > limit) return true;
        if (type == PLIST_ARRAY) {
            const std::uint32_t count = plist_array_get_size(node);
            for (std::uint32_t index = 0; index < count; ++index) {
                pending.emplace_back(plist_array_get_item(node, index), depth + 1);
            }
            continue;
        }
        forEachEntry(node, [&pending, depth](const char*, plist_t item) {
            pending.emplace_back(item, depth + 1);
            return true;
        });
    }
    return false;
}

std::optional<Value> arrayOf(plist_t node, std::string* why) {
    Value::Array items;
    const std::uint32_t count = plist_array_get_size(node);
    for (std::uint32_t index = 0; index < count; ++index) {
        auto item = toValue(plist_array_get_item(node, index), why);
        // One item that cannot be converted fails the whole array; it is not skipped, as that
        // would shift the later items.
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    // Built in place: destroying a moved-from Value makes GCC 12 warn of uninitialised members.
    return std::optional<Value>(std::in_place, std::move(items));
}

std::optional<Value> dictionaryOf(plist_t node, std::string* why) {
    Value::Dictionary entries;
    bool failed = false;
    forEachEntry(node, [&](const char* key, plist_t item) {
        const std::string name = key ? key : "";
        auto value = toValue(item, why);
        if (!value) {
            // Each enclosing dictionary puts its key in front, so the reason reads as a path: a
            // bad real under "b" inside "a" gives "a": "b": a real that is not finite. Arrays add
            // nothing to it.
            if (why) *why = "\"" + name + "\": " + *why;
            // Returning false only ends the walk, so the flag is what tells a failure from a
            // normal end.
            failed = true;
            return false;
        }
        entries.emplace(name, std::move(*value));
        return true;
    });
    if (failed) return std::nullopt;
    return std::optional<Value>(std::in_place, std::move(entries));
}

}  // namespace

// Calls `visit` for each entry until it answers false or the entries run out, which libplist
// signals by a null item. The key is valid only during the call, so a visitor must copy it to keep
// it. The item still belongs to the dictionary and must not be freed.
void forEachEntry(plist_t dictionary, const std::function<bool(const char* key, plist_t item)>& visit) {
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(dictionary, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dictionary, iterator, &key, &item);
        const bool more = item != nullptr && visit(key, item);
        // libplist allocates a new key for each step, so it is freed before the loop can end.
        std::free(key);
        if (!more) break;
    }
    std::free(iterator);
}

PlistTree parseXml(std::string_view text, std::string* why) {
    // The size is checked before it is narrowed to 32 bits for libplist.
    if (text.empty() || text.size() > kLargestPropertyList) {
        fail(why, text.empty() ? "is no XML property list (empty)" : "is larger than any property list");
        return nullptr;
    }
    plist_t parsed = nullptr;
    plist_from_xml(text.data(), static_cast<std::uint32_t>(text.size()), &parsed);
    // Ownership is taken before the checks, so a tree that nests too deeply is freed by the reset
    // below.
    PlistTree tree(parsed);
    if (!tree) {
        fail(why, "is no XML property list");
    } else if (nestsDeeperThan(tree.get(), kDeepestPropertyList)) {
        fail(why, "nests deeper than " + std::to_string(kDeepestPropertyList) + " levels");
        tree.reset();
    }
    return tree;
}

std::optional<std::string> toXml(plist_t tree, std::string* why) {
    char* text = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(tree, &text, &length);
    if (text == nullptr) {
        fail(why, "cannot be written as XML");
        return std::nullopt;
    }
    // The buffer belongs to libplist, so it is copied before being given back.
    std::string xml(text, length);
    plist_to_xml_free(text);
    return xml;
}

std::optional<Value> toValue(plist_t node, std::string* why) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return Value(value != 0);
    }
    case PLIST_UINT: {
        // The format keeps signed integers; libplist hands them out as their two's complement.
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast restores the sign: a value with all 64 bits set becomes -1.
        return Value(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0.0;
        plist_get_real_val(node, &value);
        if (!std::isfinite(value)) {
            fail(why, "a real that is not finite");
            return std::nullopt;
        }
        return Value(value);
    }
    case PLIST_STRING: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // The string is built with its explicit length, since stopping at the first NUL would hide
        // the very character the next check looks for.
        std::string string(text ? text : "", text ? length : 0);
        if (string.find('\0') != std::string::npos) {
            fail(why, "a string with a NUL character");
            return std::nullopt;
        }
        return Value(std::move(string));
    }
    case PLIST_DATE: {
        const auto date = dateOf(node, why);
        if (!date) return std::nullopt;
        return Value(*date);
    }
    case PLIST_ARRAY:
        return arrayOf(node, why);
    case PLIST_DICT:
        return dictionaryOf(node, why);
    default:
        fail(why, "a value of a kind the programs do not use (data or UID)");
        return std::nullopt;
    }
}

PlistTree toNode(const Value& value, std::string* why) {
    if (value.isBool()) return PlistTree(plist_new_bool(value.toBool() ? 1 : 0));
    // Reverses the cast in toValue: -1 goes in with all 64 bits set and comes out as -1 again.
    if (value.isInteger()) return PlistTree(plist_new_uint(static_cast<std::uint64_t>(value.toInteger())));
    if (value.isReal()) {
        if (!std::isfinite(value.toReal())) {
            fail(why, "a real that is not finite");
            return nullptr;
        }
        return PlistTree(plist_new_real(value.toReal()));
    }
    if (value.isString()) {
        // The node is made from a C string, which would silently end at the first NUL, so such
        // text is refused.
        if (value.toString().find('\0') != std::string::npos) {
            fail(why, "a string with a NUL character");
            return nullptr;
        }
        return PlistTree(plist_new_string(value.toString().c_str()));
    }
    if (value.isDate()) return dateNode(*value.toDate(), why);
    if (value.isArray()) {
        PlistTree array(plist_new_array());
        for (const Value& item : value.toArray()) {
            PlistTree node = toNode(item, why);
            // Returning here frees the partly filled array together with the items it has already
            // taken over.
            if (!node) return nullptr;
            // The array becomes the owner of the node, so the handle must let go or the node would
            // be freed twice.
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    if (value.isDictionary()) {
        PlistTree dictionary(plist_new_dict());
        for (const auto& [key, item] : value.toDictionary()) {
            PlistTree node = toNode(item, why);
            if (!node) {
                if (why) *why = "\"" + key + "\": " + *why;
                return nullptr;
            }
            plist_dict_set_item(dictionary.get(), key.c_str(), node.release());
        }
        return dictionary;
    }
    // Reached by a null Value, also one inside a container, which then fails as a whole.
    fail(why, "an empty value");
    return nullptr;
}

}  // namespace platform::plist
