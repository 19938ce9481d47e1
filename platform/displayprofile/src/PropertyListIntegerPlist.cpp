/*
 * Reads one non-negative integer from the top-level dictionary of an XML property list. The file
 * is read under a size limit, parsed, and checked step by step: root, dictionary, key, integer
 * type, range. A failed step returns no value and a reason.
 */
#include "platform/PropertyListInteger.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <plist/plist.h>

#include "platform/BoundedFile.h"

namespace platform {
namespace {

// Far above any property list the programs write; keeps a wrong file from being read whole.
constexpr std::uintmax_t kLargestPropertyList = 1U << 20;

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};

PropertyListInteger refuse(const std::filesystem::path& file, const std::string& why) {
    return {std::nullopt, file.string() + ": " + why};
}

}  // namespace

PropertyListInteger readPropertyListInteger(const std::filesystem::path& file, std::string_view key) {
    std::string why;
    const auto text = readBoundedFile(file, kLargestPropertyList, &why);
    if (!text) return {std::nullopt, why};

    plist_t parsed = nullptr;
    plist_from_xml(text->data(), static_cast<std::uint32_t>(text->size()), &parsed);
    // Owns the tree from here on, so each refusal below frees it.
    const std::unique_ptr<void, PlistFree> root(parsed);
    if (!root) return refuse(file, "is no XML property list");
    if (plist_get_node_type(root.get()) != PLIST_DICT) return refuse(file, "holds no dictionary");

    // The item belongs to the dictionary and must not be freed separately. The key is copied
    // because a string_view need not end in a null character.
    const plist_t item = plist_dict_get_item(root.get(), std::string(key).c_str());
    if (item == nullptr) return refuse(file, "has no key \"" + std::string(key) + "\"");
    if (plist_get_node_type(item) != PLIST_UINT) return refuse(file, "\"" + std::string(key) + "\" is no integer");
    std::uint64_t value = 0;
    plist_get_uint_val(item, &value);
    // A negative integer arrives as its two's complement.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        // For example, -1 arrives as 18446744073709551615, above the limit of 9223372036854775807.
        return refuse(file, "\"" + std::string(key) + "\" is negative");
    }
    return {value, {}};
}

}  // namespace platform
