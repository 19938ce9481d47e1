#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct PropertyListInteger {
    std::optional<std::uint64_t> value;
    std::string error;  // why there is no value
};

// The non-negative integer stored under `key` in the dictionary of the XML
// property list `file`. No value, with the reason, for a missing, oversized or
// malformed file, a root that is no dictionary, a missing key, a value that is
// no integer, and a negative integer.
PropertyListInteger readPropertyListInteger(const std::filesystem::path& file, std::string_view key);

}  // namespace platform
