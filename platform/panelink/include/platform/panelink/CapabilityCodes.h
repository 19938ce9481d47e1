#pragma once

#include <bitset>
#include <optional>
#include <string_view>

namespace platform::panelink {

// The register (VCP) codes a monitor's DDC/CI capability string lists in its
// "vcp(...)" group; the values listed in parentheses after a code are skipped.
// Nothing when the string has no such group or the group is malformed
// (unbalanced parentheses, characters other than hexadecimal digits, blanks
// and value lists, a code of an odd number of digits).
std::optional<std::bitset<256>> capabilityCodes(std::string_view capabilities);

}  // namespace platform::panelink
