/*
 * Fetches one non-negative integer from the root dictionary of a property-list file, and answers
 * either the number or a reason telling which step failed.
 */
#include "platform/PropertyListInteger.h"

#include <cstdint>
#include <limits>
#include <string>

#include "PlistTree.h"
#include "platform/BoundedFile.h"

namespace platform {
namespace {

PropertyListInteger refuse(const std::filesystem::path& file, const std::string& why) {
    return {std::nullopt, file.string() + ": " + why};
}

}  // namespace

PropertyListInteger readPropertyListInteger(const std::filesystem::path& file, std::string_view key) {
    std::string why;
    const auto text = readBoundedFile(file, plist::kLargestPropertyList, &why);
    if (!text) return {std::nullopt, why};

    const plist::PlistTree root = plist::parseXml(*text, &why);
    if (!root) return refuse(file, why);
    if (plist_get_node_type(root.get()) != PLIST_DICT) return refuse(file, "holds no dictionary");

    // The key is copied because a string view need not end in NUL, as the C call requires. The
    // item still belongs to `root` and must not be freed or outlive it.
    const plist_t item = plist_dict_get_item(root.get(), std::string(key).c_str());
    if (item == nullptr) return refuse(file, "has no key \"" + std::string(key) + "\"");
    if (plist_get_node_type(item) != PLIST_UINT) return refuse(file, "\"" + std::string(key) + "\" is no integer");
    std::uint64_t value = 0;
    plist_get_uint_val(item, &value);
    // A negative integer arrives as its two's complement.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        // A stored -1, for example, is read as 18446744073709551615, which is above
        // 9223372036854775807, and is refused.
        return refuse(file, "\"" + std::string(key) + "\" is negative");
    }
    return {value, {}};
}

}  // namespace platform
