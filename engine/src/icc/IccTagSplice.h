#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Moving one tag from one ICC profile into another, byte for byte.
namespace tintor::icc {

// The data of the first tag with this signature. Nothing when the bytes hold
// no whole profile (see readTagDirectory) or the profile has no such tag.
std::optional<std::vector<std::uint8_t>> copyTag(std::span<const std::uint8_t> profile, std::string_view signature);

// The profile with `data` as its tag `signature`, in place of any tag of that
// signature it had; the other tags keep their bytes (and any data they share).
// The header's size follows and its profile ID is cleared, as the bytes change.
// Nothing when the bytes hold no whole profile, or the result would not fit
// the 32-bit sizes of a profile.
std::optional<std::vector<std::uint8_t>> withTag(std::span<const std::uint8_t> profile, std::string_view signature,
                                                 std::span<const std::uint8_t> data);

}  // namespace tintor::icc
